#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/Recording.h"
#include "app/ScriptedInput.h"

namespace app {

// Frame count a run stops after, from --frames or --seconds; none means "until closed".
std::optional<long> FrameLimit(const Options& options, double dt);

// What a run plays into the game before each frame: a timed script, or a recording frame by
// frame with its own frame times.
class InputFeed {
  public:
    InputFeed(const std::vector<TimedAction>& script, const Recording* recording)
        : script_(script), recording_(recording) {}

    // Queues what is due before the host's next frame, which ends `elapsed + dt` into the run;
    // the time to step that frame with: the recording's, otherwise `dt`.
    float Before(GameHost& host, double elapsed, double dt);

  private:
    const std::vector<TimedAction>& script_;
    const Recording* recording_;
    std::size_t next_ = 0;
    std::optional<float> recordedDt_;
};

// The frames a replay runs when no limit is given: the recording's own, or its last event and
// ten seconds more.
long ReplayFrames(const Recording& recording);

// Plays the script, or the recording, against fixed frames until the limit or a quit signal;
// returns the exit code.
int RunHeadless(GameHost& host, const Options& options, const std::vector<TimedAction>& script,
                const Recording* recording = nullptr);

// The next input line; none at the end of input.
using NextLine = std::function<std::optional<std::string>()>;
NextLine LinesOf(std::istream& in);

// One JSON command per line in, one JSON answer per line out, until "quit", the end of input or
// a quit signal.
int RunControl(GameHost& host, const NextLine& next, std::ostream& out, double dt);
int RunControl(GameHost& host, std::istream& in, std::ostream& out, double dt);

// Writes the state dump to `path`; false with a message on failure.
bool WriteDump(GameHost& host, const std::string& path);

// The end of every run: the --dump-state file, then the host shut down (the game saves). Returns
// `code`, or the usage code when the dump cannot be written.
int FinishRun(GameHost& host, const Options& options, int code);

}  // namespace app
