#pragma once

#include "engine/core/SceneModule.h"

namespace engine {

// Size of the screen (window drawable or headless virtual screen) in pixels.
class ScreenInfo : public SceneModule {
  public:
    ScreenInfo(int width = 1080, int height = 1920) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

  private:
    int width_;
    int height_;
};

}  // namespace engine
