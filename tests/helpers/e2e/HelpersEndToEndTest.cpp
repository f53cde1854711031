/*
 * Plays the real game binary headless, sending JSON commands and judging the outcome from the
 * state dumps it returns. A short first run supplies the house's position and price, from which a
 * starting record is written into the save directory. One driver then builds the house, invites
 * the helper, waits for it to fill the pile and collects the pieces. After that process quits, a
 * second driver opens the same directory and checks that the helper is back at its house and
 * working.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/TypeRegistration.h"
#include "data/save/PlayerData.h"
#include "engine/content/TypeRegistry.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "support/ControlledGame.h"
#include "support/GameBinary.h"

using nlohmann::json;
using testing_support::ControlledGame;

namespace {

constexpr float kPadX = 300.0f;
constexpr float kPadY = 500.0f;
// Half a second of game time between dumps, so a state shorter than that can pass unseen by
// StepUntil.
constexpr int kFramesPerLook = 30;

// Returns the first entry with that name, or a null json when there is none, which the caller can
// test with is_null.
json Named(const json& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry["name"] == name) return entry;
    return {};
}

// Distance on the ground plane: positions are [x, y, z] arrays and the height at index 1 is
// ignored.
float Flat(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

int Piled(const json& house) {
    return house["Pile"]["Wood"].get<int>() + house["Pile"]["Stone"].get<int>();
}

// The island's game as a player drives it: a finger on the joystick toward a point.
class Driver {
  public:
    // The fixed seed keeps runs repeatable, and the save directory is what carries progress from
    // one Driver to the next.
    Driver(const std::filesystem::path& dir)
        : game_(LK_GAME_BINARY,
                {"--headless", "--control", "--seed", "5", "--save-dir", dir.string()},
                dir / "stderr.txt") {}

    // A reply without a true "ok" marks the test as failed but does not stop it; the command and
    // answer are printed to show which step broke.
    json Do(const json& command) {
        json answer = game_.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(int frames) { Do({{"cmd", "step"}, {"frames", frames}}); }
    json Dump() { return Do({{"cmd", "dump"}}); }
    json Helper(const std::string& name) { return Named(Dump()["Helpers"], name); }
    json Building(const std::string& name) { return Named(Dump()["Buildings"], name); }

    // Steers straight at the point until within `stop`; the dump on arrival.
    json WalkTo(const json& to, float stop) {
        json d = Dump();
        Do({{"cmd", "down"}, {"x", kPadX}, {"y", kPadY}});
        Step(1);
        // Gives up after 1800 frames, 30 seconds, and corrects the heading every 4 frames from a
        // fresh dump.
        for (int frames = 0; frames < 60 * 30; frames += 4) {
            const json at = d["Player"]["position"];
            const float dx = to[0].get<float>() - at[0].get<float>();
            const float dz = to[2].get<float>() - at[2].get<float>();
            const float length = std::hypot(dx, dz);
            // Leaving here also keeps the division below away from a zero length, as long as
            // `stop` is positive.
            if (length < stop) break;
            // The drag is always 160 pixels long and only its direction varies: for an offset of
            // (3, 4) the length is 5 and the finger goes to (+96, +128) from the press point.
            Do({{"cmd", "move"},
                {"x", kPadX + dx / length * 160},
                {"y", kPadY + dz / length * 160}});
            Step(4);
            d = Dump();
        }
        // The finger is lifted on timeout too, so a failed walk does not leave the stick deflected
        // for later steps.
        Do({{"cmd", "up"}, {"x", kPadX}, {"y", kPadY}});
        Step(1);
        EXPECT_LT(Flat(d["Player"]["position"], to), stop) << "did not reach " << to.dump();
        return Dump();
    }

    // Steps until `done` holds on a dump or `seconds` have gone; the last dump.
    template <class F>
    json StepUntil(F done, float seconds) {
        // The condition is tried before any stepping, so one that already holds costs no frames. A
        // timeout is not reported: the last dump comes back either way, and callers have to check
        // it again.
        json d = Dump();
        for (int frames = 0; frames < seconds * 60 && !done(d); frames += kFramesPerLook) {
            Step(kFramesPerLook);
            d = Dump();
        }
        return d;
    }
    int Quit() { return game_.Finish(); }
    std::string Errors() const { return game_.ErrorLog(); }

  private:
    ControlledGame game_;
};

// A record past the tutorial that carries the price of House Main and stands the player three
// units south of its zone.
void SeedRecord(const std::filesystem::path& dir, const json& house) {
    engine::TypeRegistry registry;
    app::RegisterAllTypes(registry);
    Corvel::PlayerData record;
    record.TutorialCompleted = true;
    // Standing 3 units short in z keeps the player outside the zone at launch, so building starts
    // only once the test walks in.
    record.PlayerPosition = {house["position"][0].get<float>(), 0.0f,
                             house["position"][2].get<float>() - 3.0f};
    for (const auto& entry : house["Price"]) {
        // Any resource type other than Wood and Stone is credited as Money. Amounts are added, so
        // several price entries of one type sum up.
        const std::string type = entry["ResourceType"];
        (type == "Wood"    ? record.Wood
         : type == "Stone" ? record.Stone
                           : record.Money)
            ->Value += entry["ResourceCount"].get<int>();
    }
    // The store is opened on the directory later passed as --save-dir, which is how the game finds
    // this record.
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    Corvel::PlayerDataInstaller::Write(record, store, registry);
}

TEST(HelpersEndToEnd, BuildTheHouseInviteItsHelperTakeThePileAndFindItThereNextLaunch) {
    const auto dir = testing_support::FreshDir("helpers-e2e");
    {
        // The scouting run saves into its own directory, so nothing it writes mixes with the
        // seeded record.
        const auto look = testing_support::FreshDir("helpers-e2e-look");
        const auto run =
            testing_support::RunGame("--headless --frames 2 --save-dir " + look.string() +
                                     " --dump-state " + (look / "dump.json").string());
        ASSERT_EQ(run.exitCode, 0);
        SeedRecord(dir,
                   Named(testing_support::ReadJson(look / "dump.json")["Buildings"], "House Main"));
    }
    Driver game(dir);
    game.Step(3);
    json house = game.Building("House Main");
    ASSERT_FALSE(house.is_null()) << game.Errors();
    EXPECT_FALSE(house["HasHelper"]);
    EXPECT_EQ(house["HelpersWorkingThis"], 2);

    // Into the zone, and wait there until the house stands.
    game.WalkTo(house["position"], 0.4f);
    // From here `house` holds a whole dump rather than the building's entry, hence the lookup by
    // name in the assertion below.
    house = game.StepUntil(
        [](const json& d) { return Named(d["Buildings"], "House Main")["Level"] == 1; }, 20.0f);
    ASSERT_EQ(Named(house["Buildings"], "House Main")["Level"], 1);

    // Up to the helper: it leaves its spot for good.
    const json helper = game.Helper("Helper Main 1");
    ASSERT_EQ(helper["HelperState"], "WaitInvate");
    // Near enough for the invitation, not on top of it: the player would stand in its way.
    game.WalkTo(helper["position"], 1.9f);
    json d = game.StepUntil(
        [](const json& d) {
            return Named(d["Helpers"], "Helper Main 1")["HelperState"] != "WaitInvate";
        },
        1.0f);
    EXPECT_EQ(Named(d["Helpers"], "Helper Main 1")["HelperState"], "MoveToBuildingAfterInvate");
    EXPECT_EQ(game.Dump()["PlayerData"]["HelperSaves"].size(), 1u);

    // It walks home, mines, and the pile grows.
    d = game.StepUntil(
        [](const json& d) {
            return Named(d["Helpers"], "Helper Main 1")["HelperState"] == "Mining";
        },
        20.0f);
    ASSERT_EQ(Named(d["Helpers"], "Helper Main 1")["HelperState"], "Mining");
    EXPECT_TRUE(Named(d["Buildings"], "House Main")["HasHelper"]);
    EXPECT_EQ(Named(d["Helpers"], "Helper Main 1")["house"], "House Main");
    // Sampled once per look, so this is a lower bound on the real peak; above zero is enough to
    // show pieces were in the helper's hands.
    int mostCarried = 0;
    d = game.StepUntil(
        [&mostCarried](const json& d) {
            mostCarried =
                std::max(mostCarried, Named(d["Helpers"], "Helper Main 1")["carried"].get<int>());
            return Piled(Named(d["Buildings"], "House Main")) >= 4;
        },
        120.0f);
    const int piled = Piled(Named(d["Buildings"], "House Main"));
    ASSERT_GE(piled, 4) << d["Helpers"].dump();
    EXPECT_GT(mostCarried, 0) << "it carried the pieces home";

    // Over the pile: the pieces come to the player.
    const int woodBefore = d["PlayerData"]["Wood"]["Value"];
    const int stoneBefore = d["PlayerData"]["Stone"]["Value"];
    const json houseAt = Named(d["Buildings"], "House Main")["position"];
    // The pile lies west of the house's zone, beside the door.
    const json pileAt = {houseAt[0].get<float>() - 1.9f, 0, houseAt[2].get<float>() + 1.8f};
    game.WalkTo(pileAt, 0.6f);
    d = game.StepUntil(
        [&](const json& d) {
            return d["PlayerData"]["Wood"]["Value"].get<int>() +
                       d["PlayerData"]["Stone"]["Value"].get<int>() >=
                   woodBefore + stoneBefore + piled;
        },
        5.0f);
    EXPECT_GE(
        d["PlayerData"]["Wood"]["Value"].get<int>() + d["PlayerData"]["Stone"]["Value"].get<int>(),
        woodBefore + stoneBefore + piled);
    // The first process has to end before the second one opens the same save directory.
    EXPECT_EQ(game.Quit(), 0);

    // Next launch: the helper is at its house, waiting for it, and then works again.
    Driver again(dir);
    // A single frame, to catch the restored waiting state before the helper goes back to mining.
    again.Step(1);
    const json back = again.Helper("Helper Main 1");
    EXPECT_EQ(back["HelperState"], "WaitBuildingComplete");
    const json stand = again.Building("House Main")["position"];
    EXPECT_LT(Flat(back["position"], stand), 4.0f);
    d = again.StepUntil(
        [](const json& d) {
            return Named(d["Helpers"], "Helper Main 1")["HelperState"] == "Mining";
        },
        5.0f);
    EXPECT_EQ(Named(d["Helpers"], "Helper Main 1")["HelperState"], "Mining");
    EXPECT_EQ(again.Quit(), 0);
}

}  // namespace
