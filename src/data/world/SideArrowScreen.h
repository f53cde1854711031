#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// The screen-edge arrow that points at an attacking wave while it is out of view. This holds
// its settings and visibility; placing and turning it each frame belongs to the defense code.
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

    static void Describe(engine::TypeBuilder<SideArrowScreen>& type);
};
