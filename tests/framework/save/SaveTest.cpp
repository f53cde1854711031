/*
 * Puts player records through the save format and back: object graph to CBOR, CBOR to base64,
 * base64 into a preferences store. The fixture holds the registry, store and log that these calls
 * share, and LateGameRecord supplies a well-filled record with objects reachable by several paths.
 * Later tests damage the stored text or its bytes and check that the loader still returns a usable
 * record.
 */
#include <gtest/gtest.h>

#include <random>

#include "data/DataTypes.h"
#include "data/save/PlayerData.h"
#include "engine/content/RecordWriter.h"
#include "engine/core/Log.h"
#include "engine/prefs/Base64.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/SaveExtension.h"

using namespace Corvel;

namespace {

// The test framework builds a new fixture for each test, so the store starts empty. The types are
// registered in the constructor because both writing and loading are handed this registry.
class SaveTest : public ::testing::Test {
  protected:
    SaveTest() { RegisterDataTypes(registry); }

    // Every field by name, shared records written in full at each place.
    engine::Json Fields(const PlayerData& data) {
        return engine::RecordWriter(registry, engine::JsonMode::Dump).Write(data);
    }

    std::shared_ptr<PlayerData> LoadBack() {
        return PlayerDataInstaller::LoadOrKeepAside(store, registry, log);
    }

    engine::TypeRegistry registry;
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    engine::Log log;
};

// Several objects are deliberately reachable in more than one way: quest 1 through the list,
// QuestSave and LastQuest, the three resources through their fields and the map, and the
// building's level save through its holder and a list. The round-trip test relies on this sharing,
// so keep it when adding data.
PlayerData LateGameRecord() {
    PlayerData data;
    data.FirstLaunch = true;
    data.Money->Value = 120;
    data.Wood->Value = 7;
    data.Stone->Value = 3;
    for (int i = 0; i < 3; ++i) {
        auto quest = std::make_shared<QuestSave>();
        quest->Index = i;
        quest->CollectForCompletedQuest = 10 + i;
        quest->PreDiscription = "Collect ";
        quest->PostDiscription = " wood";
        data.QuestSaves.push_back(quest);
    }
    data.QuestSave = data.QuestSaves[1];
    // This also marks the list element active, since both pointers lead to the same quest.
    data.QuestSave->IsActive = true;
    data.LastQuest = data.QuestSaves[1];
    data.AxeItemData = std::make_shared<ItemData>();
    data.AxeItemData->ItemType = DropItmes::Axe3;
    data.AxeItemData->AxeSpeed = 0.25f;
    data.ToolsDropped = {7, 14};
    data.PlayerPosition = {1.5f, 0.0f, -22.25f};
    data.Reousrces[ResourceType::Money] = data.Money;
    data.Reousrces[ResourceType::Wood] = data.Wood;
    data.Reousrces[ResourceType::Stone] = data.Stone;
    data.HelperSaves.push_back(std::make_shared<HelperSave>(HelperSave{2}));
    auto holder = std::make_shared<BuildingUpgradsHolder>();
    holder->SetBuildID(4);
    holder->BuildingUpgradeLevelSave->Level = 2;
    holder->BuildingUpgradeLevelSave->Health = 75.5f;
    auto step = std::make_shared<BuildingLevelUpgrade>();
    auto price = std::make_shared<ResourceTypeForBuildingUpgrade>();
    price->ResourceType = ResourceType::Stone;
    price->ResourceCount = 12;
    price->Current = 5;
    step->ResourceTypeForBuildingUpgrade.push_back(price);
    holder->BuildingUpgrads.push_back(step);
    data.BuildingUpgradsHolders.push_back(holder);
    // The same object as inside the holder, not a copy.
    data.BuildingUpgradeSaves.push_back(holder->BuildingUpgradeLevelSave);
    return data;
}

}  // namespace

TEST_F(SaveTest, NewRecordHasItsDefaults) {
    PlayerData fresh;
    ASSERT_TRUE(fresh.Money && fresh.Wood && fresh.Stone);
    EXPECT_EQ(fresh.Money->Value, 0);
    EXPECT_EQ(fresh.QuestSave, nullptr);
    EXPECT_EQ(fresh.AxeItemData, nullptr);
    EXPECT_TRUE(fresh.BuildingUpgradsHolders.empty());
    EXPECT_EQ(fresh.TutorialQuestCompleted(), 0);
}

TEST_F(SaveTest, RoundTripKeepsEveryFieldAndObjectIdentity) {
    const PlayerData saved = LateGameRecord();
    PlayerDataInstaller::Write(saved, store, registry);
    const auto loaded = LoadBack();

    // The dump writes shared records out in full, so this compares values alone. A loader that
    // made separate copies would still pass here, which is why the pointer checks follow.
    EXPECT_EQ(Fields(*loaded), Fields(saved));
    ASSERT_NE(loaded->QuestSave, nullptr);
    EXPECT_EQ(loaded->QuestSave, loaded->QuestSaves[1]) << "the active quest is a list element";
    EXPECT_EQ(loaded->LastQuest, loaded->QuestSaves[1]);
    // The progress starts at 0, so adding 3 through one pointer and reading 3 through the other
    // shows a single object.
    loaded->QuestSave->CollectedProgress += 3;
    EXPECT_EQ(loaded->QuestSaves[1]->CollectedProgress, 3);
    EXPECT_EQ(loaded->Reousrces.at(ResourceType::Wood), loaded->Wood);
    EXPECT_EQ(loaded->BuildingUpgradeSaves[0],
              loaded->BuildingUpgradsHolders[0]->BuildingUpgradeLevelSave);
    EXPECT_EQ(loaded->BuildingUpgradsHolders[0]->BuildID(), 4);
    EXPECT_EQ(loaded->PickItemData, nullptr);
}

TEST_F(SaveTest, StoredTextIsStandardBase64OfTheRecordGraphAsCbor) {
    const PlayerData record = LateGameRecord();
    PlayerDataInstaller::Write(record, store, registry);
    const std::string text = store.GetString("saveKey");
    // Some base64 encoders wrap long output; the stored text has to be one unbroken line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto bytes = engine::Base64::Decode(text);
    ASSERT_TRUE(bytes);
    // The streamed encoding reads back as exactly the graph the JSON writer describes.
    const engine::Json graph = engine::Json::from_cbor(*bytes);
    EXPECT_EQ(graph.dump(), engine::RecordWriter(registry).Write(record).dump());
    EXPECT_TRUE(graph.contains("Reousrces"));
    // The active quest comes first in field order, so the list element refers back to it.
    ASSERT_TRUE(graph["QuestSaves"][1].contains("$ref"));
    EXPECT_EQ(graph["QuestSaves"][1]["$ref"], graph["QuestSave"]["$id"]);
}

TEST_F(SaveTest, FirstLaunchStartsNewAndWritesNothingUntilTheFirstSave) {
    const auto first = LoadBack();
    // Despite its name the flag is false in a new record. Finding it true after the write below
    // therefore proves that the value came from the store.
    EXPECT_FALSE(first->FirstLaunch);
    EXPECT_FALSE(store.HasKey("saveKey"));
    first->FirstLaunch = true;
    PlayerDataInstaller::Write(*first, store, registry);
    EXPECT_TRUE(LoadBack()->FirstLaunch);
}

TEST_F(SaveTest, UnreadableTextStartsNewLogsAndKeepsTheOldTextAside) {
    PlayerDataInstaller::Write(LateGameRecord(), store, registry);
    const std::string good = store.GetString("saveKey");
    // The cases break at different depths: text that is not base64, bytes that are not CBOR (0xff
    // is the break code and cannot start an item), then well-formed CBOR with the wrong content,
    // namely an array at the top, a string where Money needs an object, and a reference to an id
    // that nothing defines.
    const std::vector<std::string> corrupt = {
        "not base64 at all!",
        good.substr(0, good.size() / 2),                                      // truncated
        engine::Base64::Encode(std::vector<std::uint8_t>{0xff, 0x00, 0x13}),  // foreign bytes
        engine::Base64::Encode(engine::Json::to_cbor(engine::Json::array({1, 2}))),
        engine::Base64::Encode(engine::Json::to_cbor({{"Money", "lots"}})),  // wrong shape
        engine::Base64::Encode(engine::Json::to_cbor({{"QuestSave", {{"$ref", 99}}}})),
    };
    for (const std::string& text : corrupt) {
        // A store and a log capture for each case keep the error count at one and the backup keys
        // apart.
        engine::PrefsStore scratch = engine::PrefsStore::InMemory();
        scratch.SetString("saveKey", text);
        engine::LogCapture capture(log);
        const auto record = PlayerDataInstaller::LoadOrKeepAside(scratch, registry, log);
        EXPECT_EQ(record->Money->Value, 0) << text;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1) << text;
        // The message names the backup key, and the old text is there.
        const std::string& message = capture.entries.front().message;
        // The search starts at the opening quote. With that quote at 10 and the closing one at 28,
        // the key is the 17 characters from 11 to 27, hence end - start - 1.
        const auto start = message.find("\"saveKey.corrupt.");
        ASSERT_NE(start, std::string::npos) << message;
        const auto end = message.find('"', start + 1);
        const std::string key = message.substr(start + 1, end - start - 1);
        EXPECT_EQ(scratch.GetString(key), text) << key;
        EXPECT_EQ(scratch.GetString("saveKey"), text) << "nothing is overwritten before a save";
    }
}

TEST_F(SaveTest, RandomAndMutatedBytesNeverCrashTheLoader) {
    PlayerDataInstaller::Write(LateGameRecord(), store, registry);
    const auto good = *engine::Base64::Decode(store.GetString("saveKey"));
    engine::LogCapture quiet(log);
    // The fixed seed gives the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // Every fourth round uses pure noise of 0 to 63 bytes, which includes empty input. The
        // others start from a good record, so that the damage gets past the first checks more
        // often.
        if (round % 4 == 0) {
            bytes.resize(rng() % 64);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(rng());
        } else {
            // Up to eight bytes change; fewer if a position is drawn twice or a byte gets its old
            // value.
            const int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            // Rounds such as 3, 6 and 9 are also cut short, while 12 has already taken the noise
            // branch. The remainder is below the current size, so the result is always shorter and
            // may be empty.
            if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        }
        engine::PrefsStore scratch = engine::PrefsStore::InMemory();
        scratch.SetString("saveKey", engine::Base64::Encode(bytes));
        const auto record = PlayerDataInstaller::LoadOrKeepAside(scratch, registry, log);
        // Some damaged input may still load, so no particular values are expected, just a record
        // whose Money can be followed.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->Money, nullptr);
    }
}
