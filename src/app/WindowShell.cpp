#include "app/WindowShell.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/ControlSession.h"
#include "app/QuitSignals.h"
#include "app/Runners.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Font.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"

namespace app {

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

// The window and the GL renderer, made in that order (the renderer needs the window's
// context) and torn down the other way round, and the game they show once it is attached.
class Shell {
  public:
    explicit Shell(const Options& options)
        : window_(engine::WindowOptions{
              .size = {options.width.value_or(540), options.height.value_or(960)}}) {
        renderer_.warmUp();
    }

    // The game and its scene description, which may already hold the game's first frame.
    void Attach(GameHost& host, std::unique_ptr<engine::SceneRenderer> sceneRenderer) {
        host_ = &host;
        sceneRenderer_ = std::move(sceneRenderer);
        const glm::ivec2 drawable = window_.drawableSize();
        if (drawable.x != host_->settings().width || drawable.y != host_->settings().height)
            host_->Resize(drawable.x, drawable.y);
    }

    // Window events of one frame; false once the window is closed. Input goes to the game unless
    // `forwardInput` is off (remote control drives the game alone).
    bool Pump(bool forwardInput) {
        const engine::WindowEvents events = window_.pollEvents();
        if (events.quitRequested) return false;  // quitting saves
        // A phone may end a game in the background without a word: save while we still can.
        if (events.enteringBackground || events.focusLost || events.minimized) host_->Save();
        if (events.resized) host_->Resize(events.drawableSize.x, events.drawableSize.y);
        if (!forwardInput) return true;
        for (const engine::PointerEvent& e : events.pointer)
            if (auto action = pointer_.Translate(e)) host_->Queue(*action);
        for (const std::string& key : events.keysDown) {
            if (key == "F11") continue;  // the window's own: fullscreen
            InputAction action;
            action.kind = InputAction::Kind::Key;
            action.key = key;
            host_->Queue(action);
        }
        return true;
    }

    void Step(float dt) {
        host_->HoldClock(window_.paused());
        host_->Step(dt);
    }
    bool paused() const { return window_.paused(); }

    void Draw() {
        sceneRenderer_->Build(host_->scene(), frame_);
        Render();
    }
    // The frame described elsewhere (the first, while the window opened), unless the window's
    // size has changed it since.
    void Draw(engine::RenderFrame&& built) {
        frame_ = std::move(built);
        if (frame_.viewport != window_.drawableSize())
            sceneRenderer_->Build(host_->scene(), frame_);
        Render();
    }
    void Present() { window_.swap(); }
    void WaitUntilDrawn() { window_.finish(); }
    // Describes the current frame, shows the one handed to the driver before it and hands this
    // one over. A driver drawing on threads of its own (a GPU, Mesa's software threads) draws a
    // frame while the game steps and describes the next, instead of after.
    void DrawAndShowLast() {
        sceneRenderer_->Build(host_->scene(), frame_);
        if (handedOver_) window_.swap();
        Render();
        renderer_.flush();
        handedOver_ = true;
    }
    // Shows the frame handed over last, when there is one not shown yet.
    void ShowLast() {
        if (handedOver_) window_.swap();
        handedOver_ = false;
    }

    // As the system does when it sends the app away: the event goes through SDL's queue and is
    // handled at once.
    void SendToBackground() {
        SDL_Event event{};
        event.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&event);
        Pump(false);
    }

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
    void Render() { renderer_.render(frame_, sceneRenderer_->assets(), sceneRenderer_->globals()); }

    engine::Window window_;
    engine::Renderer renderer_;
    GameHost* host_ = nullptr;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
    engine::RenderFrame frame_;
    PrimaryPointer pointer_;
    bool handedOver_ = false;  // a frame is drawing that is not shown yet
};

void ReportStartFailure(const char* what, const std::exception& e) {
    std::cerr << "lightkeep: " << what << ": " << e.what() << "\n";
}

std::unique_ptr<Shell> OpenShell(const Options& options) {
    // Mesa's software GL does its vertex work on a thread of its own only when asked, as a GPU
    // driver would; the user's own setting wins.
    setenv("mesa_glthread", "true", 0);
    try {
        return std::make_unique<Shell>(options);
    } catch (const engine::WindowError& e) {
        ReportStartFailure("cannot open the window", e);
    } catch (const engine::RenderError& e) {
        ReportStartFailure("cannot draw", e);
    }
    return nullptr;
}

std::unique_ptr<engine::SceneRenderer> MakeSceneRenderer() {
    try {
        return std::make_unique<engine::SceneRenderer>();
    } catch (const engine::FontError& e) {
        ReportStartFailure("cannot read the UI font", e);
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

// The game with its first frame stepped and described, made while the window opens.
struct FirstFrame {
    std::unique_ptr<GameHost> host;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer;  // none: the font is unreadable
    engine::RenderFrame frame;
};

// `firstDt` none: the run is to have no frames at all (--frames 0), only the game made.
FirstFrame LoadFirstFrame(const HostFactory& makeHost, InputFeed& feed,
                          std::optional<double> firstDt) {
    FirstFrame first;
    first.host = makeHost();
    first.sceneRenderer = MakeSceneRenderer();
    if (!first.sceneRenderer || !firstDt) return first;
    first.host->Step(feed.Before(*first.host, 0.0, *firstDt));
    first.host->PrepareAhead();
    first.sceneRenderer->Build(first.host->scene(), first.frame);
    return first;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

WindowedRun RunWindowed(const HostFactory& makeHost, const Options& options,
                        const std::vector<TimedAction>& script, const Recording* recording) {
    const auto launched = std::chrono::steady_clock::now();
    FrameClock clock(options.dt);
    InputFeed feed(script, recording);
    const double firstDt = clock.Next();
    const bool anyFrame = !LimitReached(options, 0, 0.0);
    // The window and GL start on this thread while the game loads and takes its first step on
    // another: the two slow halves of a launch, neither needing the other. The game touches no
    // window or GL state, and nothing else touches the game until it is handed over.
    std::future<FirstFrame> loading =
        std::async(std::launch::async, LoadFirstFrame, std::cref(makeHost), std::ref(feed),
                   anyFrame ? std::optional<double>(firstDt) : std::nullopt);
    std::unique_ptr<Shell> shell = OpenShell(options);
    FirstFrame first = loading.get();  // rethrows what stopped the load
    if (!shell || !first.sceneRenderer) return {kExitNoWindow, std::move(first.host)};
    GameHost& host = *first.host;
    shell->Attach(host, std::move(first.sceneRenderer));
    long frames = 0;
    double elapsed = 0.0;  // unscaled time of the run, across scene reloads
    if (anyFrame) {
        shell->Draw(std::move(first.frame));
        shell->Present();
        shell->WaitUntilDrawn();  // what the launch's figure counts to
        host.scene().log().Info("first frame drawn " +
                                std::to_string(std::lround(MillisecondsSince(launched))) +
                                " ms after launch");
        frames = 1;
        elapsed = firstDt;
    }
    while (!LimitReached(options, frames, elapsed) && QuitSignalled() == 0 && shell->Pump(true)) {
        const auto frameStart = std::chrono::steady_clock::now();
        const float dt = feed.Before(host, elapsed, clock.Next());
        shell->Step(dt);
        elapsed += dt;
        ++frames;
        shell->DrawAndShowLast();
        // The second frame is where a slow start shows (the level's navmesh arrives);
        // the sixtieth stands for the frames after.
        if (frames == 2 || frames == 60) {
            char line[64];
            std::snprintf(line, sizeof line, "frame %ld took %.2f ms", frames,
                          MillisecondsSince(frameStart));
            host.scene().log().Info(line);
        }
        // Minimised, swapping may not wait for the screen: do not spin.
        if (shell->paused()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    shell->ShowLast();
    int code = kExitOk;
    if (options.screenshotFile) {
        if (auto error = shell->Screenshot(*options.screenshotFile)) {
            std::cerr << "lightkeep: " << *error << "\n";
            code = kExitUsage;
        }
    }
    return {code, std::move(first.host)};
}

int RunWindowedControl(GameHost& host, const NextLine& next, std::ostream& out,
                       const Options& options) {
    std::unique_ptr<Shell> shell = OpenShell(options);
    std::unique_ptr<engine::SceneRenderer> sceneRenderer = MakeSceneRenderer();
    if (!shell || !sceneRenderer) return kExitNoWindow;
    shell->Attach(host, std::move(sceneRenderer));
    ControlSession session(
        host, options.dt.value_or(1.0 / 60.0),
        [&shell](const std::string& file) { return shell->Screenshot(file); },
        [&shell] { shell->SendToBackground(); });
    const std::string oneStep = R"({"cmd":"step","frames":1})";
    while (!session.quitRequested() && QuitSignalled() == 0) {
        const std::optional<std::string> incoming = next();
        if (!incoming) break;
        const std::string& line = *incoming;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            // Every line is answered, so a driver waiting for one never hangs.
            out << R"({"ok":false,"error":"empty line"})" << '\n' << std::flush;
            continue;
        }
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

int RunWindowedControl(GameHost& host, std::istream& in, std::ostream& out,
                       const Options& options) {
    return RunWindowedControl(host, LinesOf(in), out, options);
}

}  // namespace app
