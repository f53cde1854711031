// What a save costs the frame now that the disk is written on a background thread: encoding
// the late-game record and handing it over, next to a raw SQLite write of the same text in the
// same run (what every save used to cost the frame).
#include <benchmark/benchmark.h>

#include "app/GameHost.h"
#include "data/DataTypes.h"
#include "engine/prefs/PrefsWriter.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/SaveChannel.h"
#include "framework/save/SaveExtension.h"
#include "save_full/LateGameRecord.h"
#include "save_raw/RawWrite.h"

namespace {

using namespace Corvel;

struct Fixture {
    Fixture() { RegisterDataTypes(registry); }
    engine::TypeRegistry registry;
    bench::ScratchDir dir;
    PlayerData record = bench::LateGameRecord();
};

// The frame's share of a save: what the save event runs on the main thread.
void BM_SaveRequest(benchmark::State& state) {
    Fixture f;
    engine::PrefsStore store = engine::PrefsStore::Open(f.dir.path());
    engine::PrefsWriter writer(store);
    SaveChannel channel(store, &writer);
    for (auto _ : state) {
        ++f.record.Money->Value;  // every save writes new content
        channel.Write(PlayerDataInstaller::saveKey, SaveExtension::Text(f.record, f.registry));
    }
    writer.Flush(engine::PrefsWriter::kCloseWait);
    state.counters["commits"] = static_cast<double>(writer.status().batches);
}
BENCHMARK(BM_SaveRequest)->Unit(benchmark::kMicrosecond);

// The same on the island as it is played: the game's own save event on its own record.
void BM_SaveRequestInTheGame(benchmark::State& state) {
    bench::ScratchDir dir;
    app::HostSettings settings;
    settings.saveDir = dir.path();
    settings.contentDir = LK_DEFAULT_CONTENT_DIR;
    app::GameHost host(settings);
    for (int i = 0; i < 5; ++i)
        host.Step(1.0f / 60.0f);
    Bootstrap& root = *Bootstrap::Instance();
    for (auto _ : state) {
        ++root.PlayerData()->Money->Value;
        root.SaveGame();
    }
    host.FlushSaves();
    state.counters["bytes"] =
        static_cast<double>(host.prefs().GetString(PlayerDataInstaller::saveKey).size());
}
BENCHMARK(BM_SaveRequestInTheGame)->Unit(benchmark::kMicrosecond);

void BM_RawWriteOfTheSameText(benchmark::State& state) {
    Fixture f;
    const std::string text = SaveExtension::Text(f.record, f.registry);
    bench::BareSqliteWriter writer(f.dir.path() / "raw.sqlite3", "DELETE", "FULL");
    bench::MeasureBareWrite(state, writer, "saveKey", text);
}
BENCHMARK(BM_RawWriteOfTheSameText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
