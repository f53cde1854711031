#pragma once

// The floor under a save: one transaction that replaces one key holding a save-sized text,
// through PrefsStore and through the bare sqlite3 API. Full-save benchmarks reuse these
// pieces so their figures sit next to the raw ones.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace bench {

constexpr std::size_t kSaveTextBytes = 64 * 1024;

// Text in the Base64 alphabet, the same for every run, standing in for an encoded save.
inline std::string SaveSizedText(std::size_t bytes = kSaveTextBytes) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(bytes, 'A');
    std::uint32_t state = 2463534242u;
    for (char& c : text) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = kAlphabet[state % kAlphabet.size()];
    }
    return text;
}

// A fresh directory under the system temp directory, removed with its contents.
class ScratchDir {
  public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("lk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The same table and the same one-key transaction as PrefsStore, with nothing around it.
class BareSqliteWriter {
  public:
    // `journalMode` is "DELETE" (what PrefsStore uses) or "WAL"; `synchronous` "FULL" or
    // "NORMAL".
    BareSqliteWriter(const std::filesystem::path& file, std::string_view journalMode,
                     std::string_view synchronous) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open(file.c_str(), &raw);
        db_.reset(raw);
        if (rc != SQLITE_OK) Fail();
        Exec("PRAGMA journal_mode = " + std::string(journalMode));
        Exec("PRAGMA synchronous = " + std::string(synchronous));
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        begin_ = Prepare("BEGIN IMMEDIATE");
        upsert_ = Prepare(
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        commit_ = Prepare("COMMIT");
    }

    void Replace(std::string_view key, std::string_view value) {
        Step(begin_.get());
        sqlite3_bind_text64(upsert_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(upsert_.get(), 2, value.data(), value.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        Step(upsert_.get());
        sqlite3_clear_bindings(upsert_.get());
        Step(commit_.get());
    }

  private:
    struct DbCloser {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    [[noreturn]] void Fail() const {
        throw std::runtime_error(std::string("bare sqlite: ") + sqlite3_errmsg(db_.get()));
    }
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
    }
    Stmt Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            Fail();
        }
        return Stmt(stmt);
    }
    void Step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) Fail();
    }

    std::unique_ptr<sqlite3, DbCloser> db_;  // closed after the statements below
    Stmt begin_;
    Stmt upsert_;
    Stmt commit_;
};

// Each iteration is one committed replacement of `key`. The text changes by one character
// between iterations so every commit really writes new content.
template <typename WriteFn>
void MeasureReplacements(benchmark::State& state, std::string value, WriteFn&& write) {
    for (auto _ : state) {
        value[0] = value[0] == 'A' ? 'B' : 'A';
        write(std::string_view(value));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(value.size()));
}

inline void MeasureStoreWrite(benchmark::State& state, engine::PrefsStore& store,
                              std::string_view key, std::string value) {
    MeasureReplacements(state, std::move(value),
                        [&](std::string_view text) { store.SetString(key, text); });
}

inline void MeasureBareWrite(benchmark::State& state, BareSqliteWriter& writer,
                             std::string_view key, std::string value) {
    MeasureReplacements(state, std::move(value),
                        [&](std::string_view text) { writer.Replace(key, text); });
}

}  // namespace bench
