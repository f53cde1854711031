#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"

namespace engine {

class Button;

// Turns the primary pointer of the scene's Input into button clicks, after the components'
// Update: a press goes to ButtonAt(pointer); releasing on the same button while it is still
// interactable raises its onClick. A press and a release in one frame are a click. While the
// pointer is held the pressed button shows pressed when the pointer is over it.
class UiEventSystem : public SceneModule {
  public:
    void AfterUpdate(Scene& scene, float deltaTime) override;

    // The button the current press went to (empty when none or it is gone).
    Ref<Button> pressedButton() const { return pressed_; }

  private:
    void SetPressedLook(bool pressed);

    Ref<Button> pressed_;
};

}  // namespace engine
