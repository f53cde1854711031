#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Scene;

// One root canvas's draw items as BuildUiDrawList makes them, in the canvas's own output space
// (a world canvas's items are not projected yet).
struct UiCanvasDraw {
    Ref<Canvas> canvas;
    std::uint64_t id = 0;       // names this canvas's entry from frame to frame; never reused
    std::uint64_t version = 0;  // moves on each time the items are built again
    std::vector<UiDrawItem> items;
};

// Keeps each root canvas's draw items between frames. Each update reads, for every canvas, the
// plain values its items are made of: which objects are shown, their rectangles and local
// rotation and scale, each graphic's switch, colour, sprite, fill, text, size and alignment,
// the buttons' looks, the screen size and a world canvas's pose. Those are compared, exactly,
// with the values the items were last built from, and only a canvas where one differs is built
// again: an unchanged canvas costs a walk over its tree and a comparison.
class UiDrawCache {
  public:
    // The root canvases in draw order (RootCanvases), with their items; valid until the next
    // update.
    const std::vector<const UiCanvasDraw*>& Update(const Scene& scene,
                                                   const UiDrawOptions& options = {});
    // Canvases whose items the last update built again.
    int rebuilt() const { return rebuilt_; }

  private:
    struct Entry {
        UiCanvasDraw draw;
        std::vector<std::byte> inputs;  // what the items were built from
        bool seen = false;
    };

    std::unordered_map<const Canvas*, std::unique_ptr<Entry>> entries_;
    std::vector<const UiCanvasDraw*> order_;
    std::vector<std::byte> scratch_;
    std::uint64_t nextId_ = 1;
    int rebuilt_ = 0;
};

}  // namespace engine
