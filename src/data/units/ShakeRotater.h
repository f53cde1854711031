#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tween.h"

// The help bubble over a waiting helper: pops up now and then and wobbles until the helper is
// invited, then goes for good.
class ShakeRotater : public engine::Component {
  public:
    const engine::Ref<engine::GameObject>& helpText() const { return helpText_; }
    const engine::Ref<engine::GameObject>& canvas() const { return canvas_; }
    // Rotation shake strength per axis, in degrees.
    const engine::Vec3& shakeVec() const { return shakeVec_; }

    // Ends the bubble for good: no later pop, canvas off, bubble shrunk away.
    void Stop();
    bool stopped() const { return stopped_; }

    static void Describe(engine::TypeBuilder<ShakeRotater>& type);

  protected:
    void Start() override;

  private:
    engine::Routine Shake();

    engine::Ref<engine::GameObject> helpText_;
    engine::Ref<engine::GameObject> canvas_;
    engine::Vec3 shakeVec_{0.0f, 0.0f, 0.5f};
    engine::RoutineHandle routine_;
    engine::Tween pop_;
    // A stop that comes before the start (a helper restored as invited) must hold too.
    bool stopped_ = false;
};
