/*
 * Replays a short walk into the second lighthouse's delivery zone in the real game binary and
 * checks that carrying the first price builds and lights it. SecondLighthouse reads zone and price
 * from a first launch, SeedRecord writes a save from them, WalkIn writes the touch script, and
 * RunGame plays the two together. One test judges the state dump and the analytics outbox; the
 * other compares screenshots of a run with the price and a run without.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/TypeRegistration.h"
#include "data/save/PlayerData.h"
#include "engine/content/TypeRegistry.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/save/PlayerDataInstaller.h"
#include "support/GameBinary.h"

using namespace testing_support;

namespace {

const std::filesystem::path kContent = LK_SOURCE_DIR "/content";

// The files the game needs for this run; the first one missing, if any.
std::optional<std::string> MissingContent() {
    for (const char* file : {"Scenes/Main.json", "Levels/Level 1.json", "Systems/Lighthouses.json",
                             "Systems/Construction.json"})
        if (!std::filesystem::exists(kContent / file)) return "content/" + std::string(file);
    // An empty result lets the tests run; a file name makes them skip rather than fail.
    return std::nullopt;
}

struct Target {
    nlohmann::json zone;   // [x, y, z] of the second lighthouse's delivery zone
    nlohmann::json price;  // its first step
};

// The second lighthouse as a first launch shows it.
Target SecondLighthouse() {
    const auto dir = FreshDir("construction-e2e-look");
    const RunResult run = RunGame("--headless --frames 2 --save-dir " + dir.string() +
                                  " --dump-state " + (dir / "dump.json").string());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json dump = ReadJson(dir / "dump.json");
    if (!dump.contains("Lighthouses") || dump["Lighthouses"].size() < 2 ||
        !dump.contains("Buildings")) {
        // The asserting macros cannot leave a function that returns a value, so this records the
        // failure and returns by hand. The empty Target has null members, and the callers stop on
        // the null zone.
        ADD_FAILURE() << "the dump has no Buildings and Lighthouses sections";
        return {};
    }
    // The building is looked up through BuildID and not through the lighthouse's own index, so the
    // two sections need not share an order.
    const int id = dump["Lighthouses"][1]["BuildID"];
    const nlohmann::json& building = dump["Buildings"][id];
    return {building["position"], building["Price"]};
}

// A save that carries the price of the first step and stands the player three units south of
// the zone; the tutorial is done, so nothing else leads the player.
void SeedRecord(const std::filesystem::path& dir, const Target& target, bool carry) {
    engine::TypeRegistry registry;
    app::RegisterAllTypes(registry);
    Corvel::PlayerData record;
    record.TutorialCompleted = true;
    record.PlayerPosition = {target.zone[0].get<float>(), 0.0f, target.zone[2].get<float>() - 3.0f};
    for (const auto& entry : target.price) {
        // Without carry the record keeps its starting amounts, while position and tutorial flag
        // stay the same as with it.
        if (!carry) break;
        const std::string type = entry["ResourceType"];
        const int count = entry["ResourceCount"];
        (type == "Wood"    ? record.Wood
         : type == "Stone" ? record.Stone
                           : record.Money)
            ->Value += count;
    }
    // A bag large enough for what is carried (20 plus 10 a level), as play would have bought.
    const int carried = record.Wood->Value + record.Stone->Value;
    // Adding 9 before the division rounds up to whole levels: 40 pieces give 29 / 10 = 2, 21 give
    // 1, and none give -11 / 10 = -1, which max lifts to 0. Coins are left out of the sum.
    record.InventoryLevel = std::max(0, (carried - 20 + 9) / 10);
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    Corvel::PlayerDataInstaller::Write(record, store, registry);
}

// Walks north (screen up) for a moment, lets go in the zone and stands there.
std::filesystem::path WalkIn(const std::filesystem::path& dir) {
    // The script's y grows upward, so 500 to 700 is a push north. It ends at 0.95 seconds, which
    // leaves about seven of the eight seconds a run lasts for the delivery.
    const auto script = dir / "walk.jsonl";
    std::ofstream(script) << R"({"t":0.5,"type":"down","x":540,"y":500})"
                             "\n"
                          << R"({"t":0.55,"type":"move","x":540,"y":700})"
                             "\n"
                          << R"({"t":0.95,"type":"up","x":540,"y":700})"
                             "\n";
    return script;
}

// Mean brightness (0..255) of the middle fifth of a PNG.
std::optional<double> CentreBrightness(const std::filesystem::path& png) {
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels drops any alpha, so the index below can step by three whatever the
    // file holds. The buffer has to be freed here.
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    if (!pixels) return std::nullopt;
    double sum = 0;
    long count = 0;
    // On a 360 by 640 picture this covers x 144 to 215 and y 256 to 383, 9216 pixels.
    for (int y = 2 * h / 5; y < 3 * h / 5; ++y)
        for (int x = 2 * w / 5; x < 3 * w / 5; ++x, ++count)
            for (int c = 0; c < 3; ++c)
                sum += pixels[3 * (y * w + x) + c] / 3.0;
    stbi_image_free(pixels);
    // A picture of a single pixel has an empty middle, since 2 / 5 and 3 / 5 are both 0, and gives
    // no value instead of a division by zero.
    return count ? std::optional<double>(sum / count) : std::nullopt;
}

}  // namespace

TEST(LighthouseBuild, CarryingTheFirstStepIntoTheSecondLighthouseLightsIt) {
    if (auto missing = MissingContent()) GTEST_SKIP() << missing.value() << " does not exist yet";
    const Target target = SecondLighthouse();
    ASSERT_FALSE(target.zone.is_null());

    const auto dir = FreshDir("construction-e2e-build");
    SeedRecord(dir, target, true);
    // WalkIn runs while the arguments are put together, so the script exists before the game
    // starts.
    const RunResult run =
        RunGame("--headless --seconds 8 --seed 3 --save-dir " + dir.string() + " --input " +
                WalkIn(dir).string() + " --dump-state " + (dir / "dump.json").string());
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json dump = ReadJson(dir / "dump.json");
    ASSERT_TRUE(dump.contains("Lighthouses") && dump["Lighthouses"].size() > 1)
        << "the dump has no Lighthouses section";
    const nlohmann::json lighthouse = dump["Lighthouses"][1];
    EXPECT_EQ(lighthouse["level"], 1);
    EXPECT_GT(lighthouse["radius"].get<float>(), 0.0f);
    EXPECT_EQ(dump["PlayerData"]["LighthousOpenedCount"], 1);
    std::ifstream outbox(dir / "analytics-outbox.jsonl");
    std::stringstream events;
    events << outbox.rdbuf();
    // The quotes are part of the search, so a longer event name that begins the same way does not
    // count.
    EXPECT_NE(events.str().find("\"build_lighthouse2\""), std::string::npos) << events.str();
}

TEST(LighthouseBuild, TheNewLightIsSeenWhereItWasDark) {
    if (auto missing = MissingContent()) GTEST_SKIP() << missing.value() << " does not exist yet";
    const Target target = SecondLighthouse();
    ASSERT_FALSE(target.zone.is_null());

    // Set ahead of the runs so that the launched game can inherit it; it stays in force for the
    // rest of this test process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // drawn, with no window on a screen
    std::map<bool, double> brightness;
    // Both runs share seed, script and step length, so the delivery is what sets them apart. They
    // use separate directories, or the lighthouse built in the first would still stand in the
    // second.
    for (bool carry : {true, false}) {
        const auto dir = FreshDir(carry ? "construction-e2e-lit" : "construction-e2e-dark");
        SeedRecord(dir, target, carry);
        const auto shot = dir / "shot.png";
        const std::string arguments = "--size 360x640 --dt 0.05 --seconds 8 --seed 3 --save-dir " +
                                      dir.string() + " --input " + WalkIn(dir).string() +
                                      " --screenshot " + shot.string();
        ASSERT_EQ(RunGame(arguments).exitCode, 0);
        auto measured = CentreBrightness(shot);
        ASSERT_TRUE(measured.has_value()) << "no screenshot at " << shot;
        brightness[carry] = *measured;
    }
    // The margin of 10 on the 0 to 255 scale keeps small differences between the pictures from
    // passing as light.
    EXPECT_GT(brightness[true], brightness[false] + 10.0)
        << "lit " << brightness[true] << ", dark " << brightness[false];
}
