/*
 * Drives a GameHost through a run and settles its exit code. RunHeadless steps fixed frames and
 * lets InputFeed queue what is due before each, while RunControl passes text lines to a
 * ControlSession and writes back the answers. Both loops ask QuitSignalled on each turn and leave
 * normally when a signal came, so that FinishRun can still dump the state, shut the host down and
 * report a failed save.
 */
#include "app/Runners.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/ControlSession.h"
#include "app/QuitSignals.h"

namespace app {

std::optional<long> FrameLimit(const Options& options, double dt) {
    if (options.frames) return *options.frames;
    // Rounds up to whole frames: 2.6 seconds at 0.5 make 6. The small subtraction absorbs division
    // error, so a quotient of 5.0000000000001 stays 5 and does not become 6.
    if (options.seconds) return static_cast<long>(std::ceil(*options.seconds / dt - 1e-9));
    return std::nullopt;
}

namespace {

void Warn(GameHost& host, const std::string& when, const std::string& error) {
    host.scene().log().Warning("input " + when + " ignored: " + error);
}

}  // namespace

// The position in the script or recording only moves forward, so an entry is played once, and one
// the host refuses is logged and passed over. Calls must therefore follow the order of the frames.
float InputFeed::Before(GameHost& host, double elapsed, double dt) {
    if (!recording_) {
        // An action applies at the first frame whose unscaled time has reached its `t`.
        while (next_ < script_.size() && script_[next_].t <= elapsed + dt + 1e-9) {
            if (auto error = host.Queue(script_[next_].action))
                Warn(host, "at t=" + std::to_string(script_[next_].t), *error);
            ++next_;
        }
        return static_cast<float>(dt);
    }
    const long frame = host.frames();
    const auto& events = recording_->events;
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const FrameEvent& e = events[next_];
        switch (e.kind) {
            case FrameEvent::Kind::Input:
                if (auto error = host.Queue(e.input))
                    Warn(host, "of frame " + std::to_string(e.frame), *error);
                break;
            case FrameEvent::Kind::FrameTime:
                // Holds for the following frames as well, until the next recorded change; before
                // the first one the caller's dt is used.
                recordedDt_ = e.dt;
                break;
            case FrameEvent::Kind::Resize:
                host.Resize(e.width, e.height);
                break;
            case FrameEvent::Kind::Hold:
                host.HoldClock(e.on);
                break;
        }
    }
    return recordedDt_.value_or(static_cast<float>(dt));
}

long ReplayFrames(const Recording& recording) {
    if (recording.frames) return *recording.frames;
    const long last = recording.events.empty() ? 0 : recording.events.back().frame;
    // Without an "end" line, a last event at frame 300 gives 900 frames, and a recording without
    // events gives 600.
    return last + 600;
}

int RunHeadless(GameHost& host, const Options& options, const std::vector<TimedAction>& script,
                const Recording* recording) {
    const double dt = options.dt.value_or(1.0 / 60.0);
    // Without a limit a headless run plays its script and a little more, then stops.
    const double scriptEnd = script.empty() ? 0.0 : script.back().t;
    // A script whose last action is at 5 seconds, stepped at 0.5, runs (5 + 10) / 0.5 = 30 frames.
    // This relies on the script being sorted by time. A limit from the options overrides this
    // count, even a recording's own.
    const long natural = recording ? ReplayFrames(*recording)
                                   : static_cast<long>(std::ceil((scriptEnd + 10.0) / dt));
    const long frames = FrameLimit(options, dt).value_or(natural);
    InputFeed feed(script, recording);
    for (long frame = 0; frame < frames && QuitSignalled() == 0; ++frame)
        host.Step(feed.Before(host, host.scene().time().unscaledTime, dt));
    return kExitOk;
}

NextLine LinesOf(std::istream& in) {
    // The stream is held by reference and must outlive the returned function.
    return [&in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        return line;
    };
}

int RunControl(GameHost& host, const NextLine& next, std::ostream& out, double dt) {
    ControlSession session(host, dt);
    while (!session.quitRequested() && QuitSignalled() == 0) {
        const std::optional<std::string> line = next();
        if (!line) break;
        if (line->find_first_not_of(" \t\r") == std::string::npos) {
            // Every line is answered, so a driver waiting for one never hangs.
            out << R"({"ok":false,"error":"empty line"})" << '\n' << std::flush;
            continue;
        }
        // Written before the loop looks at quitRequested again, so the command that quits gets its
        // answer too.
        out << session.Handle(*line).dump() << '\n' << std::flush;
    }
    return kExitOk;
}

int RunControl(GameHost& host, std::istream& in, std::ostream& out, double dt) {
    return RunControl(host, LinesOf(in), out, dt);
}

bool WriteDump(GameHost& host, const std::string& path) {
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        std::cerr << "[error] cannot write the state dump to " << path << "\n";
        return false;
    }
    file << host.Dump().dump(2) << '\n';
    return static_cast<bool>(file);
}

// The dump comes first because it needs the host still running, and savesWritten is asked only
// after Shutdown, which does the saving. A failed save changes the code only if it was still
// kExitOk; otherwise the earlier code stays and just the message is printed.
int FinishRun(GameHost& host, const Options& options, int code) {
    if (options.dumpFile && !WriteDump(host, *options.dumpFile)) code = kExitUsage;
    host.Shutdown();
    if (!host.savesWritten()) {
        std::cerr << "lightkeep: save store unusable: the last progress could not be saved\n";
        if (code == kExitOk) code = kExitSaveStore;
    }
    return code;
}

}  // namespace app
