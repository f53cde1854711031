/*
 * Works out the shot on demand from the followed object or its own transform, and is known to the
 * CameraBrain only while enabled.
 */
#include "engine/graphics/VirtualCamera.h"

#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"

namespace engine {

CameraPose VirtualCamera::Pose(float cameraFieldOfView) const {
    const float fov = fieldOfView > 0.0f ? fieldOfView : cameraFieldOfView;
    if (!follow) return {transform().position(), transform().rotation(), fov};
    const Vec3 target = follow->transform().position();
    const Vec3 eye = target + offset;
    // The target cancels out of the direction: the default offsets look along (0, -12, 9) wherever
    // it stands.
    return {eye, LookRotation(target + lookAtOffset - eye), fov};
}

void VirtualCamera::OnEnable() {
    if (CameraBrain* brain = scene().GetModule<CameraBrain>()) brain->Add(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraBrain* brain = scene().GetModule<CameraBrain>()) brain->Remove(*this);
}

}  // namespace engine
