// A whole save of a late-game record (serialize, encode, commit) next to a raw SQLite write of
// the same stored text, in one run: the encoding should not dominate the commit.
#include <benchmark/benchmark.h>

#include "data/DataTypes.h"
#include "data/save/PlayerData.h"
#include "framework/save/PlayerDataInstaller.h"
#include "save_raw/RawWrite.h"

namespace {

using namespace Corvel;

// 50 quests, 30 buildings with 5 level steps of three prices each, 20 helpers.
PlayerData LateGameRecord() {
    PlayerData data;
    for (int i = 0; i < 50; ++i) {
        auto quest = std::make_shared<QuestSave>();
        quest->Index = i % 15;
        quest->CollectForCompletedQuest = 10 + i;
        quest->CollectedProgress = i;
        quest->PreDiscription = "Collect ";
        quest->PostDiscription = " pieces of wood for the lighthouse";
        data.QuestSaves.push_back(quest);
    }
    data.QuestSave = data.QuestSaves[42];
    data.LastQuest = data.QuestSaves[42];
    for (int b = 0; b < 30; ++b) {
        auto holder = std::make_shared<BuildingUpgradsHolder>();
        holder->SetBuildID(b);
        holder->BuildingUpgradeLevelSave->Level = b % 5;
        holder->BuildingUpgradeLevelSave->Health = 100.0f + b;
        for (int step = 0; step < 5; ++step) {
            auto level = std::make_shared<BuildingLevelUpgrade>();
            for (ResourceType type :
                 {ResourceType::Wood, ResourceType::Stone, ResourceType::Money}) {
                auto price = std::make_shared<ResourceTypeForBuildingUpgrade>();
                price->ResourceType = type;
                price->ResourceCount = 10 * (step + 1);
                price->Current = step;
                level->ResourceTypeForBuildingUpgrade.push_back(price);
            }
            holder->BuildingUpgrads.push_back(level);
        }
        data.BuildingUpgradsHolders.push_back(holder);
        data.BuildingUpgradeSaves.push_back(holder->BuildingUpgradeLevelSave);
    }
    for (int h = 0; h < 20; ++h)
        data.HelperSaves.push_back(std::make_shared<HelperSave>(HelperSave{h}));
    data.Reousrces[ResourceType::Money] = data.Money;
    data.Reousrces[ResourceType::Wood] = data.Wood;
    data.Reousrces[ResourceType::Stone] = data.Stone;
    return data;
}

struct Fixture {
    Fixture() { RegisterDataTypes(registry); }
    engine::TypeRegistry registry;
    bench::ScratchDir dir;
    PlayerData record = LateGameRecord();
};

void BM_FullSave(benchmark::State& state) {
    Fixture f;
    engine::PrefsStore store = engine::PrefsStore::Open(f.dir.path());
    for (auto _ : state) {
        ++f.record.Money->Value;  // every save writes new content
        PlayerDataInstaller::Write(f.record, store, f.registry);
    }
    state.counters["bytes"] = static_cast<double>(store.GetString("saveKey").size());
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMicrosecond);

// The stored text of the same record, written with the bare sqlite3 API and the store's
// journal settings.
void BM_RawWriteOfTheSameText(benchmark::State& state) {
    Fixture f;
    engine::PrefsStore scratch = engine::PrefsStore::InMemory();
    PlayerDataInstaller::Write(f.record, scratch, f.registry);
    bench::BareSqliteWriter writer(f.dir.path() / "raw.sqlite3", "DELETE", "FULL");
    bench::MeasureBareWrite(state, writer, "saveKey", scratch.GetString("saveKey"));
}
BENCHMARK(BM_RawWriteOfTheSameText)->Unit(benchmark::kMicrosecond);

// Serialize and encode only, to show where the time of a save goes.
void BM_EncodeOnly(benchmark::State& state) {
    Fixture f;
    engine::PrefsStore memory = engine::PrefsStore::InMemory();
    for (auto _ : state)
        PlayerDataInstaller::Write(f.record, memory, f.registry);
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
