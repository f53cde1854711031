#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"

// The help bubble that pops up and wobbles now and then over a waiting helper, until stopped.
class ShakeRotater : public engine::Component {
  public:
    // Ends the wobble for good and hides the bubble.
    void Stop();
    bool stopped() const { return stopped_; }

    const engine::Ref<engine::GameObject>& helpText() const { return helpText_; }
    const engine::Ref<engine::GameObject>& canvas() const { return canvas_; }
    // Rotation shake strength per axis, in degrees.
    const engine::Vec3& shakeVec() const { return shakeVec_; }

    static void Describe(engine::TypeBuilder<ShakeRotater>& type);

  protected:
    void Start() override;
    // A routine ends with its host switched off: a helper hidden and shown again wobbles on.
    void OnEnable() override;

  private:
    engine::Routine Wobble();

    engine::RoutineHandle routine_;
    bool started_ = false;
    bool stopped_ = false;
    engine::Ref<engine::GameObject> helpText_;
    engine::Ref<engine::GameObject> canvas_;
    engine::Vec3 shakeVec_{0.0f, 0.0f, 0.5f};
};
