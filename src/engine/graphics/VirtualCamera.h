#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/CameraPose.h"

namespace engine {

// A shot the CameraBrain puts the scene's camera in. With a target to follow it stands at the
// target's position plus `offset` (world axes) and looks at the target's position plus
// `lookAtOffset`; without one it is where its own object is and looks along its forward axis.
// The main virtual camera is the rest shot; showing another (its object switched on) makes the
// view blend to it over its `blendTime`, and back when it is switched off again.
class VirtualCamera : public Component {
  public:
    Ref<GameObject> follow;
    Vec3 offset{0.0f, 12.0f, -9.0f};
    Vec3 lookAtOffset{0.0f};
    float fieldOfView = 0.0f;  // 0: keep the camera's own
    int priority = 0;          // among the shown secondary cameras, the highest wins
    bool isMain = false;
    float blendTime = 1.0f;  // seconds of game time, into this shot and out of it

    // The shot now; `cameraFieldOfView` stands in when fieldOfView is 0.
    CameraPose Pose(float cameraFieldOfView) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
