#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"

namespace engine {

class Animator;

// Advances every active and enabled Animator in the Animate stage of the frame, in the order
// they were enabled, with the frame's game time (a time scale of 0 moves nothing and fires no
// event). Animators find their controllers by name through the loader it was given.
class AnimationSystem final : public SceneModule {
  public:
    using ControllerLoader =
        std::function<std::shared_ptr<const AnimatorController>(const std::string& name)>;

    AnimationSystem() = default;
    explicit AnimationSystem(ControllerLoader loader) : loader_(std::move(loader)) {}

    void Animate(Scene& scene, float deltaTime) override;

    // Through the loader; an AnimError when it cannot be read, std::logic_error without a
    // loader.
    std::shared_ptr<const AnimatorController> LoadController(const std::string& name) const;

    std::size_t animatorCount() const;

  private:
    friend class Animator;

    void Register(Animator& animator);
    void Unregister(Animator& animator);

    ControllerLoader loader_;
    std::vector<Ref<Animator>> animators_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
