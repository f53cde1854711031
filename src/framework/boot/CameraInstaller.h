#pragma once

#include <map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "framework/boot/Installer.h"

namespace Corvel {

// Keeps the horizontal extent a camera was composed for on any screen aspect ratio.
class CameraInstaller : public Installer {
  public:
    bool scaleFOV = false;
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Vec2 targetResolution{0.0f, 0.0f};
    engine::Vec2 screenRatioClamp{0.0f, 1.0f};

    int Order() const override { return 1000; }
    void Process() override;
    void Resize();
    void AddCamera(engine::Camera& camera, bool autoResize);

    // The adapted value for a base field of view (or orthographic size) `base`.
    static float AdaptedValue(float base, float targetAspect, float screenAspect);
    float TargetAspect() const;

  private:
    static float BaseValue(const engine::Camera& camera);
    std::vector<std::pair<engine::Ref<engine::Camera>, float>> fovDictionary;
};

}  // namespace Corvel
