#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class UiText;

// Counts the clicks of the Button on its object and shows the count in `label`: `prefix` then
// the number ("Clicks: 3").
class DemoCounter : public Component {
  public:
    Ref<UiText> label;
    std::string prefix = "Clicks: ";
    int count = 0;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Show();

    Ref<Button> button_;
    Event<>::Token token_ = 0;
};

}  // namespace engine
