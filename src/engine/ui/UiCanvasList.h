#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneModule.h"

namespace engine {

class Canvas;

// The switched-on canvases of a scene, in the order they were switched on: each canvas adds
// itself while active and enabled, so finding the canvases to draw walks no scene tree. Without
// this module in the scene RootCanvases looks through the whole scene instead.
class UiCanvasList : public SceneModule {
  public:
    void Add(Canvas& canvas) {
        if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
            canvases_.push_back(&canvas);
    }
    void Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

  private:
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
