/*
 * Follows one press from pointer down to release. pressed_ carries the target from frame to frame,
 * and while a press lasts the pointer is hit-tested afresh to see whether it is still over that
 * button.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

void UiEventSystem::SetPressedLook(bool pressed) {
    if (pressed_) pressed_->pressed_ = pressed;
}

void UiEventSystem::AfterUpdate(Scene& scene, float) {
    const Input* input = scene.GetModule<Input>();
    if (!input) return;
    const Vec2 point = input->pointerPosition();

    if (input->pointerDown()) {
        SetPressedLook(false);
        Button* button = ButtonAt(scene, point);
        pressed_ = button && button->IsInteractable() ? button : nullptr;
    }
    if (!pressed_) return;

    const bool over = ButtonAt(scene, point) == pressed_.get();
    if (input->pointerUp()) {
        // The local Ref outlives the reset of pressed_, so while onClick handlers run
        // pressedButton() is already empty.
        Ref<Button> released = pressed_;
        SetPressedLook(false);
        pressed_.Reset();
        if (over && released->IsInteractable()) released->onClick.Raise();
        return;
    }
    if (!input->pointerHeld()) {
        SetPressedLook(false);
        pressed_.Reset();
        return;
    }
    SetPressedLook(over);
}

}  // namespace engine
