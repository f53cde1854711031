// Seeded mutations of a real saved record fed through the game's own start: whatever the store
// holds, the game starts, runs and shows its state, and a record it cannot read is kept aside
// byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "app/TypeRegistration.h"
#include "data/check/ContentCheck.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/world/EngineModules.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/RecordRepair.h"

namespace {

using Corvel::PlayerDataInstaller;
using engine::Json;

constexpr float kFrame = 1.0f / 60.0f;

// One content folder and type registry for every start, as the host keeps them.
struct Game {
    Game() : resources(registry, LK_DEFAULT_CONTENT_DIR) {
        app::RegisterAllTypes(registry);
        app::RegisterAllLoaders(resources);
    }

    struct Outcome {
        bool rejected = false;   // start-up said it could not read the record
        bool keptAside = false;  // a backup key holds exactly the stored text
        std::string problem;     // empty when the start went as it must
        Json dump;               // the state dump after the last frame
    };

    // Starts the game over a store holding `stored`, plays a few frames, checks the running game
    // and the dump, then quits.
    Outcome Start(const std::string& stored, int frames = 3) {
        engine::PrefsStore store = engine::PrefsStore::InMemory();
        store.SetString(PlayerDataInstaller::saveKey, stored);
        Outcome outcome;
        auto scene = std::make_unique<engine::Scene>(1);
        engine::LogCapture log(scene->log());
        try {
            engine::InstallEngineModules(*scene, engine::EngineServices{store, registry, &resources,
                                                                        std::nullopt, 1080, 1920});
            engine::InstallGraphicsModules(*scene);
            resources.Instantiate(*scene, "Scenes/Main");
            for (int i = 0; i < frames; ++i)
                scene->Step(kFrame);
            const content_check::Report report = content_check::CheckRunningGame(*scene, resources);
            if (!report.ok()) outcome.problem = "stops as a content error: " + report.Text();
            outcome.dump = app::DumpState(*scene, registry);
            (void)outcome.dump.dump();
        } catch (const std::exception& e) {
            outcome.problem = std::string("throws: ") + e.what();
        }
        outcome.rejected = log.Contains(engine::LogLevel::Error, "could not be read");
        for (const std::string& key : store.KeysWithPrefix(PlayerDataInstaller::kCorruptPrefix))
            if (store.GetString(key) == stored) outcome.keptAside = true;
        return outcome;  // the scene goes before the store, after the log capture
    }

    engine::TypeRegistry registry;
    engine::Resources resources;
};

Game& SharedGame() {
    static Game game;
    return game;
}

// The record a fresh game writes, as the CBOR graph it stores.
const Json& BaseRecord() {
    static const Json record = [] {
        engine::PrefsStore store = engine::PrefsStore::InMemory();
        Game& game = SharedGame();
        {
            auto scene = std::make_unique<engine::Scene>(1);
            engine::InstallEngineModules(
                *scene, engine::EngineServices{store, game.registry, &game.resources, std::nullopt,
                                               1080, 1920});
            engine::InstallGraphicsModules(*scene);
            game.resources.Instantiate(*scene, "Scenes/Main");
            scene->Step(kFrame);
        }
        const auto bytes = engine::Base64::Decode(store.GetString(PlayerDataInstaller::saveKey));
        return Json::from_cbor(*bytes);
    }();
    return record;
}

std::string Stored(const std::vector<std::uint8_t>& cbor) {
    return engine::Base64::Encode(cbor);
}
std::string Stored(const Json& graph) {
    return Stored(Json::to_cbor(graph));
}

// Every value in the graph, with a way back to its place.
struct Place {
    Json* parent = nullptr;  // null for the root
    Json* value = nullptr;
    std::string key;        // in an object
    std::size_t index = 0;  // in an array
};

std::vector<Place> Places(Json& root) {
    std::vector<Place> places{{nullptr, &root, {}, 0}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        Json& value = *places[i].value;
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it)
                places.push_back({&value, &it.value(), it.key(), 0});
        } else if (value.is_array()) {
            for (std::size_t k = 0; k < value.size(); ++k)
                places.push_back({&value, &value[k], {}, k});
        }
    }
    return places;
}

Json Extreme(std::mt19937& random) {
    static const std::vector<Json> values = {
        std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int32_t>::min(),
        -1,
        0,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        1e30,
        -1e30,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        1000000,
        nullptr,
        true,
        "x",
        Json::array(),
        Json::object(),
        std::string("\xff\xfe\xc3"),
        Json::binary({1, 2, 3}),
    };
    return values[random() % values.size()];
}

// One structural change of the graph.
void MutateGraph(Json& graph, std::mt19937& random) {
    std::vector<Place> places = Places(graph);
    Place& at = places[1 + random() % (places.size() - 1)];
    switch (random() % 7) {
        case 0:
        case 1:
            *at.value = Extreme(random);
            break;
        case 2:  // drop it
            if (at.parent->is_object()) {
                at.parent->erase(at.key);
            } else {
                at.parent->erase(at.index);
            }
            break;
        case 3:  // many copies of it
            if (at.parent->is_array()) {
                const Json copy = *at.value;
                for (int i = 0; i < 200; ++i)
                    at.parent->push_back(copy);
            } else {
                *at.value = Json::array({*at.value, *at.value});
            }
            break;
        case 4: {  // a reference to somewhere else, or nowhere
            const int id = static_cast<int>(random() % 400) - 20;
            *at.value = Json{{"$ref", id}};
            break;
        }
        case 5: {  // another place's value here
            const Place& other = places[1 + random() % (places.size() - 1)];
            const Json copy = *other.value;
            *at.value = copy;
            break;
        }
        default:  // an id given twice
            if (at.value->is_object()) (*at.value)["$id"] = static_cast<int>(random() % 50);
            break;
    }
}

void MutateBytes(std::vector<std::uint8_t>& bytes, std::mt19937& random) {
    switch (random() % 4) {
        case 0:  // flipped bytes
            for (int i = 1 + random() % 4; i > 0; --i)
                bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            break;
        case 1:  // cut short
            bytes.resize(random() % bytes.size());
            break;
        case 2: {  // a header that claims a huge length
            static const std::vector<std::vector<std::uint8_t>> heads = {
                {0x9b, 0x0f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                {0x7b, 0x0f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                {0xbb, 0x0f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                {0x5a, 0xff, 0xff, 0xff, 0xf0}};
            const auto& head = heads[random() % heads.size()];
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), head.begin(),
                         head.end());
            break;
        }
        default:  // random bytes inserted
            for (int i = 1 + random() % 8; i > 0; --i)
                bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()),
                             static_cast<std::uint8_t>(random()));
            break;
    }
}

// A record nested `depth` arrays deep under one of its fields.
std::string DeeplyNested(std::size_t depth) {
    std::vector<std::uint8_t> bytes = {0xa1, 0x65, 'M', 'o', 'n', 'e', 'y'};
    bytes.insert(bytes.end(), depth, 0x81);
    bytes.push_back(0x00);
    return Stored(bytes);
}

void ExpectStartsCleanly(const std::string& stored, const std::string& what) {
    const Game::Outcome outcome = SharedGame().Start(stored);
    EXPECT_EQ(outcome.problem, "") << what;
}

}  // namespace

// Records the game itself could never have written, each a start that used to fail.
TEST(SavedRecordMutation, ImpossibleValuesAreRepairedOrKeptAside) {
    struct Case {
        const char* what;
        void (*change)(Json&);
    };
    const Case cases[] = {
        {"a level above its steps",
         [](Json& r) { r["BuildingUpgradsHolders"][0]["BuildingUpgradeLevelSave"]["Level"] = 99; }},
        {"a negative level", [](Json& r) { r["BuildingUpgradeSaves"][0]["Level"] = -5; }},
        {"a negative LevelIndex", [](Json& r) { r["LevelIndex"] = -1; }},
        {"a LevelIndex past the levels", [](Json& r) { r["LevelIndex"] = 1000000; }},
        {"a negative delivered amount",
         [](Json& r) {
             r["BuildingUpgradsHolders"][1]["BuildingUpgrads"][0]["ResourceTypeForBuildingUpgrade"]
              [0]["Current"] = -7;
         }},
        {"more delivered than the price",
         [](Json& r) {
             r["BuildingUpgradsHolders"][1]["BuildingUpgrads"][0]["ResourceTypeForBuildingUpgrade"]
              [0]["Current"] = 100000;
         }},
        {"a holder without its level record",
         [](Json& r) { r["BuildingUpgradsHolders"][2]["BuildingUpgradeLevelSave"] = nullptr; }},
        {"wood and stone at the largest int",
         [](Json& r) {
             r["Wood"]["Value"] = 2147483647;
             r["Stone"]["Value"] = 2147483647;
         }},
        {"money at the extremes",
         [](Json& r) { r["Money"]["Value"] = std::numeric_limits<std::int32_t>::min(); }},
        {"upgrade levels at the largest int",
         [](Json& r) {
             r["InventoryLevel"] = 2147483647;
             r["AxeUpgradeLevel"] = 2147483647;
             r["PickUpgradeLevel"] = -2147483647;
             r["WeaponUpgradeLevel"] = 2147483647;
         }},
        {"a position far off the island",
         [](Json& r) {
             r["PlayerPosition"] = Json::array({1e30, 1e30, -1e30});
         }},
        {"invalid UTF-8 in a saved text",
         [](Json& r) {
             Json quest = {{"Index", 0},
                           {"PreDiscription", std::string("\xff\xfe bad")},
                           {"PostDiscription", std::string("\xc3")},
                           {"IsActive", true}};
             r["QuestSave"] = quest;
         }},
    };
    for (const Case& c : cases) {
        Json record = BaseRecord();
        c.change(record);
        ExpectStartsCleanly(Stored(record), c.what);
    }
}

// A player saved far off the island (or nowhere at all) starts where a new game starts, not
// stranded where no navmesh reaches.
TEST(SavedRecordMutation, PositionOffTheIslandStartsAtTheStartPoint) {
    const Json start = SharedGame().Start(Stored(BaseRecord())).dump["Player"]["position"];
    ASSERT_TRUE(start.is_array());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Json positions[] = {Json::array({1e30, 1e30, -1e30}), Json::array({nan, 0.0, 0.0}),
                              Json::array({0.0, -1e7, 3.0})};
    for (const Json& saved : positions) {
        Json record = BaseRecord();
        record["PlayerPosition"] = saved;
        const Game::Outcome outcome = SharedGame().Start(Stored(record));
        ASSERT_EQ(outcome.problem, "") << saved;
        const Json& at = outcome.dump["Player"]["position"];
        for (int i : {0, 2})
            EXPECT_NEAR(at[i].get<double>(), start[i].get<double>(), 0.5) << saved;
    }
}

TEST(SavedRecordMutation, DeepNestingIsKeptAside) {
    for (std::size_t depth : {200u, 10000u, 30000u}) {
        const std::string stored = DeeplyNested(depth);
        const Game::Outcome outcome = SharedGame().Start(stored, 1);
        EXPECT_EQ(outcome.problem, "") << depth << " levels";
        EXPECT_TRUE(outcome.rejected) << depth << " levels";
        EXPECT_TRUE(outcome.keptAside) << depth << " levels";
    }
}

// The seeded run: two thousand mutations of the record (of its graph, of its bytes and of the
// stored text) decoded and checked, a sample of them played through a whole start.
TEST(SavedRecordMutation, SeededMutationsNeverCrashAndRejectedRecordsAreKept) {
    std::mt19937 random(20261225);
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    const Json& base = BaseRecord();
    int started = 0, keptAside = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string stored;
        const unsigned kind = random() % 10;
        if (kind < 6) {
            Json record = base;
            for (int n = 1 + random() % 3; n > 0; --n)
                MutateGraph(record, random);
            stored = Stored(record);
        } else if (kind < 9) {
            std::vector<std::uint8_t> bytes = Json::to_cbor(base);
            MutateBytes(bytes, random);
            stored = Stored(bytes);
        } else {
            stored = Stored(base);
            stored[random() % stored.size()] = "!*=\n\0A"[random() % 6];
        }
        // Every record is decoded the way start-up decodes it; one in 250 plays a whole start
        // (a start costs as much as a few hundred decodes).
        if (i % 250 != 0) {
            for (const std::string& key : store.KeysWithPrefix(PlayerDataInstaller::kCorruptPrefix))
                store.DeleteKey(key);
            store.SetString(PlayerDataInstaller::saveKey, stored);
            engine::Log log;
            engine::LogCapture capture(log);
            auto record = PlayerDataInstaller::LoadOrKeepAside(store, SharedGame().registry, log);
            ASSERT_NE(record, nullptr);
            const auto kept = store.KeysWithPrefix(PlayerDataInstaller::kCorruptPrefix);
            ASSERT_EQ(kept.empty(), !capture.Contains(engine::LogLevel::Error, "could not be read"))
                << "mutation " << i;
            if (!kept.empty()) {
                ++keptAside;
                ASSERT_EQ(store.GetString(kept.front()), stored) << "mutation " << i;
            }
            // What start-up hands on is wholly in range: a second repair finds nothing.
            const Corvel::RecordRepair again = Corvel::RepairLoadedRecord(*record);
            ASSERT_EQ(again.corrupt, "") << "mutation " << i;
            ASSERT_TRUE(again.repairs.empty()) << "mutation " << i << ": " << again.repairs[0];
            continue;
        }
        ++started;
        const Game::Outcome outcome = SharedGame().Start(stored, 2);
        ASSERT_EQ(outcome.problem, "") << "mutation " << i;
        ASSERT_EQ(outcome.rejected, outcome.keptAside) << "mutation " << i;
        if (outcome.keptAside) ++keptAside;
    }
    EXPECT_GT(keptAside, 100) << "the mutations hardly ever break a record: they test little";
    EXPECT_EQ(started, 8);
}
