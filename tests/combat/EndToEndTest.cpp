// The real game under --control: a walk from the start into the dark and a fight there.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ControlledGame.h"

using nlohmann::json;
using testing_support::ControlledGame;

namespace {

// Matched by name in the dump's enemies and in the level file alike, so renaming the spawner there
// means changing it here.
constexpr const char* kSpawner = "Spawner 4";  // the nearest to the start, in the desert

// Empties the directory first, so that saves or content of an earlier run cannot leak into this
// one. Each caller needs a name of its own, because a second call with the same name wipes what
// the first one set up.
std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = std::filesystem::path(LK_BINARY_DIR) / "combat-e2e" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Plays the game through its command channel. It keeps only a reference, so the game must outlive
// it.
class Walker {
  public:
    explicit Walker(ControlledGame& game) : game_(game) {}

    json Do(const json& command) {
        json answer = game_.Send(command);
        // A reply without an "ok" counts as a failure. The expectation records it but does not
        // stop the test, and the answer is returned either way.
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(int frames) { Do({{"cmd", "step"}, {"frames", frames}}); }
    json Dump() { return Do({{"cmd", "dump"}}); }

    // Steers at the spawner's enemy until it gives chase; false if it never does.
    bool WalkUntilChased() {
        // Presses at the pad's centre and keeps the press down; the "move" commands in the loop
        // then drag it to steer.
        Do({{"cmd", "down"}, {"x", kPadX}, {"y", kPadY}});
        Step(1);
        for (int look = 0; look < 400; ++look) {
            const json d = Dump();
            const json enemy = EnemyOf(d);
            // Breaking out here still reaches the "up" after the loop, so the press is released on
            // this path too.
            if (enemy.is_null()) break;
            if (enemy["state"] == "FollowTargetState") {
                Do({{"cmd", "up"}, {"x", kPadX}, {"y", kPadY}});
                return true;
            }
            const float dx = float(enemy["position"][0]) - float(d["Player"]["position"][0]);
            const float dz = float(enemy["position"][2]) - float(d["Player"]["position"][2]);
            // The lower bound keeps the division below defined when the player stands exactly on
            // the enemy. With dx 3 and dz 4 the length is 5, and the drag goes to 540 + 96 = 636
            // and 700 + 128 = 828.
            const float length = std::max(std::hypot(dx, dz), 0.01f);
            Do({{"cmd", "move"},
                {"x", kPadX + dx / length * 160},
                {"y", kPadY + dz / length * 160}});
            // Four frames for each look, so the walk gives up after 1600 frames.
            Step(4);
        }
        Do({{"cmd", "up"}, {"x", kPadX}, {"y", kPadY}});
        return false;
    }

    // The spawner's regular enemy: the dark wakes others beside it.
    static json EnemyOf(const json& d) {
        // Takes the first match; without one the result is a JSON null, which callers test with
        // is_null().
        for (const auto& e : d["Enemies"])
            if (e["spawner"] == kSpawner && e["kind"] == "Regular") return e;
        return nullptr;
    }

  private:
    static constexpr float kPadX = 540.0f;
    static constexpr float kPadY = 700.0f;
    ControlledGame& game_;
};

std::vector<std::string> Arguments(const std::filesystem::path& dir, const std::string& content) {
    // The seed is fixed so that runs draw the same random numbers. With an empty `content` the
    // --content flag is left out altogether.
    std::vector<std::string> args = {"--headless", "--control",  "--seed",
                                     "3",          "--save-dir", dir.string()};
    if (!content.empty()) args.insert(args.end(), {"--content", content});
    return args;
}

}  // namespace

TEST(CombatEndToEnd, WalkingIntoTheDarkStartsAFightThatTheSwordWins) {
    const auto dir = FreshDir("fight");
    ControlledGame game(LK_GAME_BINARY, Arguments(dir, ""), dir / "stderr.txt");
    Walker w(game);
    // Gives the spawners time to build their enemies before one is looked for.
    w.Step(100);
    ASSERT_FALSE(Walker::EnemyOf(w.Dump()).is_null()) << "an enemy stands at " << kSpawner;
    ASSERT_TRUE(w.WalkUntilChased());
    EXPECT_FALSE(w.Dump()["Player"]["InSafeZone"].get<bool>());

    bool fought = false;
    // Starts above any real health, so that the first sample replaces it.
    float lowest = 1e9f;
    // Declared outside the loop because the checks below read the last dump taken, including the
    // one in which the enemy is gone.
    json d;
    for (int look = 0; look < 300; ++look) {
        w.Step(6);
        d = w.Dump();
        const json enemy = Walker::EnemyOf(d);
        if (enemy.is_null()) break;
        lowest = std::min(lowest, enemy["Health"].get<float>());
        // Both signs must show in the same dump; either one alone does not count as a fight.
        if (d["GameData"]["PlayerInCombatState"] && d["Player"]["Miner"]["Sword"]) fought = true;
    }
    EXPECT_TRUE(fought) << "the sword came out";
    EXPECT_LT(lowest, 40.0f) << "its health fell";
    EXPECT_TRUE(Walker::EnemyOf(d).is_null()) << "the enemy is gone";
    EXPECT_GE(d["PlayerData"]["EnemiesKilled"], 1);
    EXPECT_FALSE(d["GameData"]["PlayerIsDeath"].get<bool>());
    EXPECT_EQ(game.Finish(), 0) << game.ErrorLog();
}

TEST(CombatEndToEnd, StandingInTheDarkUntilDeathLeavesEverythingInAPackWhereThePlayerFell) {
    // A spawner made deadly, so that the sword cannot win.
    const auto content = FreshDir("deadly-content");
    // The edit below is made on a copy, which leaves the content in the source tree as it was.
    std::filesystem::copy(LK_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    const auto levelFile = content / "Levels" / "Level 1.json";
    json level = json::parse(std::ifstream(levelFile));
    for (auto& group : level["children"])
        if (group["name"] == "Spawners")
            for (auto& spawner : group["children"])
                if (spawner["name"] == kSpawner) {
                    // Indexing a JSON object by a missing key inserts it, so the values are set
                    // whether or not the level file already overrides them.
                    spawner["overrides"][""]["EnemySpawner"]["EnemyDamage"] = 60;
                    spawner["overrides"][""]["EnemySpawner"]["EnemyMaxHealth"] = 200;
                }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the game is started.
    std::ofstream(levelFile) << level.dump(1);

    const auto dir = FreshDir("death");
    ControlledGame game(LK_GAME_BINARY, Arguments(dir, content.string()), dir / "stderr.txt");
    Walker w(game);
    w.Step(100);
    ASSERT_TRUE(w.WalkUntilChased());
    json d;
    // At most 1200 frames; the assertion after the loop tells a death from running out of looks.
    for (int look = 0; look < 200; ++look) {
        w.Step(6);
        d = w.Dump();
        if (d["GameData"]["PlayerIsDeath"]) break;
    }
    ASSERT_TRUE(d["GameData"]["PlayerIsDeath"].get<bool>());
    EXPECT_EQ(d["Player"]["Health"], 0);
    // Read from the first dump that shows the death, so the amounts must be gone within the six
    // frames between two looks.
    for (const char* held : {"Wood", "Stone", "Money"})
        EXPECT_EQ(d["PlayerData"][held]["Value"], 0) << held;
    const json& packs = d["PlayerData"]["DroppedBackpacks"];
    ASSERT_EQ(packs.size(), 1u);
    // Only the horizontal distance is measured; a difference in height does not matter.
    const float dx = float(packs[0]["Position"][0]) - float(d["Player"]["position"][0]);
    const float dz = float(packs[0]["Position"][2]) - float(d["Player"]["position"][2]);
    EXPECT_LT(std::hypot(dx, dz), 2.2f) << "the pack lies where the player fell";
    // Runs on after the death, so that a drop repeated on later frames would show as a second
    // pack.
    w.Step(120);
    EXPECT_EQ(w.Dump()["PlayerData"]["DroppedBackpacks"].size(), 1u) << "one death, one pack";
    EXPECT_EQ(game.Finish(), 0) << game.ErrorLog();
}
