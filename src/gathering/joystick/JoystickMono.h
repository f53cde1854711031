#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Input;
class RectTransform;
}  // namespace engine

// The floating joystick: a press off the UI places the base under the finger, dragging past
// the dead zone gives a unit direction, lifting the finger zeroes it.
class JoystickMono : public engine::Component {
  public:
    // Before the root component, so the systems read this frame's direction.
    static constexpr int kExecutionOrder = -1500;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // The direction of this frame; zero while idle or inside the dead zone.
    engine::Vec3 Joy{0.0f};
    bool pointerOverUICheck = true;
    bool convertXYToXZ = true;
    // Degrees about the world vertical, applied last.
    float cameraYAngle = 0.0f;
    // Dead-zone radius in screen pixels from the press point.
    float minJoystickSens = 25.0f;
    engine::Ref<engine::RectTransform> backGround;
    engine::Ref<engine::RectTransform> handle;
    // Canvas units from the base centre to the knob while deflected.
    float handleMaxOffset = 75.0f;
    bool touched = false;
    // Canvas units per screen pixel, set at start.
    float screenScaler = 1.0f;
    engine::Vec3 touchPos{0.0f};
    engine::Vec3 output{0.0f};

    // Something of the UI lies under the pointer (never, with the check off).
    bool PointerOverUI() const;

    static void Describe(engine::TypeBuilder<JoystickMono>& type);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Press(const engine::Vec2& pointer);
    void Track(const engine::Vec2& pointer);
    void Release();
    void ShowBase(bool shown);
};
