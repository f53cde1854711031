#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something a canvas draws: an image or a text. A raycast target is found by the UI raycast
// (and so blocks the pointer from what lies under it).
class UiGraphic : public Component {
  public:
    Vec4 color{1.0f};
    bool raycastTarget = true;
};

}  // namespace engine
