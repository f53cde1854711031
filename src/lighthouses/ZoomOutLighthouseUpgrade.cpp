/*
 * When a lighthouse is upgraded, blocks player input, shows the lighthouse through a second
 * camera, and starts a routine that undoes both after the delay.
 */
#include "lighthouses/ZoomOutLighthouseUpgrade.h"

#include "data/GameData.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/world/Lighthouse.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/graphics/VirtualCamera.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"

void ZoomOutLighthouseUpgrade::OnInit() {
    scene().Module<engine::SignalHub>().Get<OnLighthouseUpgradeSignal>().AddListener(
        engine::WhileAlive(this, &ZoomOutLighthouseUpgrade::ZoomOut));
}

void ZoomOutLighthouseUpgrade::ZoomOut(engine::Ref<Lighthouse> lighthouse) {
    if (!lighthouse) return;
    game->InputDisable = true;
    if (camera) {
        // Placed before it is switched on, so the shot does not open at the previous lighthouse.
        camera->transform().SetPosition(lighthouse->transform().position() + offset);
        camera->gameObject().SetActive(true);
    }
    engine::StartRoutine(*this, EndShot());
}

engine::Routine ZoomOutLighthouseUpgrade::EndShot() {
    co_await engine::WaitSeconds{delay};
    if (camera) camera->gameObject().SetActive(false);
    // Runs without a camera too, because ZoomOut blocks input either way.
    game->InputDisable = false;
}
