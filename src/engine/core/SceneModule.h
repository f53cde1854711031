#pragma once

namespace engine {

class Scene;

// A per-scene subsystem (tweens, routines, physics, animation, navigation, input...) that the
// scene calls at its place in the frame. Modules run in the order they were added to the scene.
class SceneModule {
  public:
    virtual ~SceneModule() = default;

    // 1. Input for the frame is sampled.
    virtual void BeginFrame(Scene&) {}
    // 2. After FixedUpdate of the components, once per fixed step.
    virtual void FixedStep(Scene&, float /*fixedDeltaTime*/) {}
    // 3. After Update of the components (routines resume, tweens advance).
    virtual void AfterUpdate(Scene&, float /*deltaTime*/) {}
    // 4. Animators advance.
    virtual void Animate(Scene&, float /*deltaTime*/) {}
    // 5. Navigation agents move.
    virtual void Navigate(Scene&, float /*deltaTime*/) {}
    // 6. After LateUpdate of the components (end-of-frame waits).
    virtual void EndOfFrame(Scene&) {}
};

}  // namespace engine
