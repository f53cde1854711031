// A play recorded in a window replays headless to the same state, and a save reads as JSON
// without being touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "support/ContentCopy.h"
#include "support/ControlledGame.h"
#include "support/ControlledPlayer.h"
#include "support/GameBinary.h"

using namespace testing_support;
using nlohmann::json;
using testing_support::ControlledGame;
using PlayDriver = testing_support::ControlledPlayer;

namespace fs = std::filesystem;

namespace {

const std::string kMarketButton = "MarketCanvas/MarketButton";
const std::string kSellAll = "MarketCanvas/MarketWindow/SellAllRow/SellAllButton";

// Every place where the two values differ, as JSON pointers; the top-level keys in `aside` are
// left out.
void Differences(const json& a, const json& b, const std::string& at,
                 std::vector<std::string>& out) {
    if (a.type() != b.type() || a.size() != b.size()) {
        out.push_back(at);
    } else if (a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key))
                out.push_back(at + "/" + key);
            else
                Differences(value, b[key], at + "/" + key, out);
        }
    } else if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            Differences(a[i], b[i], at + "/" + std::to_string(i), out);
    } else if (a != b) {
        out.push_back(at);
    }
}

std::vector<std::string> StateDifferences(json a, json b) {
    for (json* dump : {&a, &b}) {
        dump->erase("frame");
        dump->erase("time");
    }
    std::vector<std::string> out;
    Differences(a, b, "", out);
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts)
        out += p + " ";
    return out;
}

// The saved game as --print-save shows it, and its exit code.
struct Printed {
    int exitCode = -1;
    json report;
};

Printed PrintSave(const fs::path& dir) {
    const RunResult run = RunGame("--print-save " + dir.string());
    return {run.exitCode, json::parse(run.out, nullptr, false)};
}

// The record with every shared-record reference replaced by the record it points at, and the
// ids left out: the record as the state dump shows it.
json Resolved(const json& record) {
    std::map<int, json> byId;
    const auto collect = [&byId](const json& value, const auto& self) -> void {
        if (value.is_object() && value.contains("$id")) byId[value["$id"]] = value;
        if (value.is_structured())
            for (const auto& child : value)
                self(child, self);
    };
    collect(record, collect);
    const auto resolve = [&byId](const json& value, const auto& self) -> json {
        if (value.is_object() && value.size() == 1 && value.contains("$ref"))
            return self(byId.at(value["$ref"]), self);
        if (!value.is_structured()) return value;
        json out = value;
        if (out.is_object()) out.erase("$id");
        for (auto& child : out)
            child = self(child, self);
        return out;
    };
    return resolve(record, resolve);
}

// Building levels by BuildID, from the saved record.
std::map<int, int> SavedLevels(const json& record) {
    std::map<int, int> out;
    for (const auto& holder : record["BuildingUpgradsHolders"])
        out[holder["BuildID"]] = holder["BuildingUpgradeLevelSave"]["Level"];
    return out;
}

// ... and from the state dump.
std::map<int, int> ShownLevels(const json& dump) {
    std::map<int, int> out;
    for (const auto& building : dump["Buildings"])
        out[building["BuildID"]] = building["Level"];
    return out;
}

json BuildingNamed(const json& dump, const std::string& name) {
    for (const auto& building : dump["Buildings"])
        if (building["name"] == name) return building;
    return nullptr;
}

int Delivered(const json& building) {
    int sum = 0;
    for (const auto& price : building["Price"])
        sum += price["Current"].get<int>();
    return sum;
}

}  // namespace

TEST(Replay, AWindowedPlayReplaysHeadlessToTheSameStateAndItsSaveReadsBack) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = FreshDir("replay");
    const fs::path play = dir / "play", replay = dir / "replay", other = dir / "other";
    for (const auto& d : {play, replay, other})
        fs::create_directories(d);
    const fs::path recording = dir / "play.jsonl";
    // A returning player's game: the market is open from the start, not from the tutorial's
    // sixth step.
    const std::string content = testing_support::ContentWithout(dir, {"Systems/Tutorial"});
    // A coarse frame time keeps the play short in frames, and so quick to draw.
    ControlledGame game(LK_GAME_BINARY,
                        {"--control", "--size", "270x480", "--dt", "0.05", "--seed", "1",
                         "--content", content, "--save-dir", play.string(), "--record",
                         recording.string(), "--dump-state", (dir / "play.json").string()},
                        dir / "stderr.txt");
    if (!game.Send({{"cmd", "step"}}).value("ok", false)) {
        if (game.Finish() == 1) GTEST_SKIP() << "no offscreen window here";
        FAIL() << game.ErrorLog();
    }
    // A quarter of the headless screen: the finger's pad and reach scale with it.
    PlayDriver player(game, 135.0f, 175.0f, 40.0f);

    // Chop and sell at the market, chop again and carry the wood into the unbuilt shop; the play
    // ends while the pieces are on their way, whose flights the seed times.
    player.Mine("Wood");
    player.Click(kMarketButton);
    json d = player.Click(kSellAll);
    player.Click(kMarketButton);
    ASSERT_GT(PlayDriver::Money(d), 0) << "the sale brought nothing";
    player.Mine("Wood");
    d = player.Dump();
    const json shop = BuildingNamed(d, "Shop Main");
    ASSERT_TRUE(shop.is_object());
    d = player.WalkTo(shop["position"][0], shop["position"][2], 0.5f);
    for (int i = 0; i < 100 && Delivered(BuildingNamed(d, "Shop Main")) == 0; ++i) {
        player.Step(1);
        d = player.Dump();
    }
    ASSERT_GT(Delivered(BuildingNamed(d, "Shop Main")), 0) << "the delivery never began";
    ASSERT_EQ(game.Finish(), 0) << game.ErrorLog();
    const json played = ReadJson(dir / "play.json");

    const auto replayed = [&](const fs::path& saveDir, const std::string& extra) {
        const RunResult run = RunGame("--headless --input " + recording.string() + " --content " +
                                      content + " --save-dir " + saveDir.string() +
                                      " --dump-state " + (saveDir / "dump.json").string() + extra);
        EXPECT_EQ(run.exitCode, 0);
        return ReadJson(saveDir / "dump.json");
    };
    const json same = replayed(replay, "");
    EXPECT_EQ(same["frame"], played["frame"]);
    const auto differences = StateDifferences(played, same);
    EXPECT_TRUE(differences.empty()) << Joined(differences);
    // The same inputs under another seed play out otherwise, so the comparison can tell.
    EXPECT_FALSE(StateDifferences(played, replayed(other, " --seed 2")).empty());

    // The save the play left reads back with what the player had at the end.
    const Printed printed = PrintSave(play);
    ASSERT_EQ(printed.exitCode, 0);
    const json record = Resolved(printed.report["record"]);
    for (const char* holding : {"Wood", "Stone", "Money"})
        EXPECT_EQ(record[holding]["Value"], played["PlayerData"][holding]["Value"]) << holding;
    EXPECT_EQ(SavedLevels(record), ShownLevels(played));
    EXPECT_EQ(record["QuestSave"], played["PlayerData"]["QuestSave"]);
    EXPECT_EQ(printed.report["keptAside"], json::array());
}

// A replay with other content says so once and still plays.
TEST(Replay, OtherContentIsReportedOnceAndPlaysOn) {
    const auto dir = FreshDir("replay-content");
    std::ofstream(dir / "commands") << R"({"cmd":"step","frames":5})"
                                       "\n"
                                       R"({"cmd":"down","x":540,"y":700})"
                                       "\n"
                                       R"({"cmd":"step","frames":2})"
                                       "\n"
                                       R"({"cmd":"move","x":540,"y":900})"
                                       "\n"
                                       R"({"cmd":"step","frames":30})"
                                       "\n"
                                       R"({"cmd":"quit"})"
                                       "\n";
    fs::create_directories(dir / "play");
    ASSERT_EQ(std::system((std::string(LK_GAME_BINARY) + " --headless --control --save-dir " +
                           (dir / "play").string() + " --record " + (dir / "rec.jsonl").string() +
                           " --dump-state " + (dir / "played.json").string() + " < " +
                           (dir / "commands").string() + " > /dev/null 2>&1")
                              .c_str()),
              0);
    fs::copy(LK_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "NOTES.txt") << "not read by the game\n";
    fs::create_directories(dir / "replay");
    ControlledGame replay(LK_GAME_BINARY,
                          {"--headless", "--input", (dir / "rec.jsonl").string(), "--content",
                           (dir / "content").string(), "--save-dir", (dir / "replay").string(),
                           "--dump-state", (dir / "replayed.json").string()},
                          dir / "stderr.txt");
    EXPECT_EQ(replay.Finish(), 0);
    const std::string log = replay.ErrorLog();
    const auto first = log.find("other content");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("other content", first + 1), std::string::npos) << "said once";
    EXPECT_TRUE(
        StateDifferences(ReadJson(dir / "played.json"), ReadJson(dir / "replayed.json")).empty());
}

TEST(PrintSave, AFreshSaveShowsTheStartAndIsLeftAsItWas) {
    const auto dir = FreshDir("print-fresh");
    ASSERT_EQ(RunGame("--headless --frames 2 --save-dir " + dir.string() + " --dump-state " +
                      (dir / "dump.json").string())
                  .exitCode,
              0);
    const json dump = ReadJson(dir / "dump.json");
    std::ifstream file(dir / "prefs.sqlite3", std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(file)), {});

    const Printed printed = PrintSave(dir);
    ASSERT_EQ(printed.exitCode, 0);
    const json record = Resolved(printed.report["record"]);
    for (const char* holding : {"Wood", "Stone", "Money"})
        EXPECT_EQ(record[holding]["Value"], 0) << holding;
    EXPECT_EQ(SavedLevels(record), ShownLevels(dump));
    EXPECT_EQ(SavedLevels(record).size(), dump["Buildings"].size());
    EXPECT_EQ(record["QuestSave"], dump["PlayerData"]["QuestSave"]);
    EXPECT_EQ(printed.report["keptAside"], json::array());
    // Shared records appear as stored: an id on the first sight, a reference after.
    EXPECT_TRUE(printed.report["record"]["Wood"].contains("$id"));
    EXPECT_EQ(printed.report["record"]["Reousrces"]["Wood"]["$ref"],
              printed.report["record"]["Wood"]["$id"]);

    std::ifstream again(dir / "prefs.sqlite3", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"analytics-outbox.jsonl", "dump.json", "prefs.sqlite3"}))
        << "no journal or other file left beside";
}

TEST(PrintSave, ListsKeptAsideRecordsWithTheirSizes) {
    const auto dir = FreshDir("print-corrupt");
    const std::string garbage = "this was never a saved game";
    engine::PrefsStore::Open(dir).SetString("saveKey", garbage);
    // Unread yet: the record cannot be decoded, and the report says why.
    const Printed unread = PrintSave(dir);
    ASSERT_EQ(unread.exitCode, 0);
    EXPECT_TRUE(unread.report["record"].is_null());
    EXPECT_TRUE(unread.report["recordError"].is_string());

    // The game keeps it aside and starts a new record.
    ASSERT_EQ(RunGame("--headless --frames 2 --save-dir " + dir.string()).exitCode, 0);
    const Printed printed = PrintSave(dir);
    ASSERT_EQ(printed.exitCode, 0);
    ASSERT_EQ(printed.report["keptAside"].size(), 1u) << printed.report["keptAside"];
    const json& aside = printed.report["keptAside"][0];
    EXPECT_EQ(aside["key"].get<std::string>().rfind("saveKey.corrupt.", 0), 0u) << aside;
    EXPECT_EQ(aside["size"], garbage.size());
    const json record = Resolved(printed.report["record"]);
    EXPECT_EQ(record["Wood"]["Value"], 0);
    EXPECT_EQ(record["FirstLaunch"], true);
}

TEST(PrintSave, AStoreThatCannotBeOpenedExitsFourAndIsNotMade) {
    const auto dir = FreshDir("print-unusable");
    const std::string garbage = "not a database";
    fs::create_directories(dir / "foreign");
    std::ofstream(dir / "foreign" / "prefs.sqlite3") << garbage;
    fs::create_directories(dir / "empty");
    for (const fs::path& where : {dir / "missing", dir / "empty", dir / "foreign"}) {
        SCOPED_TRACE(where.filename().string());
        EXPECT_EQ(PrintSave(where).exitCode, 4);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
    std::ifstream kept(dir / "foreign" / "prefs.sqlite3");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), garbage);
}
