#include "combat/LookAtCameraComponent.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"

void LookAtCameraComponent::Awake() {
    FindCamera();
}

void LookAtCameraComponent::FindCamera() {
    if (auto* brain = scene().GetModule<engine::CameraBrain>())
        if (engine::Camera* camera = brain->camera(scene())) target = &camera->gameObject();
}

void LookAtCameraComponent::Update() {
    if (!lateUpdate) Face();
}

void LookAtCameraComponent::LateUpdate() {
    if (lateUpdate) Face();
}

void LookAtCameraComponent::Face() {
    // Made before the scene had its camera: it is looked up once more.
    if (!target) FindCamera();
    if (!target) return;
    // World canvases show their face along their forward axis, so the view direction itself
    // (not its reverse) keeps bars and labels readable rather than mirrored.
    const engine::Quat q = target->transform().rotation();
    transform().SetRotation(engine::LookRotation(engine::Rotate(q, engine::Vec3(0, 0, 1)),
                                                 engine::Rotate(q, engine::Vec3(0, 1, 0))));
}
