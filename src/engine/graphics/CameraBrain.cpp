#include "engine/graphics/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MainCamera.h"
#include "engine/graphics/VirtualCamera.h"

namespace engine {

namespace {

CameraPose PoseOf(const Camera& camera) {
    return {camera.transform().position(), camera.transform().rotation(), camera.fieldOfView};
}

}  // namespace

const MainCamera* CameraBrain::mainCameraMarker() const {
    return markers_.empty() ? nullptr : markers_.items().front();
}

Camera* CameraBrain::camera(const Scene& scene) {
    for (MainCamera* marker : markers_)
        if (Camera* c = marker->gameObject().GetComponent<Camera>(); c && c->isActiveAndEnabled())
            return c;
    if (found_ && found_->isActiveAndEnabled()) return found_.get();
    // Cameras have no hooks of their own; look again only when the scene has changed.
    if (scene.objectCount() != searchedAtObjectCount_) {
        searchedAtObjectCount_ = scene.objectCount();
        for (Camera* c : scene.FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) {
                found_ = c;
                return c;
            }
    }
    return nullptr;
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* main = nullptr;
    VirtualCamera* secondary = nullptr;
    for (VirtualCamera* camera : cameras_) {
        if (camera->isMain) {
            if (!main) main = camera;
        } else if (!secondary || camera->priority >= secondary->priority) {
            secondary = camera;  // later in the list is newer: it wins a tie
        }
    }
    return secondary ? secondary : main;
}

void CameraBrain::Switch(VirtualCamera& target, const Camera& camera) {
    // The first shot is taken at once; later ones blend from wherever the view is.
    if (hadLive_) {
        // Back to the main shot: the leaving shot's time, read now when it is still there.
        const float leaving = live_ ? live_->blendTime : leavingBlendTime_;
        const float duration = target.isMain ? leaving : target.blendTime;
        blend_ = Blend{PoseOf(camera), duration, 0.0f};
    }
    live_ = &target;
    hadLive_ = true;
}

void CameraBrain::EndOfFrame(Scene& scene) {
    Camera* cam = camera(scene);
    if (!cam) return;
    if (baseOf_.get() != cam) {
        baseOf_ = cam;
        baseFieldOfView_ = cam->fieldOfView;
    }
    VirtualCamera* target = Choose();
    if (!target) return;
    if (target != live_.get()) Switch(*target, *cam);
    leavingBlendTime_ = target->blendTime;

    CameraPose pose = target->Pose(baseFieldOfView_);
    if (blend_) {
        blend_->elapsed += scene.time().deltaTime;
        const float t = blend_->duration > 0.0f ? blend_->elapsed / blend_->duration : 1.0f;
        if (t >= 1.0f) {
            blend_.reset();
        } else {
            pose = BlendPoses(blend_->from, pose, EaseInOut(t));
        }
    }
    cam->transform().SetPosition(pose.position);
    cam->transform().SetRotation(pose.rotation);
    cam->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
