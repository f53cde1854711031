/*
 * Derives a button's tint and its target image from the current state on each call.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace engine {

Vec4 Button::tint() const {
    // Without this test a non-interactable button would show normalColor.
    if (!interactable) return disabledColor;
    return showsPressed() ? pressedColor : normalColor;
}

UiImage* Button::target() const {
    if (targetGraphic) return targetGraphic.get();
    return gameObject().GetComponent<UiImage>();
}

}  // namespace engine
