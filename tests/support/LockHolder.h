/*
 * Opens its own SQLite connection and leaves an exclusive transaction open on it, so no other
 * connection can write to the file until Release or the destructor ends it.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

// An outside program holding a database's write lock until it lets go.
class LockHolder {
  public:
    explicit LockHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        char* error = nullptr;
        if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, &error) != SQLITE_OK) {
            // A throwing constructor gets no destructor call, so the connection is closed here,
            // after the message is copied out of SQLite's buffer.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot lock: " + message);
        }
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void Release() {
        // Null after the first release, which lets the destructor follow an explicit call.
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace testing_support
