/*
 * Runs one coroutine that waits, pops the text up from nothing, starts a shake and loops. Stop
 * sets a flag that the coroutine checks after each wait, so a stopped bubble does not come back.
 */
#include "data/units/ShakeRotater.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kPauseMin = 2.5f;
constexpr float kPauseMax = 5.0f;
constexpr float kPopDuration = 0.4f;
constexpr int kVibrato = 10;
constexpr float kRandomness = 90.0f;

}  // namespace

void ShakeRotater::Start() {
    started_ = true;
    if (!stopped_) routine_ = engine::StartRoutine(*this, Wobble());
}

void ShakeRotater::OnEnable() {
    // Without started_, an enable ahead of Start would launch a second routine beside the one
    // Start launches.
    if (started_ && !stopped_ && !engine::Routines(*this).IsRunning(routine_))
        routine_ = engine::StartRoutine(*this, Wobble());
}

void ShakeRotater::Stop() {
    stopped_ = true;
    engine::Routines(*this).Stop(routine_);
    // Tweens end first, so that none still running can scale the text up again after the zero
    // below.
    if (helpText_) scene().Module<engine::TweenManager>().Kill(helpText_->transform());
    if (canvas_) canvas_->SetActive(false);
    if (helpText_) helpText_->transform().SetLocalScale(engine::Vec3(0.0f));
}

engine::Routine ShakeRotater::Wobble() {
    while (!stopped_) {
        engine::Random& random = scene().random();
        // Less the 0.4 second pop, this gives a shake of 2.1 to 4.6 seconds.
        const float shakeFor = random.RangeFloat(kPauseMin, kPauseMax);
        co_await engine::WaitSeconds{random.RangeFloat(kPauseMin, kPauseMax)};
        if (stopped_ || !helpText_) co_return;
        auto& tweens = scene().Module<engine::TweenManager>();
        helpText_->transform().SetLocalScale(engine::Vec3(0.0f));
        engine::Tween pop = tweens.Scale(*helpText_, 1.0f, kPopDuration);
        pop.SetEase(engine::Ease::OutBack);
        // The captured reference holds across the wait because pop lives in the coroutine's frame.
        co_await engine::WaitUntil([&pop] { return !pop.IsActive(); });
        if (stopped_ || !helpText_) co_return;
        // The next pause runs while it shakes.
        tweens.ShakeRotation(*helpText_, shakeFor - kPopDuration, shakeVec_, kVibrato, kRandomness,
                             true);
    }
}
