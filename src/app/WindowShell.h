#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/PauseHold.h"
#include "app/Runners.h"
#include "app/ScriptedInput.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowEvents.h"

namespace app {

// The game's one pointer out of the window's: the left mouse button, or the first finger down
// while nothing is held (that finger until it lifts). Other buttons and fingers are dropped;
// mouse motion without a button still moves the pointer.
class PrimaryPointer {
  public:
    std::optional<InputAction> Translate(const engine::PointerEvent& event);

  private:
    bool held_ = false;
    bool touch_ = false;
    std::int64_t finger_ = 0;
};

// Makes the game to play; called on a thread of its own while the window opens.
using HostFactory = std::function<std::unique_ptr<GameHost>()>;

struct WindowedRun {
    int code = kExitOk;
    std::unique_ptr<GameHost> host;
};

// Plays the game in a window (portrait 540 x 960, or --size) until it is closed or the --frames /
// --seconds limit is reached or a quit signal comes: window input and the --input script go to
// the host, the frame time is measured and clamped to 0.1 s (or --dt), the clock stands still
// while minimised or unfocused, the game saves when it loses focus or goes to the background,
// and --screenshot writes the last frame at the end. The game is made, and takes its
// first step, while the window opens; the caller finishes it (FinishRun). A window or GL failure
// is reported on standard error. Throws what making the game throws.
WindowedRun RunWindowed(const HostFactory& makeHost, const Options& options,
                        const std::vector<TimedAction>& script,
                        const Recording* recording = nullptr);

// --control with a window: each stepped frame is also drawn, "screenshot" writes the frame and
// "background" goes through the window's own handling of the system's event.
int RunWindowedControl(GameHost& host, const NextLine& next, std::ostream& out,
                       const Options& options);
int RunWindowedControl(GameHost& host, std::istream& in, std::ostream& out, const Options& options);

}  // namespace app
