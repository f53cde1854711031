#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/prefs/Base64.h"
#include "save_raw/RawWrite.h"

namespace {

// Through the store, on a file: what a save costs below the encoding.
void BM_StoreReplace_File(benchmark::State& state) {
    bench::ScratchDir dir;
    engine::PrefsStore store = engine::PrefsStore::Open(dir.path());
    bench::MeasureStoreWrite(state, store, "saveKey", bench::SaveSizedText());
}
BENCHMARK(BM_StoreReplace_File)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same transaction through the bare API with the store's settings: the store's overhead.
void BM_BareReplace_File_Delete_Full(benchmark::State& state) {
    bench::ScratchDir dir;
    bench::BareSqliteWriter writer(dir.path() / "prefs.sqlite3", "DELETE", "FULL");
    bench::MeasureBareWrite(state, writer, "saveKey", bench::SaveSizedText());
}
BENCHMARK(BM_BareReplace_File_Delete_Full)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The alternative journal, for comparison: atomic too, but no longer durable on power loss.
void BM_BareReplace_File_Wal_Normal(benchmark::State& state) {
    bench::ScratchDir dir;
    bench::BareSqliteWriter writer(dir.path() / "prefs.sqlite3", "WAL", "NORMAL");
    bench::MeasureBareWrite(state, writer, "saveKey", bench::SaveSizedText());
}
BENCHMARK(BM_BareReplace_File_Wal_Normal)->UseRealTime()->Unit(benchmark::kMicrosecond);

// No disk at all: the CPU part of a replacement.
void BM_StoreReplace_InMemory(benchmark::State& state) {
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    bench::MeasureStoreWrite(state, store, "saveKey", bench::SaveSizedText());
}
BENCHMARK(BM_StoreReplace_InMemory)->Unit(benchmark::kMicrosecond);

// The text step of a save whose encoded form is ~64 KiB.
std::vector<std::uint8_t> SaveSizedBytes() {
    std::vector<std::uint8_t> bytes(bench::kSaveTextBytes / 4 * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131);
    return bytes;
}

void BM_Base64Encode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = SaveSizedBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Base64::Encode(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMicrosecond);

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = engine::Base64::Encode(SaveSizedBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Base64::Decode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
