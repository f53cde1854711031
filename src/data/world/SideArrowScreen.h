#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// The screen-edge arrow that points at an attacking wave while it is out of view. It lives on a
// screen overlay canvas: every frame it decides whether to show, sits on the border of the
// screen towards its target and turns its arrow image that way.
class SideArrowScreen : public engine::Component {
  public:
    bool hideIfOnScreen = true;
    float treshold = 0.05f;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> center;
    float arrowImageAngle = 180.0f;
    engine::Ref<engine::GameObject> target;
    bool work = true;
    engine::Ref<engine::Camera> cam;
    bool active = true;
    engine::Vec3 screenPosition{0.0f};

    // Shows (scale one) or hides (scale zero) the element when the status changes.
    void Active(bool status);
    SideArrowScreen& PreStart(engine::Ref<engine::Camera> camera,
                              engine::Ref<engine::GameObject> origin,
                              engine::Ref<engine::GameObject> pointAt);

    // True when the point is inside the view with a margin of `margin` of it on every side.
    // A point behind the camera is out of view.
    bool WorldPointInScreenBounds(const engine::Vec3& worldPoint, const engine::Camera& camera,
                                  float margin);
    engine::Quat GetScreenRotationFromWorldDirection(const engine::Vec3& worldDirection,
                                                     const engine::Camera& camera) const;
    // Where the ray from the screen centre towards the direction meets the border inset by
    // `margin` of the larger screen side; in pixels, origin at the bottom left.
    static engine::Vec2 GetClampedScreenPositionFromWorldPoint(const engine::Vec3& worldDirection,
                                                               const engine::Camera& camera,
                                                               float margin);
    // The direction on the screen (x right, y up) in which a flat world direction shows.
    static engine::Vec2 ScreenDirection(const engine::Vec3& worldDirection,
                                        const engine::Camera& camera);

    static void Describe(engine::TypeBuilder<SideArrowScreen>& type);

  protected:
    void Update() override;

  private:
    engine::Camera* ViewCamera() const;
    void PointAt(const engine::Camera& camera);
};
