#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

namespace engine {
class VirtualCamera;
}

class Lighthouse;

// After a lighthouse upgrade the view goes to the lighthouse for a moment; the player waits.
class ZoomOutLighthouseUpgrade : public Corvel::GameSystem {
    CORVEL_SYSTEM(ZoomOutLighthouseUpgrade)

  public:
    // A secondary virtual camera, switched off while no shot runs.
    engine::Ref<engine::VirtualCamera> camera;
    engine::Vec3 offset{0.0f};
    float delay = 1.0f;

    void OnInit() override;
    void ZoomOut(engine::Ref<Lighthouse> lighthouse);

  private:
    engine::Routine EndShot();
};
