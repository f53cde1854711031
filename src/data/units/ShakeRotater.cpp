#include "data/units/ShakeRotater.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kPopDuration = 0.4f;
constexpr float kMinPause = 2.5f;
constexpr float kMaxPause = 5.0f;

}  // namespace

void ShakeRotater::Start() {
    if (stopped_) return;
    routine_ = engine::StartRoutine(*this, Shake());
}

engine::Routine ShakeRotater::Shake() {
    auto& tweens = scene().Module<engine::TweenManager>();
    while (true) {
        const float delay = scene().random().RangeFloat(kMinPause, kMaxPause);
        co_await engine::WaitSeconds{scene().random().RangeFloat(kMinPause, kMaxPause)};
        if (!helpText_) co_return;
        helpText_->transform().SetLocalScale(engine::Vec3(0.0f));
        pop_ = tweens.Scale(*helpText_, 1.0f, kPopDuration);
        pop_.SetEase(engine::Ease::OutBack);
        co_await engine::WaitUntil{[this] { return !pop_.IsActive(); }};
        if (!helpText_) co_return;
        // The next pause runs while the wobble plays out.
        tweens.ShakeRotation(*helpText_, delay - kPopDuration, shakeVec_, 10, 90.0f, true);
    }
}

void ShakeRotater::Stop() {
    stopped_ = true;
    engine::Routines(*this).Stop(routine_);
    if (canvas_) canvas_->SetActive(false);
    if (helpText_) {
        scene().Module<engine::TweenManager>().Kill(helpText_->transform());
        helpText_->transform().SetLocalScale(engine::Vec3(0.0f));
    }
}
