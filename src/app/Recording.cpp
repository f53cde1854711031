/*
 * Writes a run as JSON Lines, reads such a file back, and digests a content folder so that runs
 * can be matched to it. Recorder puts the header out in its constructor and one line per later
 * call. ParseRecording gives the first non-blank line to ParseHeader and the following ones to
 * ParseEvent, so the keys written and the keys read here must change together. Both helpers return
 * an error text, or none on success, and ParseRecording adds the line number.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace app {

namespace {

constexpr const char* kHeaderType = "recording";
constexpr int kVersion = 1;

// 64-bit FNV-1a: cheap, stable, and enough to tell one content folder from another.
class Digest {
  public:
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= static_cast<unsigned char>(data[i]);
            hash_ *= 0x100000001b3ull;
        }
    }
    // The closing zero byte keeps neighbours apart: "ab" then "c" feeds other bytes than "a" then
    // "bc".
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its end
    std::string Text() const {
        char out[17];
        // Sixteen hex digits, padded with leading zeros, and the closing zero fill the 17 chars
        // exactly.
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

nlohmann::ordered_json InputLine(long frame, const InputAction& action) {
    nlohmann::ordered_json line = {{"frame", frame}};
    switch (action.kind) {
        case InputAction::Kind::Down:
            line["type"] = "down";
            break;
        case InputAction::Kind::Move:
            line["type"] = "move";
            break;
        case InputAction::Kind::Up:
            line["type"] = "up";
            break;
        // Keys and clicks have no position, so they return before x and y are added below.
        case InputAction::Kind::Key:
            line["type"] = "key";
            line["key"] = action.key;
            return line;
        case InputAction::Kind::Click:
            line["type"] = "click";
            line["ui"] = action.ui;
            return line;
    }
    line["x"] = action.x;
    line["y"] = action.y;
    return line;
}

std::optional<std::string> ParseHeader(const nlohmann::json& header, RecordingStart& start) {
    if (!header.is_object() || header.value("type", "") != kHeaderType)
        return "the first line is not a recording's start";
    if (header.value("version", 0) != kVersion)
        return "a recording of version " + std::to_string(kVersion) + " was expected";
    const auto seed = header.find("seed");
    const auto size = header.find("size");
    const auto content = header.find("content");
    const auto record = header.find("record");
    // The JSON parser marks whole numbers from 0 up as unsigned, so a negative, fractional or
    // quoted seed is refused here.
    if (seed == header.end() || !seed->is_number_unsigned()) return "needs a \"seed\"";
    if (size == header.end() || !size->is_array() || size->size() != 2 ||
        !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer())
        return "needs a \"size\" [width, height]";
    if (content == header.end() || !content->is_string()) return "needs a \"content\" hash";
    if (record == header.end() || !(record->is_string() || record->is_null()))
        return "needs a \"record\", text or null";
    start.seed = seed->get<std::uint64_t>();
    start.width = (*size)[0].get<int>();
    start.height = (*size)[1].get<int>();
    if (start.width < 1 || start.height < 1) return "needs a \"size\" of whole pixels";
    start.content = content->get<std::string>();
    if (record->is_string()) start.record = record->get<std::string>();
    return std::nullopt;
}

// One line after the start; false with the reason when it is not one a recorder writes.
std::optional<std::string> ParseEvent(const nlohmann::json& line, Recording& recording) {
    if (!line.is_object()) return "expected a JSON object";
    const auto frame = line.find("frame");
    if (frame == line.end() || !frame->is_number_integer() || frame->get<long>() < 0)
        return "needs a whole \"frame\" >= 0";
    FrameEvent event;
    event.frame = frame->get<long>();
    // Equal frames pass, since several things can happen before one frame: 5, 5, 7 is fine, a 6
    // after that is not. The "end" line goes through this check too. InputFeed depends on the
    // order, as it only walks forward.
    if (!recording.events.empty() && event.frame < recording.events.back().frame)
        return "frames go back in time";
    const std::string type = line.value("type", "");
    // The end is kept as the frame count, not as an event; once it is set, ParseRecording refuses
    // further non-blank lines.
    if (type == "end") {
        recording.frames = event.frame;
        return std::nullopt;
    }
    if (type == "dt") {
        const auto dt = line.find("dt");
        if (dt == line.end() || !dt->is_number() || dt->get<double>() <= 0 || dt->get<double>() > 1)
            return "\"dt\" needs a frame time in (0, 1]";
        event.kind = FrameEvent::Kind::FrameTime;
        event.dt = dt->get<float>();
    } else if (type == "resize") {
        const auto w = line.find("w");
        const auto h = line.find("h");
        if (w == line.end() || h == line.end() || !w->is_number_integer() ||
            !h->is_number_integer() || w->get<int>() < 1 || h->get<int>() < 1)
            return "\"resize\" needs whole \"w\" and \"h\"";
        event.kind = FrameEvent::Kind::Resize;
        event.width = w->get<int>();
        event.height = h->get<int>();
    } else if (type == "hold") {
        const auto on = line.find("on");
        if (on == line.end() || !on->is_boolean()) return "\"hold\" needs \"on\", true or false";
        event.kind = FrameEvent::Kind::Hold;
        event.on = on->get<bool>();
    } else {
        // Every other type is taken for an input, so an unknown one gets its error from
        // ParseInputAction. The event's kind is already Input by default.
        auto parsed = ParseInputAction(line, "type");
        if (auto* error = std::get_if<std::string>(&parsed)) return *error;
        event.input = std::get<InputAction>(parsed);
    }
    recording.events.push_back(event);
    return std::nullopt;
}

}  // namespace

std::string ContentHash(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order; without the sort the same files could give different
    // digests.
    std::sort(files.begin(), files.end());
    Digest digest;
    for (const fs::path& file : files) {
        // Relative and with forward slashes, so the place where the folder lies does not change
        // the digest.
        digest.Add(file.lexically_relative(dir).generic_string());
        std::ifstream in(file, std::ios::binary);
        char chunk[8192];
        // The last read of a file usually comes up short and fails, yet leaves bytes in the chunk;
        // gcount keeps them. A file of 10000 bytes is added as 8192 and then 1808, and the next
        // read gets 0 and ends the loop.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            digest.Add(chunk, static_cast<std::size_t>(in.gcount()));
    }
    return digest.Text();
}

Recorder::Recorder(const std::filesystem::path& file, const RecordingStart& start)
    : out_(file, std::ios::trunc) {
    if (!out_) throw RecordError("cannot write the recording to " + file.string());
    // A run without a stored record writes null instead of dropping the key, because ParseHeader
    // refuses a header that lacks "record".
    Line({{"type", kHeaderType},
          {"version", kVersion},
          {"seed", start.seed},
          {"size", {start.width, start.height}},
          {"content", start.content},
          {"record",
           start.record ? nlohmann::ordered_json(*start.record) : nlohmann::ordered_json()}});
}

void Recorder::Line(const nlohmann::ordered_json& line) {
    out_ << line.dump() << '\n' << std::flush;
}

void Recorder::Input(long frame, const InputAction& action) {
    Line(InputLine(frame, action));
}

void Recorder::FrameTime(long frame, float dt) {
    // Nothing is remembered before the first call, so that one is written whatever its value.
    // Times of 0.25, 0.25 and 0.5 for frames 0, 1 and 2 give lines for frames 0 and 2; InputFeed
    // carries the 0.25 over frame 1.
    if (dt_ && *dt_ == dt) return;
    dt_ = dt;
    Line({{"frame", frame}, {"type", "dt"}, {"dt", dt}});
}

void Recorder::Resize(long frame, int width, int height) {
    Line({{"frame", frame}, {"type", "resize"}, {"w", width}, {"h", height}});
}

void Recorder::Hold(long frame, bool on) {
    Line({{"frame", frame}, {"type", "hold"}, {"on", on}});
}

void Recorder::End(long frames) {
    Line({{"frame", frames}, {"type", "end"}});
}

bool IsRecordingHeader(const std::string& line) {
    // With exceptions off, text that is not JSON parses to a discarded value, which is no object
    // and so gives false.
    const nlohmann::json header = nlohmann::json::parse(line, nullptr, false);
    return header.is_object() && header.value("type", "") == kHeaderType;
}

std::variant<Recording, ScriptError> ParseRecording(std::istream& in) {
    Recording recording;
    std::string text;
    int number = 0;
    bool started = false;
    while (std::getline(in, text)) {
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded()) return ScriptError{number, "not valid JSON"};
        if (recording.frames) return ScriptError{number, "the recording has already ended"};
        const auto error =
            started ? ParseEvent(line, recording) : ParseHeader(line, recording.start);
        if (error) return ScriptError{number, *error};
        started = true;
    }
    // Also reached when the file holds only blank lines; the number is then that of the last one,
    // or 0 for a file without lines. A missing "end" line is no error: frames just stays empty.
    if (!started) return ScriptError{number, "the recording is empty"};
    return recording;
}

}  // namespace app
