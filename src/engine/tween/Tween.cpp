/*
 * Forwards handle calls to a record owned by the manager. The record is looked up by id through
 * Live on every use, because the manager frees finished records; the setters return the handle
 * even when nothing was found, so chains keep working.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager& manager, std::shared_ptr<detail::Life> managerLife, std::uint64_t id)
    : manager_(&manager), managerLife_(std::move(managerLife)), id_(id) {}

detail::TweenRecord* Tween::Live() const {
    // The shared flag is tested before manager_ is used, since that pointer dangles once the
    // manager is destroyed.
    if (!manager_ || !managerLife_ || !managerLife_->alive) return nullptr;
    detail::TweenRecord* r = manager_->Find(id_);
    // A finished record can stay in the list until the next sweep but already counts as gone.
    return (r && r->state != detail::TweenRecord::State::Finished) ? r : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = Live()) r->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Live()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (auto* r = Live()) r->loops = loops == 0 ? 1 : loops;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = Live()) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = Live()) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* r = Live();
    if (!r) return;
    if (complete)
        manager_->CompleteRecord(*r);
    else
        r->state = detail::TweenRecord::State::Finished;
}

void Tween::Complete() {
    if (auto* r = Live()) manager_->CompleteRecord(*r);
}

void Tween::Rewind() {
    if (auto* r = Live()) manager_->RewindRecord(*r);
}

void Tween::Play() {
    auto* r = Live();
    if (r && r->state == detail::TweenRecord::State::Paused)
        r->state = detail::TweenRecord::State::Playing;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    auto* r = Live();
    return r && r->state == detail::TweenRecord::State::Playing;
}

}  // namespace engine
