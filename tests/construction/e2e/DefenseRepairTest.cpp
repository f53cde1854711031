/*
 * Plays the second lighthouse through the real game binary: built, lost to an attack wave, still
 * lost after a relaunch, repaired, and whole after one more. A Session collects remote-control
 * commands, Run launches the game with them and hands back the parsed dumps, and the checks read
 * those dumps. State passes from one run to the next through the save directory, which EditRecord
 * adjusts in between. The blocks must stay in order, because the later ones start from the save
 * the earlier ones left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TypeRegistration.h"
#include "data/save/PlayerData.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "support/ContentCopy.h"
#include "support/GameBinary.h"
#include "support/StoredRecord.h"

using namespace testing_support;

namespace {

constexpr int kSecond = 1;  // the second lighthouse: registry index and BuildID

// The real content, past the guided first play, with waves that come within seconds and hit
// hard.
std::filesystem::path QuickWaves() {
    const auto root = ContentWithout(FreshDir("defense-e2e-content"), {"Systems/Tutorial"});
    const auto file = root / "Config/GameConfig.json";
    // Three keys change and the rest of the real tuning stays as it is.
    nlohmann::json config = ReadJson(file);
    config["RateEventTimeMinimum"] = 1;
    config["RateEventTimeMaximum"] = 2;
    config["EnemiesInAttackWaveAttackDamageBase"] = 60;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // game reads it.
    std::ofstream(file) << config.dump(1);
    return root;
}

// One run under remote control: the commands in order, every answered dump kept.
struct Session {
    std::vector<nlohmann::json> commands;

    // Turns seconds into whole frames at sixty a second and drops the fraction: 0.05 gives 3
    // frames, 1.5 gives 90. Returning the session lets calls chain, and their order is the order
    // in which the game gets them.
    Session& Step(float seconds) {
        commands.push_back({{"cmd", "step"}, {"frames", static_cast<int>(seconds * 60)}});
        return *this;
    }
    // Holds the joystick pushed towards (dx, dy) on the screen for `seconds`.
    Session& Walk(float dx, float dy, float seconds) {
        // The press gets three frames of its own before the push starts. The release happens at
        // the pushed point and gets three frames too, so a walk of 0.4 seconds costs 3 + 24 + 3 =
        // 30 frames.
        commands.push_back({{"cmd", "down"}, {"x", 540}, {"y", 800}});
        Step(0.05f);
        commands.push_back({{"cmd", "move"}, {"x", 540 + dx}, {"y", 800 + dy}});
        Step(seconds);
        commands.push_back({{"cmd", "up"}, {"x", 540 + dx}, {"y", 800 + dy}});
        return Step(0.05f);
    }
    // The n-th call yields the n-th element of what Run returns.
    Session& Dump() {
        commands.push_back({{"cmd", "dump"}});
        return *this;
    }

    // Sends the commands as one JSON object per line, then matches answers to commands by
    // position: output line i belongs to commands[i]. That holds as long as a command answers with
    // exactly one line and nothing else is printed. A game that stops early yields fewer dumps,
    // which is why the callers assert the count before indexing.
    std::vector<nlohmann::json> Run(const std::filesystem::path& content,
                                    const std::filesystem::path& save) {
        std::string input;
        for (const auto& c : commands)
            input += c.dump() + "\n";
        // Quit is not part of commands, so the loop below stops before any answer to it.
        input += R"({"cmd":"quit"})"
                 "\n";
        const RunResult run = RunGame("--headless --control --seed 3 --content '" +
                                          content.string() + "' --save-dir " + save.string(),
                                      input);
        EXPECT_EQ(run.exitCode, 0);
        std::vector<nlohmann::json> dumps;
        std::istringstream lines(run.out);
        std::size_t i = 0;
        for (std::string line; std::getline(lines, line) && i < commands.size(); ++i)
            if (commands[i]["cmd"] == "dump") dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
};

// Returns a reference into the dump, so the dump must outlive it. The const lookup is unchecked:
// the section has to exist and hold at least two entries.
const nlohmann::json& Second(const nlohmann::json& dump, const char* section) {
    return dump[section][kSecond];
}

// Counts by the wave flag, so listed enemies that belong to no wave leave the number alone.
int WaveEnemies(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& enemy : dump["Enemies"])
        n += enemy["wave"].get<bool>() ? 1 : 0;
    return n;
}

int Held(const nlohmann::json& dump, const char* counter) {
    return dump["PlayerData"][counter]["Value"].get<int>();
}

}  // namespace

TEST(DefenseAndRepair, AWaveTakesTheSecondLighthouseAndTheRepairBringsItBackAcrossRelaunches) {
    const auto content = QuickWaves();
    const auto save = FreshDir("defense-e2e-save");

    // Build the second lighthouse; the defense quest is not reached, so no wave comes yet.
    nlohmann::json zone;
    {
        auto dumps = Session().Step(0.2f).Dump().Run(content, save);
        ASSERT_EQ(dumps.size(), 1u);
        // Taken from the game itself, so moving the lighthouse in the level does not break the
        // player positions set below.
        zone = Second(dumps[0], "Buildings")["position"];
        ASSERT_TRUE(zone.is_array());
    }
    EditRecord(save, [&zone](Corvel::PlayerData& record) {
        record.TutorialCompleted = true;
        record.DefenceLigthhouseTutorialCompleted = false;
        // Three units south of the zone, so the short upward push of the next run carries the
        // player into it.
        record.PlayerPosition = {zone[0].get<float>(), 0.0f, zone[2].get<float>() - 3.0f};
        record.InventoryLevel = 2;  // a bag that holds the price, 40 pieces
        record.Wood->Value = 25;
        record.Stone->Value = 15;
        record.Money->Value = 40;
    });
    {
        // Walks in, stands for three seconds while the price is delivered, then goes west for six,
        // so that the lighthouse is off screen when the wave comes.
        auto dumps =
            Session().Walk(0, 150, 0.4f).Step(3).Walk(-300, 0, 6).Dump().Run(content, save);
        ASSERT_EQ(dumps.size(), 1u);
        const auto& d = dumps[0];
        ASSERT_EQ(Second(d, "Lighthouses")["level"], 1);
        EXPECT_TRUE(Second(d, "Buildings")["Activate"].get<bool>());
        EXPECT_FALSE(d["Defense"]["running"].get<bool>());
        const auto& at = d["Player"]["position"];
        EXPECT_GT(zone[0].get<float>() - at[0].get<float>(), 25.0f) << "walked away west";
    }

    // From now on waves come: one goes for the second lighthouse, far off screen, and takes it.
    EditRecord(
        save, [](Corvel::PlayerData& record) { record.DefenceLigthhouseTutorialCompleted = true; });
    {
        // The first dump catches the wave under way at 9 seconds, the second its outcome at 29.
        auto dumps = Session().Step(9).Dump().Step(20).Dump().Run(content, save);
        ASSERT_EQ(dumps.size(), 2u);
        const auto& during = dumps[0];
        ASSERT_TRUE(during["Defense"]["running"].get<bool>()) << during["Defense"];
        EXPECT_EQ(during["Defense"]["lighthouse"], "Lighthouse Second");
        EXPECT_EQ(during["Defense"]["wave"], 3);
        EXPECT_EQ(WaveEnemies(during), 3);
        EXPECT_TRUE(during["Arrow"]["shown"].get<bool>()) << during["Arrow"];
        const float x = during["Arrow"]["position"][0];
        const float y = during["Arrow"]["position"][1];
        // One side is enough: an arrow at x = 1032 passes at whatever height it stands.
        EXPECT_TRUE(x < 48.5f || x > 1031.5f || y < 48.5f || y > 1871.5f)
            << "on the border: " << x << ", " << y;
        EXPECT_GT(x, 40.0f) << "to the right, where the lighthouse is";

        const auto& after = dumps[1];
        const auto& lost = Second(after, "Buildings");
        EXPECT_EQ(lost["Health"], 0.0);
        EXPECT_FALSE(lost["Activate"].get<bool>());
        EXPECT_EQ(Second(after, "Lighthouses")["radius"], 0.0) << "its zone is gone";
        EXPECT_EQ(WaveEnemies(after), 0);
        EXPECT_FALSE(after["Defense"]["running"].get<bool>());
        EXPECT_FALSE(after["Arrow"]["shown"].get<bool>());
    }

    // Relaunched it is still lost; the repair share of its step comes in through its zone.
    EditRecord(save, [&zone](Corvel::PlayerData& record) {
        record.DefenceLigthhouseTutorialCompleted = false;  // no further wave meanwhile
        record.PlayerPosition = {zone[0].get<float>(), 0.0f, zone[2].get<float>() - 3.0f};
        // What the bag (40 pieces) holds; coins are not carried.
        record.Wood->Value = 20;
        record.Stone->Value = 20;
        record.Money->Value = 100;
    });
    {
        // The first dump is taken before the player moves, so it shows what loading restored. The
        // second follows the walk into the zone and four seconds of standing there.
        auto dumps =
            Session().Step(1.5f).Dump().Walk(0, 150, 0.4f).Step(4).Dump().Run(content, save);
        ASSERT_EQ(dumps.size(), 2u);
        const auto& broken = dumps[0];
        EXPECT_EQ(Second(broken, "Buildings")["Health"], 0.0);
        EXPECT_FALSE(Second(broken, "Buildings")["Activate"].get<bool>());
        EXPECT_EQ(Second(broken, "Lighthouses")["radius"], 0.0);

        const auto& mended = dumps[1];
        const auto& building = Second(mended, "Buildings");
        EXPECT_EQ(building["Health"], building["HealthMax"]);
        EXPECT_TRUE(building["Activate"].get<bool>());
        EXPECT_GT(Second(mended, "Lighthouses")["radius"].get<float>(), 0.0f) << "lit again";
        // Half the price of the step that built it: 25 wood, 15 stone, 40 coins.
        EXPECT_EQ(Held(mended, "Wood"), 20 - 13);
        // Halves round up: 7.5 stone is paid as 8, just as 12.5 wood is paid as 13.
        EXPECT_EQ(Held(mended, "Stone"), 20 - 8);
        EXPECT_EQ(Held(mended, "Money"), 100 - 20);
    }
    {
        // No EditRecord comes before this run, so the repair must have reached the save by the
        // game's own doing.
        auto dumps = Session().Step(1.5f).Dump().Run(content, save);
        ASSERT_EQ(dumps.size(), 1u);
        const auto& building = Second(dumps[0], "Buildings");
        EXPECT_EQ(building["Health"], building["HealthMax"]);
        EXPECT_TRUE(building["Activate"].get<bool>());
        EXPECT_GT(Second(dumps[0], "Lighthouses")["radius"].get<float>(), 0.0f);
    }
}
