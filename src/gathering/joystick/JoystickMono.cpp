/*
 * Turns a pointer drag into a direction that other code reads from Joy each frame. Start works out
 * the canvas scale, then Update moves between Press, Track and Release, with touched carrying the
 * state from frame to frame. Press fixes touchPos, and Track measures from that point until the
 * pointer goes up.
 */
#include "gathering/joystick/JoystickMono.h"

#include <glm/geometric.hpp>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

namespace {

// Keeps Track from dividing by a zero length when the dead zone is set to zero.
constexpr float kMinLength = 0.00001f;

// Looks above the joystick first, then above its base, and last takes a canvas from anywhere in
// the scene; null if there is none.
const engine::Canvas* FindCanvas(const JoystickMono& joystick) {
    if (const auto* own = joystick.gameObject().GetComponentInParent<engine::Canvas>()) return own;
    if (joystick.backGround) {
        if (const auto* base =
                joystick.backGround->gameObject().GetComponentInParent<engine::Canvas>())
            return base;
    }
    return joystick.scene().FindObjectOfType<engine::Canvas>();
}

}  // namespace

bool JoystickMono::PointerOverUI() const {
    if (!pointerOverUICheck) return false;
    const auto& input = scene().Module<engine::Input>();
    return engine::IsPointerOverUI(scene(), input.pointerPosition());
}

void JoystickMono::Start() {
    const engine::Canvas* canvas = FindCanvas(*this);
    if (!canvas) return;
    const float screenHeight = canvas->screenSize().y;
    // A reference height of 1080 on a screen 2160 pixels high gives 0.5 units per pixel. Without a
    // canvas or a positive height the scale keeps the value it had.
    if (screenHeight > 0.0f) screenScaler = canvas->referenceResolution.y / screenHeight;
}

void JoystickMono::Update() {
    const auto& input = scene().Module<engine::Input>();
    // The press is handled before the lift, so a tap that starts and ends within one frame
    // finishes released.
    if (input.pointerDown() && !PointerOverUI()) Press(input.pointerPosition());
    if (input.pointerUp()) touched = false;
    if (touched) {
        Track(input.pointerPosition());
        return;
    }
    Release();
}

void JoystickMono::Press(const engine::Vec2& pointer) {
    touched = true;
    touchPos = engine::Vec3(pointer, 0.0f);
    if (!backGround) return;
    ShowBase(true);
    // Placed by its pivot whatever its anchors; off a screen canvas, as the base's lower-left
    // anchored position in canvas units.
    if (!backGround->SetScreenPosition(pointer))
        backGround->anchoredPosition = pointer * screenScaler;
}

void JoystickMono::Track(const engine::Vec2& pointer) {
    // With the default dead zone of 25, a drag of (15, 0) gives zero, while (30, 40) has length 50
    // and gives (0.6, 0.8). Distance beyond the dead zone adds no strength.
    const engine::Vec3 d = engine::Vec3(pointer, 0.0f) - touchPos;
    const float length = glm::length(d);
    if (length < minJoystickSens)
        output = engine::Vec3(0.0f);
    else
        output = length > kMinLength ? d / length : engine::Vec3(0.0f);
    // The knob is moved before the axis swap and the camera turn because it lives in the screen
    // plane. At an offset of 75, (0.6, 0.8) puts it at (45, 60).
    if (handle) handle->anchoredPosition = handleMaxOffset * engine::Vec2(output.x, output.y);
    if (convertXYToXZ) output = engine::Vec3(output.x, 0.0f, output.y);
    output = engine::Rotate(engine::EulerToQuat({0.0f, cameraYAngle, 0.0f}), output);
    Joy = output;
}

void JoystickMono::Release() {
    // Only Joy is cleared; output and the knob keep their last values until Track runs again.
    Joy = engine::Vec3(0.0f);
    if (backGround) ShowBase(false);
}

// Callers must check backGround first; it is not tested here.
void JoystickMono::ShowBase(bool shown) {
    backGround->gameObject().SetActive(shown);
}

void JoystickMono::Describe(engine::TypeBuilder<JoystickMono>& type) {
    type.Field("Joy", &JoystickMono::Joy)
        .Field("pointerOverUICheck", &JoystickMono::pointerOverUICheck)
        .Field("convertXYToXZ", &JoystickMono::convertXYToXZ)
        .Field("cameraYAngle", &JoystickMono::cameraYAngle)
        .Field("minJoystickSens", &JoystickMono::minJoystickSens)
        .Field("backGround", &JoystickMono::backGround)
        .Field("handle", &JoystickMono::handle)
        .Field("handleMaxOffset", &JoystickMono::handleMaxOffset)
        .Field("touched", &JoystickMono::touched)
        .Field("screenScaler", &JoystickMono::screenScaler)
        .Field("touchPos", &JoystickMono::touchPos)
        .Field("output", &JoystickMono::output);
}
