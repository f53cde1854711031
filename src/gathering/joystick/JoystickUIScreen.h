#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Ref.h"
#include "framework/ui/UIScreen.h"

class JoystickMono;

// The joystick's screen; hands its joystick to the joystick system.
class JoystickUIScreen : public Corvel::UIScreen {
  public:
    const engine::Ref<::JoystickMono>& JoystickMono() const { return joystickMono_; }

    static void Describe(engine::TypeBuilder<JoystickUIScreen>& type);

  private:
    engine::Ref<::JoystickMono> joystickMono_;
};
