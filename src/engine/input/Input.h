#pragma once

#include <deque>
#include <set>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/SceneModule.h"

namespace engine {

// One input happening, from the window, the touch screen or a script.
struct PointerDown {
    Vec2 position;
};
struct PointerMove {
    Vec2 position;
};
struct PointerUp {
    Vec2 position;
};
struct KeyDown {
    std::string key;  // "D", "Q", "F11", ...
};
using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, KeyDown>;

// The primary pointer (first touch or left mouse button) and key presses, sampled once at the
// start of every frame. Positions are screen pixels with the origin at the bottom left. A frame
// holds at most one press and one release, in that order; a press queued after the frame's
// release, and everything queued after it, moves to the next frame.
class Input : public SceneModule {
  public:
    // Out of line: g++ 12 reports a false maybe-uninitialized when this is inlined into callers.
    void Queue(InputEvent event);
    void BeginFrame(Scene&) override;

    bool pointerDown() const { return wentDown_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return wentUp_; }
    const Vec2& pointerPosition() const { return position_; }
    bool KeyWentDown(const std::string& key) const { return keysDown_.contains(key); }

  private:
    void Apply(const InputEvent& event);

    std::deque<InputEvent> queued_;
    std::set<std::string> keysDown_;
    Vec2 position_{0.0f};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
};

}  // namespace engine
