#include "app/WindowShell.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ControlSession.h"
#include "app/Runners.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Font.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"

namespace app {

namespace {

// Our hold writes a negative zero: it stops game time like any zero, and a zero the game writes
// itself (positive) can still be told from it.
constexpr float kHeldScale = -0.0f;

bool IsOurs(float timeScale) {
    return timeScale == 0.0f && std::signbit(timeScale);
}

}  // namespace

void PauseHold::Apply(bool windowPaused, engine::Time& time) {
    if (windowPaused) {
        // First held frame, or the game set a time scale of its own while we held the clock.
        if (!holding_ || !IsOurs(time.timeScale)) saved_ = time.timeScale;
        holding_ = true;
        time.timeScale = kHeldScale;
    } else if (holding_) {
        holding_ = false;
        // Not ours: the game set a time scale in the last held frame; keep it.
        if (IsOurs(time.timeScale)) time.timeScale = saved_;
    }
}

std::optional<InputAction> PrimaryPointer::Translate(const engine::PointerEvent& e) {
    using Kind = engine::PointerEvent::Kind;
    const bool mouse = e.source == engine::PointerEvent::Source::Mouse;
    const bool ours = held_ && (mouse ? !touch_ : (touch_ && e.finger == finger_));
    InputAction action;
    action.x = e.position.x;
    action.y = e.position.y;
    switch (e.kind) {
        case Kind::Down:
            if (held_ || (mouse && e.button != 1)) return std::nullopt;
            held_ = true;
            touch_ = !mouse;
            finger_ = e.finger;
            action.kind = InputAction::Kind::Down;
            return action;
        case Kind::Up:
            if (!ours || (mouse && e.button != 1)) return std::nullopt;
            held_ = false;
            action.kind = InputAction::Kind::Up;
            return action;
        case Kind::Move:
            // A free mouse still moves the pointer; another finger does not.
            if (!(ours || (mouse && !held_))) return std::nullopt;
            action.kind = InputAction::Kind::Move;
            return action;
    }
    return std::nullopt;
}

namespace {

// Not one of the documented codes: the window itself could not be made.
constexpr int kExitNoWindow = 1;
constexpr double kMaxFrameTime = 0.1;

// The window, the GL renderer and the scene description, made in that order (the renderer needs
// the window's context) and torn down the other way round.
class Shell {
  public:
    Shell(GameHost& host, const Options& options)
        : host_(host),
          window_(engine::WindowOptions{
              .size = {options.width.value_or(540), options.height.value_or(960)}}) {
        const glm::ivec2 drawable = window_.drawableSize();
        if (drawable.x != host_.settings().width || drawable.y != host_.settings().height)
            host_.Resize(drawable.x, drawable.y);
    }

    // Window events of one frame; false once the window is closed. Input goes to the game unless
    // `forwardInput` is off (remote control drives the game alone).
    bool Pump(bool forwardInput) {
        const engine::WindowEvents events = window_.pollEvents();
        if (events.quitRequested) return false;
        if (events.resized) host_.Resize(events.drawableSize.x, events.drawableSize.y);
        if (!forwardInput) return true;
        for (const engine::PointerEvent& e : events.pointer)
            if (auto action = pointer_.Translate(e)) host_.Queue(*action);
        for (const std::string& key : events.keysDown) {
            if (key == "F11") continue;  // the window's own: fullscreen
            InputAction action;
            action.kind = InputAction::Kind::Key;
            action.key = key;
            host_.Queue(action);
        }
        return true;
    }

    void Step(float dt) {
        pause_.Apply(window_.paused(), host_.scene().time());
        host_.Step(dt);
    }
    bool paused() const { return window_.paused(); }

    void Draw() {
        sceneRenderer_.Build(host_.scene(), frame_);
        renderer_.render(frame_, sceneRenderer_.assets(), sceneRenderer_.globals());
    }
    void Present() { window_.swap(); }

    // The current frame drawn again and written as PNG; the reason when it cannot be.
    std::optional<std::string> Screenshot(const std::string& file) {
        try {
            Draw();
            renderer_.saveScreenshot(file);
        } catch (const engine::RenderError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }

  private:
    GameHost& host_;
    engine::Window window_;
    engine::Renderer renderer_;
    engine::SceneRenderer sceneRenderer_;
    engine::RenderFrame frame_;
    PauseHold pause_;
    PrimaryPointer pointer_;
};

std::unique_ptr<Shell> OpenShell(GameHost& host, const Options& options) {
    // Mesa's software GL does its vertex work on a thread of its own only when asked, as a GPU
    // driver would; the user's own setting wins.
    setenv("mesa_glthread", "true", 0);
    try {
        return std::make_unique<Shell>(host, options);
    } catch (const engine::WindowError& e) {
        std::cerr << "lightkeep: cannot open the window: " << e.what() << "\n";
    } catch (const engine::RenderError& e) {
        std::cerr << "lightkeep: cannot draw: " << e.what() << "\n";
    } catch (const engine::FontError& e) {
        std::cerr << "lightkeep: cannot read the UI font: " << e.what() << "\n";
    }
    return nullptr;
}

// Measured wall time between frames, clamped, unless the frame time is fixed.
class FrameClock {
  public:
    explicit FrameClock(std::optional<double> fixed) : fixed_(fixed) {}

    double Next() {
        const auto now = std::chrono::steady_clock::now();
        const double measured =
            first_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - last_).count();
        first_ = false;
        last_ = now;
        if (fixed_) return *fixed_;
        return std::clamp(measured, 0.0, kMaxFrameTime);
    }

  private:
    std::optional<double> fixed_;
    bool first_ = true;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

bool LimitReached(const Options& options, long frames, double elapsed) {
    if (options.frames) return frames >= *options.frames;
    if (options.seconds) {
        // With a fixed frame time the headless rule counts frames, so both runs stop alike.
        if (options.dt) return frames >= *FrameLimit(options, *options.dt);
        return elapsed + 1e-9 >= *options.seconds;
    }
    return false;
}

// The frame count of a well-formed step command that advances at least one frame; anything else
// is left to the control session.
std::optional<long> StepFrames(const std::string& line) {
    const nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    if (!command.is_object()) return std::nullopt;
    const auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string() || cmd->get<std::string>() != "step")
        return std::nullopt;
    const auto frames = command.find("frames");
    if (frames == command.end()) return 1;
    if (!frames->is_number_integer()) return std::nullopt;
    const long n = frames->get<long>();
    if (n < 1 || n > 1'000'000) return std::nullopt;
    return n;
}

}  // namespace

int RunWindowed(GameHost& host, const Options& options, const std::vector<TimedAction>& script) {
    std::unique_ptr<Shell> shell = OpenShell(host, options);
    if (!shell) return kExitNoWindow;
    FrameClock clock(options.dt);
    std::size_t next = 0;
    long frames = 0;
    double elapsed = 0.0;  // unscaled time of the run, across scene reloads
    while (!LimitReached(options, frames, elapsed) && shell->Pump(true)) {
        const double dt = clock.Next();
        // An action applies at the first frame whose unscaled time has reached its `t`.
        while (next < script.size() && script[next].t <= elapsed + dt + 1e-9) {
            if (auto error = host.Queue(script[next].action))
                host.scene().log().Warning("input at t=" + std::to_string(script[next].t) +
                                           " ignored: " + *error);
            ++next;
        }
        shell->Step(static_cast<float>(dt));
        elapsed += dt;
        ++frames;
        shell->Draw();
        shell->Present();
        // Minimised, swapping may not wait for the screen: do not spin.
        if (shell->paused()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (options.screenshotFile) {
        if (auto error = shell->Screenshot(*options.screenshotFile)) {
            std::cerr << "lightkeep: " << *error << "\n";
            return kExitUsage;
        }
    }
    return kExitOk;
}

int RunWindowedControl(GameHost& host, std::istream& in, std::ostream& out,
                       const Options& options) {
    std::unique_ptr<Shell> shell = OpenShell(host, options);
    if (!shell) return kExitNoWindow;
    ControlSession session(host, options.dt.value_or(1.0 / 60.0),
                           [&shell](const std::string& file) { return shell->Screenshot(file); });
    const std::string oneStep = R"({"cmd":"step","frames":1})";
    std::string line;
    while (!session.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!shell->Pump(false)) break;
        nlohmann::json answer;
        if (const auto frames = StepFrames(line)) {
            // One frame at a time, each drawn; the session answers for the last.
            for (long i = 0; i < *frames; ++i) {
                answer = session.Handle(oneStep);
                shell->Draw();
                shell->Present();
                if (i + 1 < *frames && !shell->Pump(false)) break;  // closed: answer what ran
            }
        } else {
            answer = session.Handle(line);  // everything else, refusals included, as headless
        }
        out << answer.dump() << '\n' << std::flush;
    }
    return kExitOk;
}

}  // namespace app
