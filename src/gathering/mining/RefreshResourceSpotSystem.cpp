/*
 * Refills resource spots after a delay. The signal sent by MineningSystem starts one routine per
 * dispatch, so spots count down independently. When the wait ends, Refill restores the unit count
 * and the pieces, and a full count is what lets the next first strike send the signal again.
 */
#include "gathering/mining/RefreshResourceSpotSystem.h"

#include <algorithm>

#include "data/signals/OnResourceSpotIsEmptySignal.h"
#include "data/world/ResourceSpot.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"

namespace {

// One range serves both the duration and the strength of the refill shake.
constexpr float kShakeMin = 0.4f;
constexpr float kShakeMax = 0.7f;
constexpr int kVibrato = 10;
constexpr float kRandomness = 90.0f;

void SetObstacle(ResourceSpot& spot, bool on) {
    if (const auto& obstacle = spot.NavMeshObstacle()) obstacle->SetEnabled(on);
}

// Empty references and hidden pieces do not count as shown.
bool AnyPieceShown(const ResourceSpot& spot) {
    return std::ranges::any_of(spot.SpotPieces(), [](const engine::Ref<engine::GameObject>& piece) {
        return piece && piece->activeSelf();
    });
}

}  // namespace

void RefreshResourceSpotSystem::OnInit() {
    scene().Module<engine::SignalHub>().Get<OnResourceSpotIsEmptySignal>().AddListener(
        engine::WhileAlive(this, &RefreshResourceSpotSystem::Restore));
}

void RefreshResourceSpotSystem::Restore(engine::Ref<ResourceSpot> obj) {
    engine::StartRoutine(*this, RestoringDelay(obj));
}

engine::Routine RefreshResourceSpotSystem::RestoringDelay(engine::Ref<ResourceSpot> spot) {
    if (!spot) co_return;
    // Switched off, then on again if a piece is still visible, so the obstacle ends up enabled
    // only for a spot that shows something.
    SetObstacle(*spot, false);
    if (AnyPieceShown(*spot)) SetObstacle(*spot, true);
    const float delay = spot->ResotreSpotTime();
    co_await engine::WaitSeconds{delay};
    // The spot may have been destroyed during the wait, so the check at the top is not enough.
    if (!spot) co_return;
    Refill(*spot);
}

void RefreshResourceSpotSystem::Refill(ResourceSpot& spot) {
    SetObstacle(spot, true);
    // Sets the full count whatever was mined meanwhile: a spot with a maximum of 5 goes back to 5
    // from 2 as well as from 0.
    spot.SpotValue = spot.SpotMaxValue();
    auto& tweens = scene().Module<engine::TweenManager>();
    engine::Random& random = scene().random();
    for (const engine::Ref<engine::GameObject>& piece : spot.SpotPieces()) {
        if (!piece) continue;
        piece->SetActive(true);
        // Drawn separately for each piece, so the pieces do not shake in step.
        const float duration = random.RangeFloat(kShakeMin, kShakeMax);
        const float strength = random.RangeFloat(kShakeMin, kShakeMax);
        tweens.ShakeScale(*piece, duration, strength, kVibrato, kRandomness, true);
    }
}
