#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiGeometry.h"

namespace engine {

class Scene;

struct UiElementInfo {
    std::string path;
    UiRect rect;  // screen pixels, origin bottom left
    bool interactable = false;
};

struct UiTextInfo {
    std::string path;
    std::string text;
};

// What the UI shows, for automation: every shown button of the screen overlay canvases with
// its screen bounds, and every shown text of any canvas, both in draw order.
struct UiSnapshot {
    std::vector<UiElementInfo> elements;
    std::vector<UiTextInfo> texts;
};

UiSnapshot CollectUiSnapshot(const Scene& scene);

}  // namespace engine
