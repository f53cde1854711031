#pragma once

#include <SDL2/SDL_events.h>

#include "engine/platform/WindowEvents.h"

namespace engine {

// Window size in SDL's event units and in drawable pixels (they differ on high-DPI screens).
struct WindowMetrics {
    glm::ivec2 windowSize{1};
    glm::ivec2 drawableSize{1};
};

// Turns SDL events for one window into WindowEvents and tracks whether the game should pause
// (minimised or without focus). Starts unpaused: the offscreen driver never reports focus.
class EventTranslator {
  public:
    explicit EventTranslator(std::uint32_t windowId) : windowId_(windowId) {}

    void translate(const SDL_Event& event, const WindowMetrics& metrics, WindowEvents& out);
    bool paused() const { return minimized_ || unfocused_; }

  private:
    void windowEvent(const SDL_WindowEvent& e, const WindowMetrics& metrics, WindowEvents& out);
    glm::vec2 fromWindow(int x, int y, const WindowMetrics& metrics) const;

    std::uint32_t windowId_;
    bool minimized_ = false;
    bool unfocused_ = false;
};

}  // namespace engine
