#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class UiImage;

// A clickable element. UiEventSystem raises onClick when the pointer is pressed and released on
// it while it is interactable. The target image (by default the first UiImage on this object)
// is tinted by the state: normal, pressed while held under the pointer, disabled while not
// interactable; a held button is also drawn at pressedScale of its size.
class Button : public Component {
  public:
    Event<> onClick;
    bool interactable = true;
    Ref<UiImage> targetGraphic;
    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;

    // Interactable, and active and enabled.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Held under the pointer (the event system says so) and still interactable.
    bool showsPressed() const { return pressed_ && IsInteractable(); }
    // The tint for the target image in the current state.
    Vec4 tint() const;
    // The image the tint applies to: targetGraphic, or the first UiImage on this object.
    UiImage* target() const;

  protected:
    void OnDisable() override { pressed_ = false; }

  private:
    friend class UiEventSystem;
    bool pressed_ = false;
};

}  // namespace engine
