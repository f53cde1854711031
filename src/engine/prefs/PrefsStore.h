#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsError.h"

namespace engine {

// String, int and float preferences by key, kept in one SQLite table
// `prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)` so outside tools can read them.
// Every value is stored as text. Each Set is its own transaction; Write commits
// several keys in one. Failures throw PrefsError.
class PrefsStore {
  public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // Opens (or creates) `directory`/prefs.sqlite3. An existing file is validated with
    // reads only and is left as it was when it turns out not to be a preference store.
    static PrefsStore Open(const std::filesystem::path& directory);
    // Opens an existing store for reading only: nothing is created or written, and every write
    // throws. Throws PrefsError when there is no store or it is not one.
    static PrefsStore OpenReadOnly(const std::filesystem::path& directory);
    // A private database that lives as long as the store; for tests.
    static PrefsStore InMemory();

    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    ~PrefsStore();

    // The database file, or ":memory:".
    const std::string& Path() const;

    bool HasKey(std::string_view key) const;
    // The stored text, or nothing when the key is absent.
    std::optional<std::string> Find(std::string_view key) const;

    // Every entry, by key.
    Entries All() const;

    // Absent keys, and texts that are not wholly a number of the asked kind, give the fallback.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    // Written in the shortest text that reads back as the same float.
    void SetFloat(std::string_view key, float value);

    // All entries or none: on failure the previous values stay and PrefsError is thrown.
    void Write(const Entries& entries);

    // Every key that starts with `prefix`, in ascending order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;

    // Removing an absent key is not an error.
    void DeleteKey(std::string_view key);

  private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
