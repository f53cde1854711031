/*
 * Tests the recording format and the content hash directly, without starting the game. A Recorder
 * writes a short session to a file and ParseRecording must return the same start values, events
 * and frame count. Malformed texts must come back as a ScriptError carrying the right line number.
 * ContentHash is compared between two copies of a small folder as one of them is changed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Recording.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

// The process id keeps test processes running side by side out of each other's folders, and
// remove_all clears what an earlier run with the same id left.
fs::path Fresh(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("lk-recording-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Recording, ReadsBackWhatTheRecorderWroteToTheLastBit) {
    const fs::path dir = Fresh("roundtrip");
    const RecordingStart start{7, 270, 480, "00ff", std::string("c2F2ZWQ=")};
    InputAction down;
    down.x = 101.37f;
    down.y = 0.1f;
    InputAction click;
    click.kind = InputAction::Kind::Click;
    click.ui = "MarketCanvas/MarketButton";
    {
        // The inner block destroys the recorder before the file is opened for reading.
        Recorder recorder(dir / "rec.jsonl", start);
        recorder.FrameTime(0, 1.0f / 60.0f);
        recorder.FrameTime(1, 1.0f / 60.0f);  // unchanged: not written
        recorder.Input(1, down);
        recorder.Resize(2, 300, 500);
        recorder.Hold(2, true);
        recorder.FrameTime(3, 0.0171234f);
        recorder.Input(3, click);
        recorder.End(9);
    }
    std::ifstream in(dir / "rec.jsonl");
    auto parsed = ParseRecording(in);
    // The message's std::get would throw on a good recording, but the streamed part is evaluated
    // only when the assertion fails.
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<ScriptError>(parsed).message;
    const Recording& r = std::get<Recording>(parsed);
    EXPECT_EQ(r.start.seed, 7u);
    EXPECT_EQ(r.start.width, 270);
    EXPECT_EQ(r.start.height, 480);
    EXPECT_EQ(r.start.content, "00ff");
    EXPECT_EQ(r.start.record, "c2F2ZWQ=");
    EXPECT_EQ(r.frames, 9);
    using K = FrameEvent::Kind;
    // Seven calls come before End, and the repeated frame time is dropped, which leaves six. End
    // adds no event; its 9 comes back as r.frames.
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[0].kind, K::FrameTime);
    // Exact equality on purpose: 1/60 has no exact binary form, so the written text must carry
    // enough digits to restore the same float. A replay fed a rounded time could drift from the
    // play.
    EXPECT_EQ(r.events[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(r.events[1].kind, K::Input);
    EXPECT_EQ(r.events[1].frame, 1);
    EXPECT_EQ(r.events[1].input.x, 101.37f);
    EXPECT_EQ(r.events[1].input.y, 0.1f);
    EXPECT_EQ(r.events[2].kind, K::Resize);
    EXPECT_EQ(r.events[2].width, 300);
    EXPECT_EQ(r.events[3].kind, K::Hold);
    EXPECT_TRUE(r.events[3].on);
    EXPECT_EQ(r.events[4].dt, 0.0171234f);
    EXPECT_EQ(r.events[5].input.ui, "MarketCanvas/MarketButton");
    fs::remove_all(dir);
}

TEST(Recording, NamesTheLineThatIsNotOne) {
    const std::string header =
        R"({"type":"recording","version":1,"seed":1,"size":[10,10],"content":"x","record":null})"
        "\n";
    // Each text is paired with the line the error must name. Lines count from 1, and 0 stands for
    // an input with no line at all. Blank lines count too: header, empty line, then a zero dt
    // gives 3. Frames may not run backwards, so a frame 2 after a frame 3 is refused at the later
    // line.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {R"({"type":"recording","version":2,"seed":1,"size":[10,10],"content":"x","record":null})",
         1},
        {R"({"type":"recording","version":1,"size":[10,10],"content":"x","record":null})", 1},
        {header + R"({"type":"down","x":1,"y":1})", 2},
        {header + R"({"frame":3,"type":"down","x":1,"y":1})"
                  "\n"
                  R"({"frame":2,"type":"up","x":1,"y":1})",
         3},
        {header + "\n" + R"({"frame":0,"type":"dt","dt":0})", 3},
        {header + R"({"frame":0,"type":"hold"})", 2},
        {header + R"({"frame":0,"type":"resize","w":0,"h":5})", 2},
        {header + R"({"frame":4,"type":"end"})"
                  "\n"
                  R"({"frame":4,"type":"key","key":"Q"})",
         3},
    };
    for (const auto& [text, line] : cases) {
        std::istringstream in(text);
        auto parsed = ParseRecording(in);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << text;
        EXPECT_EQ(std::get<ScriptError>(parsed).line, line) << text;
    }
}

TEST(ContentHash, ChangesWithAnyByteOrNameAndOnlyThen) {
    const fs::path dir = Fresh("hash");
    fs::create_directories(dir / "a" / "Levels");
    std::ofstream(dir / "a" / "Levels" / "Level 1.json") << "{}";
    std::ofstream(dir / "a" / "Config.json") << "{\"x\":1}";
    fs::copy(dir / "a", dir / "b", fs::copy_options::recursive);
    const std::string hash = ContentHash(dir / "a");
    // The copy lies under another root folder, so the root's own path must not enter the hash.
    EXPECT_EQ(ContentHash(dir / "b"), hash);
    // The new text is as long as the old one, so a hash of names and sizes alone would miss the
    // change.
    std::ofstream(dir / "b" / "Config.json") << "{\"x\":2}";
    EXPECT_NE(ContentHash(dir / "b"), hash);
    // Puts the first content back, so that the rename is the only difference left for the last
    // check.
    std::ofstream(dir / "b" / "Config.json") << "{\"x\":1}";
    fs::rename(dir / "b" / "Levels" / "Level 1.json", dir / "b" / "Levels" / "Level 2.json");
    EXPECT_NE(ContentHash(dir / "b"), hash);
    fs::remove_all(dir);
}
