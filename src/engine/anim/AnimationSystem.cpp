/*
 * Advances the registered animators once a frame, in the order they registered. Animators add and
 * remove themselves as they are enabled and disabled, which an event handler may cause in the
 * middle of Animate. A removal then only empties the slot, and the list is closed up after the
 * loop.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::Animate(Scene&, float deltaTime) {
    // Written this way round, the test also turns away NaN.
    if (!(deltaTime > 0.0f)) return;
    iterating_ = true;
    // Animators enabled by an event handler join from the next frame on.
    const std::size_t count = animators_.size();
    // By index, since Register may grow the vector during the loop and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = animators_[i].get()) animator->Advance(deltaTime);
    iterating_ = false;
    if (holes_) {
        std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
        holes_ = false;
    }
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(
    const std::string& name) const {
    if (!loader_)
        throw std::logic_error("AnimationSystem has no controller loader for \"" + name + "\"");
    return loader_(name);
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(),
                      [](const Ref<Animator>& a) { return static_cast<bool>(a); }));
}

void AnimationSystem::Register(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    auto it = std::find_if(animators_.begin(), animators_.end(),
                           [&](const Ref<Animator>& a) { return a.get() == &animator; });
    if (it == animators_.end()) return;
    if (iterating_) {
        // Erasing here would shift later animators down and make the loop skip one.
        it->Reset();
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

}  // namespace engine
