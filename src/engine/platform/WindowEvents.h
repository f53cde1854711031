#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A mouse button or a touch finger, in drawable pixels with the origin at the bottom left.
struct PointerEvent {
    enum class Kind { Down, Up, Move };
    enum class Source { Mouse, Touch };
    Kind kind = Kind::Down;
    Source source = Source::Mouse;
    int button = 0;           // mouse: SDL button number (1 left); 0 for motion and touch
    std::int64_t finger = 0;  // touch: the finger's id
    glm::vec2 position{0.0f};
};

// What happened to the window since the last poll.
struct WindowEvents {
    bool quitRequested = false;
    bool resized = false;
    glm::ivec2 drawableSize{0};  // current size, also when not resized
    bool focusLost = false;
    bool focusGained = false;
    bool minimized = false;
    bool restored = false;
    // The system is about to put the app in the background, or to end it: the last moments in
    // which it can save for sure.
    bool enteringBackground = false;
    bool terminating = false;
    std::vector<std::string> keysDown;  // key names as SDL spells them: "Q", "F11", "Escape"
    std::vector<PointerEvent> pointer;  // in arrival order
};

}  // namespace engine
