#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptedInput.h"

namespace app {

// How a recorded run began: enough to begin it again the same way.
struct RecordingStart {
    std::uint64_t seed = 1;
    int width = 1080;
    int height = 1920;
    std::string content;                // ContentHash of the content folder it ran with
    std::optional<std::string> record;  // the stored player record, none on a first launch
};

// One thing that happened to a recorded run, before the frame numbered `frame` (frames counted
// from 0 across scene reloads).
struct FrameEvent {
    enum class Kind { Input, FrameTime, Resize, Hold };
    long frame = 0;
    Kind kind = Kind::Input;
    InputAction input;
    float dt = 0.0f;  // FrameTime: this frame's and the following frames' time
    int width = 0;    // Resize
    int height = 0;
    bool on = false;  // Hold: the window's clock hold taken or released
};

struct Recording {
    RecordingStart start;
    std::vector<FrameEvent> events;  // in frame order, file order within a frame
    std::optional<long> frames;      // how many frames the run had, when it ended cleanly
};

// A digest of every file under `dir` (relative paths and bytes, in path order): two folders
// with the same files give the same text.
std::string ContentHash(const std::filesystem::path& dir);

// The recording file cannot be written.
class RecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes a run as JSON Lines: a first line with how it began, then one line per input, frame
// time change, resize and clock hold, each with its frame, and a last line with the frame count.
// Every line is flushed, so a run that crashes still leaves what led there.
class Recorder {
  public:
    // Throws RecordError when the file cannot be written.
    Recorder(const std::filesystem::path& file, const RecordingStart& start);

    void Input(long frame, const InputAction& action);
    // Written only when it differs from the last frame's.
    void FrameTime(long frame, float dt);
    void Resize(long frame, int width, int height);
    void Hold(long frame, bool on);
    void End(long frames);

  private:
    void Line(const nlohmann::ordered_json& line);

    std::ofstream out_;
    std::optional<float> dt_;
};

// Whether a script file's first line says it is a recording.
bool IsRecordingHeader(const std::string& line);
std::variant<Recording, ScriptError> ParseRecording(std::istream& in);

}  // namespace app
