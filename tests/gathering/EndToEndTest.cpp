/*
 * Runs the built game as a separate process three times to show that gathered wood survives a
 * restart. The first launch reports where the player and trees are, the second replays a finger
 * script computed from that report, and the third opens the second one's save. The launches share
 * nothing but files and printed output, so each result is read back as JSON. Missing content or
 * dump sections skip the test, while a wrong result fails it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameBinary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kMainScene = LK_SOURCE_DIR "/content/Scenes/Main.json";
constexpr const char* kConfig = LK_SOURCE_DIR "/content/Config/GameConfig.json";
constexpr float kFps = 60.0f;
// Where the player stops short of the tree's centre: clear of its obstacle and well inside the
// search radius when the finger lifts.
constexpr float kStopShort = 1.3f;
// Time left to run after the finger lifts, 480 frames at 60 per second, for the chopping to yield
// wood.
constexpr float kMiningSeconds = 8.0f;

// A file that cannot be opened gives an empty string and no error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The answer to the first "dump" command of a control session.
json FirstDump(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions turned off, a line that is not JSON becomes a discarded value that fails
        // is_object, so other output between the answers is skipped.
        json answer = json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains("timeScale")) return answer;
    }
    // Null tells the caller that no dump was found; the test checks for an object before using it.
    return nullptr;
}

// Positions are [x, y, z] arrays; index 1, the height, is left out because walking and reach are
// judged on the ground plane.
float Distance2D(const json& a, const json& b) {
    const float dx = a[0].get<float>() - b[0].get<float>();
    const float dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

int Holding(const json& dump, const char* resource) {
    return dump["PlayerData"][resource]["Value"].get<int>();
}

// The nearest wood spot that still holds units; null when there is none.
json NearestTree(const json& dump) {
    json best = nullptr;
    for (const json& spot : dump["ResourceSpots"]) {
        if (spot["resource"] != "Wood" || spot["SpotValue"].get<int>() < 1) continue;
        // The comparison is strict, so of two equally near trees the one listed first is kept.
        if (best.is_null() || Distance2D(spot["position"], dump["Player"]["position"]) <
                                  Distance2D(best["position"], dump["Player"]["position"]))
            best = spot;
    }
    return best;
}

// Returns null for an unknown name, which the caller has to check before reading fields.
json SpotNamed(const json& dump, const std::string& name) {
    for (const json& spot : dump["ResourceSpots"])
        if (spot["name"] == name) return spot;
    return nullptr;
}

}  // namespace

// The real game, headless: a scripted finger walks the player to the nearest tree and lets go.
// The tree gives wood, the record keeps it, and the next launch starts with it.
TEST(GatheringEndToEnd, WalkingToATreeAndLettingGoGathersWoodThatTheNextLaunchKeeps) {
    if (!fs::exists(kMainScene)) GTEST_SKIP() << "content/Scenes/Main.json is not there yet";
    if (ReadText(kMainScene).find("Systems/Gathering") == std::string::npos)
        GTEST_SKIP() << "content/Scenes/Main.json does not instance Systems/Gathering yet";

    // Where things stand at the start of a new game.
    const fs::path look = testing_support::FreshDir("gathering-look");
    // Runs two frames, dumps and quits. The walk is planned from these positions but carried out
    // in another launch, so both start from a fresh save directory with the same seed.
    const auto first = testing_support::RunGame(
        "--headless --control --seed 1 --save-dir '" + look.string() + "'",
        "{\"cmd\":\"step\",\"frames\":2}\n{\"cmd\":\"dump\"}\n{\"cmd\":\"quit\"}\n");
    if (first.exitCode == 3)
        GTEST_SKIP() << "the game stops on a content error at start: app::RegisterAllTypes must "
                        "call RegisterGatheringTypes (and the other areas' registrations)";
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const json start = FirstDump(first.out);
    ASSERT_TRUE(start.is_object()) << first.out;
    if (!start.contains("Player") || !start.contains("ResourceSpots") || start["Player"].is_null())
        GTEST_SKIP() << "the state dump has no Player / ResourceSpots sections yet: "
                        "app::DumpState must call app::AddGatheringSections";
    // Chosen from the dump and not by name, so the test keeps working when trees are moved or
    // renamed.
    const json tree = NearestTree(start);
    ASSERT_FALSE(tree.is_null()) << "the island has no wood spot";

    // Walk straight at it, stop short, let go.
    const json& from = start["Player"]["position"];
    const float dx = tree["position"][0].get<float>() - from[0].get<float>();
    const float dz = tree["position"][2].get<float>() - from[2].get<float>();
    const float distance = std::sqrt(dx * dx + dz * dz);
    // Read from the game's own config, so the walking time follows when the speed is tuned.
    const float speed = testing_support::ReadJson(kConfig)["PlayerMoveSpeed"].get<float>();
    // At distance 5.3 and speed 2 this is (5.3 - 1.3) / 2 = 2 seconds, so the finger lifts at
    // 2.55. A player already within 1.3 gives 0 and not a negative time.
    const float walk = std::max(0.0f, distance - kStopShort) / speed;
    const float downAt = 0.5f, moveAt = 0.55f, upAt = moveAt + walk;
    const fs::path dir = testing_support::FreshDir("gathering-walk");
    const fs::path script = dir / "walk.jsonl";
    // The finger is dragged 300 pixels from where it went down, with world x mapped to screen x
    // and world z to screen y. For dx = 3 and dz = 4 the distance is 5 and the drag ends at (720,
    // 940). The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game reads it.
    std::ofstream(script) << json{{"t", downAt}, {"type", "down"}, {"x", 540}, {"y", 700}} << "\n"
                          << json{{"t", moveAt},
                                  {"type", "move"},
                                  {"x", 540 + 300 * dx / distance},
                                  {"y", 700 + 300 * dz / distance}}
                          << "\n"
                          << json{{"t", upAt}, {"type", "up"}, {"x", 540}, {"y", 700}} << "\n";
    // The run has to cover both the walk and the mining: lifting at 2.55 gives about 633 frames.
    const int frames = static_cast<int>((upAt + kMiningSeconds) * kFps);
    const fs::path out = dir / "after-walk.json";
    const auto walked = testing_support::RunGame(
        "--headless --seed 1 --save-dir '" + dir.string() + "' --input '" + script.string() +
        "' --frames " + std::to_string(frames) + " --dump-state '" + out.string() + "'");
    ASSERT_EQ(walked.exitCode, 0) << walked.out;
    const json after = testing_support::ReadJson(out);
    ASSERT_TRUE(after.is_object());
    SCOPED_TRACE("player at " + after["Player"]["position"].dump() + ", tree " +
                 tree["name"].get<std::string>() + " at " + tree["position"].dump());

    // Looked up by name, because the nearest tree with wood left may be a different one after the
    // walk.
    const json spot = SpotNamed(after, tree["name"]);
    ASSERT_FALSE(spot.is_null());
    EXPECT_LT(spot["SpotValue"].get<int>(), tree["SpotValue"].get<int>()) << "the tree was chopped";
    const int wood = Holding(after, "Wood");
    EXPECT_GT(wood, 0);
    // The stack count must agree with the resources held, here and again after the relaunch.
    EXPECT_EQ(after["GameData"]["Stack"].get<int>(), wood + Holding(after, "Stone"));
    // The saved position may trail the live one slightly, hence the small tolerance.
    EXPECT_LT(Distance2D(after["PlayerData"]["PlayerPosition"], after["Player"]["position"]), 0.05f)
        << "the walk is in the record";

    // The next launch over the same save starts with that wood, where the walk ended.
    const fs::path again = dir / "second-launch.json";
    // Uses the walk's save directory again instead of a fresh one, and passes no input, so the
    // player should still stand where the record left off.
    const auto second =
        testing_support::RunGame("--headless --seed 1 --save-dir '" + dir.string() +
                                 "' --frames 3 --dump-state '" + again.string() + "'");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const json relaunched = testing_support::ReadJson(again);
    EXPECT_EQ(Holding(relaunched, "Wood"), wood);
    EXPECT_EQ(relaunched["GameData"]["Stack"].get<int>(), wood + Holding(relaunched, "Stone"));
    EXPECT_LT(Distance2D(relaunched["Player"]["position"], after["PlayerData"]["PlayerPosition"]),
              0.05f);
}
