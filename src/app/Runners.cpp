#include "app/Runners.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/ControlSession.h"

namespace app {

std::optional<long> FrameLimit(const Options& options, double dt) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<long>(std::ceil(*options.seconds / dt - 1e-9));
    return std::nullopt;
}

int RunHeadless(GameHost& host, const Options& options, const std::vector<TimedAction>& script) {
    const double dt = options.dt.value_or(1.0 / 60.0);
    // Without a limit a headless run plays its script and a little more, then stops.
    const double scriptEnd = script.empty() ? 0.0 : script.back().t;
    const long frames =
        FrameLimit(options, dt).value_or(static_cast<long>(std::ceil((scriptEnd + 10.0) / dt)));
    std::size_t next = 0;
    for (long frame = 0; frame < frames; ++frame) {
        // An action applies at the first frame whose unscaled time has reached its `t`.
        const double frameTime = host.scene().time().unscaledTime + dt;
        while (next < script.size() && script[next].t <= frameTime + 1e-9) {
            if (auto error = host.Queue(script[next].action))
                host.scene().log().Warning("input at t=" + std::to_string(script[next].t) +
                                           " ignored: " + *error);
            ++next;
        }
        host.Step(static_cast<float>(dt));
    }
    return kExitOk;
}

int RunControl(GameHost& host, std::istream& in, std::ostream& out, double dt) {
    ControlSession session(host, dt);
    std::string line;
    while (!session.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            // Every line is answered, so a driver waiting for one never hangs.
            out << R"({"ok":false,"error":"empty line"})" << '\n' << std::flush;
            continue;
        }
        out << session.Handle(line).dump() << '\n' << std::flush;
    }
    return kExitOk;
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
