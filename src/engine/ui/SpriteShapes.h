#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/SpriteTriangle.h"

namespace engine {

// The game's sprites and icons, drawn in code as triangles in unit space so that an image tints
// and stretches them: "white" (the plain rectangle), "panel" (rounded rectangle), "circle",
// "coin", "log", "rock", "sword", "axe", "pick", "backpack", "gear", "close", "pointing_hand"
// (index finger up) and "arrow" (pointing up). Later triangles lie over earlier ones.
class SpriteShapes {
  public:
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    // Empty for an unknown name. `size` is the drawn size in any unit; the panel uses it to keep
    // its corners round on a long rectangle.
    static SpriteGeometry Build(std::string_view name, Vec2 size = {1.0f, 1.0f});
    // The corner radius of a panel of that size, in the same unit.
    static float PanelCornerRadius(Vec2 size);
};

}  // namespace engine
