#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/graphics/CameraPose.h"
#include "engine/graphics/ComponentList.h"

namespace engine {

class Camera;
class MainCamera;
class VirtualCamera;

// Puts the scene's camera in the live virtual camera's shot at the end of every frame (after
// LateUpdate, so that followed targets have moved). The live shot is the shown secondary
// virtual camera with the highest priority (the newest shown on a tie), else the main one. When
// the live shot changes the view blends from where it is to the new shot, easing in and out, over
// the new shot's blendTime, or the old one's when going back to the main shot. Blends run on
// game time. The camera is the first MainCamera's, else the first camera in the scene.
class CameraBrain : public SceneModule {
  public:
    void EndOfFrame(Scene& scene) override;

    // The camera the game is seen through; null when the scene has none.
    Camera* camera(const Scene& scene);
    const MainCamera* mainCameraMarker() const;
    // The shot shown or blended to; null when no virtual camera is on.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blend_.has_value(); }
    // Ends a blend at once (after a teleport, a scene cut).
    void Cut() { blend_.reset(); }

    void Add(VirtualCamera& camera) { cameras_.Add(camera); }
    void Remove(VirtualCamera& camera) { cameras_.Remove(camera); }
    void Add(MainCamera& marker) { markers_.Add(marker); }
    void Remove(MainCamera& marker) { markers_.Remove(marker); }

  private:
    struct Blend {
        CameraPose from;
        float duration = 1.0f;
        float elapsed = 0.0f;
    };

    VirtualCamera* Choose() const;
    void Switch(VirtualCamera& target, const Camera& camera);

    ComponentList<VirtualCamera> cameras_;
    ComponentList<MainCamera> markers_;
    Ref<VirtualCamera> live_;
    bool hadLive_ = false;
    float leavingBlendTime_ = 1.0f;  // of the live shot, for the blend out of it
    std::optional<Blend> blend_;
    // The scene's camera as last found, and its own field of view before shots changed it.
    Ref<Camera> found_;
    std::size_t searchedAtObjectCount_ = static_cast<std::size_t>(-1);
    Ref<Camera> baseOf_;
    float baseFieldOfView_ = 60.0f;
};

}  // namespace engine
