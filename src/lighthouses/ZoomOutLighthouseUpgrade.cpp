#include "lighthouses/ZoomOutLighthouseUpgrade.h"

#include "data/GameData.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/world/Lighthouse.h"
#include "engine/core/Scene.h"
#include "engine/graphics/VirtualCamera.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"

void ZoomOutLighthouseUpgrade::OnInit() {
    engine::Ref<ZoomOutLighthouseUpgrade> self(this);
    scene().Module<engine::SignalHub>().Get<OnLighthouseUpgradeSignal>().AddListener(
        [self](engine::Ref<Lighthouse> lighthouse) {
            if (self) self->ZoomOut(lighthouse);
        });
}

void ZoomOutLighthouseUpgrade::ZoomOut(engine::Ref<Lighthouse> lighthouse) {
    if (!lighthouse) return;
    game->InputDisable = true;
    if (camera) {
        camera->transform().SetPosition(lighthouse->transform().position() + offset);
        camera->gameObject().SetActive(true);
    }
    engine::StartRoutine(*this, EndShot());
}

engine::Routine ZoomOutLighthouseUpgrade::EndShot() {
    co_await engine::WaitSeconds{delay};
    if (camera) camera->gameObject().SetActive(false);
    game->InputDisable = false;
}
