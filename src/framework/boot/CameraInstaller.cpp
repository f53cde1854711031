/*
 * Adapts the cameras' view values to the current screen. Process and AddCamera record each
 * camera's original value in fovDictionary, and Resize computes from those recorded values, so
 * repeated resizes do not add up. With scaleFOV off nothing is recorded or changed.
 */
#include "framework/boot/CameraInstaller.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/runtime/ScreenInfo.h"
#include "framework/utils/Format.h"

namespace Corvel {

float CameraInstaller::BaseValue(const engine::Camera& camera) {
    return camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
}

void CameraInstaller::Process() {
    if (!scaleFOV) return;
    std::vector<engine::Ref<engine::Camera>> list = cameras;
    // The scene-wide search replaces the listed cameras instead of adding to them.
    if (allCameras) {
        list.clear();
        for (engine::Camera* c : scene().FindObjectsOfType<engine::Camera>())
            list.push_back(c);
    }
    for (const auto& camera : list)
        if (camera) fovDictionary.emplace_back(camera, BaseValue(*camera));
    Resize();
}

float CameraInstaller::TargetAspect() const {
    float targetAspect =
        targetResolution.y != 0.0f ? targetResolution.x / targetResolution.y : 0.0f;
    // With the default clamp of 0 to 1, a 1920x1080 target (1.78) becomes 1, while 1080x1920
    // (0.5625) stays.
    if (clampAspectRatio) {
        if (targetAspect < screenRatioClamp.x) {
            targetAspect = screenRatioClamp.x;
        } else if (targetAspect > screenRatioClamp.y) {
            targetAspect = screenRatioClamp.y;
        }
    }
    return targetAspect;
}

float CameraInstaller::AdaptedValue(float base, float targetAspect, float screenAspect) {
    // Finds the half width at the target aspect, then the half height that shows it on this
    // screen. Base 60, target 0.5625, screen 0.45: tan 30° is 0.577, times 0.5625 is 0.325, over
    // 0.45 is 0.722, which gives about 71.6. Equal aspects give the base back.
    const float half = base * 0.017453292f * 0.5f;
    const float a = std::atan(targetAspect * std::tan(half));
    const float n = std::atan(std::tan(a) / screenAspect);
    return 2.0f * n * 57.29578f;
}

void CameraInstaller::Resize() {
    if (!scaleFOV) {
        scene().log().Info("Resize is disabled in Installer's settings");
        return;
    }
    // Used when the scene has no ScreenInfo module.
    int width = 1080;
    int height = 1920;
    if (auto* screen = scene().GetModule<engine::ScreenInfo>()) {
        width = screen->width();
        height = screen->height();
    }
    const float screenAspect = static_cast<float>(width) / static_cast<float>(height);
    const float targetAspect = TargetAspect();
    scene().log().Info("Current screen size is " + std::to_string(width) + "x" +
                       std::to_string(height) + ". Aspect ratio is " + FormatFloat(screenAspect));
    for (auto& [camera, base] : fovDictionary) {
        if (!camera) continue;
        const float value = AdaptedValue(base, targetAspect, screenAspect);
        if (camera->orthographic) {
            camera->orthographicSize = value;
        } else {
            camera->fieldOfView = value;
        }
    }
}

void CameraInstaller::AddCamera(engine::Camera& camera, bool autoResize) {
    if (!scaleFOV) return;
    // A second entry would record the already adapted value as its base, and the next Resize would
    // scale it twice.
    for (const auto& [known, base] : fovDictionary) {
        if (known.get() == &camera) {
            scene().log().Info("Camera was already added");
            return;
        }
    }
    fovDictionary.emplace_back(&camera, BaseValue(camera));
    if (autoResize) Resize();
}

}  // namespace Corvel
