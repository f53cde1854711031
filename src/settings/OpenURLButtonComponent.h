#pragma once

#include <string>

#include "engine/core/Component.h"

// Opens `_url` in the device's browser when the button on the same object is clicked. An
// address that cannot be opened is logged; the game plays on.
class OpenURLButtonComponent : public engine::Component {
  public:
    std::string _url;

    void Open();

  protected:
    void Awake() override;
};
