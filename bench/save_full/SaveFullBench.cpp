// A whole save of a late-game record (serialize, encode, commit) next to a raw SQLite write of
// the same stored text, in one run: the encoding should not dominate the commit.
#include <benchmark/benchmark.h>

#include "data/DataTypes.h"
#include "data/save/PlayerData.h"
#include "framework/save/PlayerDataInstaller.h"
#include "save_full/LateGameRecord.h"
#include "save_raw/RawWrite.h"

namespace {

using namespace Corvel;
using bench::LateGameRecord;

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
