#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/EventTranslator.h"
#include "engine/platform/WindowEvents.h"

struct SDL_Window;
struct __GLsync;  // what GLsync points to

namespace engine {

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Lightkeep";
    glm::ivec2 size{540, 960};  // portrait
    bool vsync = true;
    bool fullscreen = false;
};

// An SDL window with a current OpenGL ES 3.0 context (depth buffer, high-DPI aware, resizable).
// F11 toggles desktop fullscreen. Throws WindowError with SDL's reason when the window or the
// context cannot be made. Runs offscreen when SDL_VIDEODRIVER=offscreen.
class Window {
  public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue for this frame.
    WindowEvents pollEvents();
    // Shows the frame. Offscreen nothing is shown, so nothing paces the frames either: the
    // swap then waits for the frame before this one to be drawn, or the driver would queue frame
    // after frame. One frame drawing while the next is described is what a display's driver
    // allows too; waiting for this very frame would leave the driver's threads idle in turn.
    void swap();
    // Returns once every frame handed over is drawn.
    void finish();

    // True while minimised or unfocused: the game's clock should stand still.
    bool paused() const { return translator_.paused(); }
    bool fullscreen() const;
    // False when the video driver refuses the switch.
    bool setFullscreen(bool on);
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    std::uint32_t id() const;

  private:
    WindowMetrics metrics() const;

    struct VideoSubsystem {
        VideoSubsystem();
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };

    // Declared in the order they are made; destroyed the other way round.
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_;
    EventTranslator translator_{0};
    bool offscreen_ = false;
    __GLsync* drawing_ = nullptr;  // offscreen: the fence after the frame last shown
};

}  // namespace engine
