/*
 * Keeps text values by key in one SQLite table, behind a connection and a set of prepared
 * statements that Impl owns. Opening a file checks directory and file access, then the schema, and
 * only then prepares the statements, which need the table to exist. A lookup by key or a change
 * takes the Impl mutex, binds and steps through Run, and leaves the statement reset for the next
 * call. Single and batched writes share one transaction path, WriteAll, while numbers travel as
 * text through SetString and Find. Failed opens, reads and writes end in a PrefsError.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <charconv>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite takes this name as a request for a private in-memory database, not as a file.
constexpr std::string_view kInMemoryPath = ":memory:";
// IsPrefsShape must accept exactly what this creates, or a store made here could not be opened
// again.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

[[noreturn]] void ThrowOpenError(const std::string& path, std::string_view reason) {
    throw PrefsError("cannot open preference store \"" + path + "\": " + std::string(reason));
}

// Copies the message at once, because a later call on the same connection may overwrite it. SQLite
// leaves the handle null only when it could not allocate one.
std::string SqliteReason(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    std::string reason = sqlite3_errmsg(db);
    if (const int err = sqlite3_system_errno(db); err != 0) {
        reason += " (" + std::generic_category().message(err) + ")";
    }
    return reason;
}

// SQLite compares identifiers without regard to ASCII case, so a table named PREFS is the same
// table to it. The unsigned casts matter because std::tolower is undefined for negative values
// other than EOF.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

// The view points into SQLite's memory and dies with the next step, reset or finalize, so callers
// compare or copy it straight away. The text is fetched before its length, since fetching may
// convert the value and change its size. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

// Binds, steps, and on scope exit resets the statement and drops its bindings, so the
// bound text (which SQLite does not copy) is never referenced after the caller's data is gone.
class Run {
  public:
    explicit Run(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // The reset also ends the read: HasKey and Find stop at the first row, and a statement left
    // there would keep its read lock on the file. Its result is ignored because the failing step
    // has already reported the error.
    ~Run() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Parameters count from 1, matching ?1 in the SQL. The length is passed along, so the text
    // needs no terminator.
    int Bind(int index, std::string_view text) {
        // A null pointer would bind SQL NULL, not an empty text.
        const char* data = text.data() != nullptr ? text.data() : "";
        return sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

StmtHandle Prepare(sqlite3* db, const std::string& path, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // Owned before the result is checked, so the throw below cannot leak it. A failed prepare
    // leaves a null statement, which the handle simply ignores.
    StmtHandle handle(stmt);
    if (rc != SQLITE_OK) ThrowOpenError(path, SqliteReason(db));
    return handle;
}

void Execute(sqlite3* db, const std::string& path, const char* sql) {
    StmtHandle stmt = Prepare(db, path, sql);
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) ThrowOpenError(path, SqliteReason(db));
}

// What the schema of an existing file holds, found with reads only.
struct SchemaSurvey {
    // Counts indexes too, so an intact store gives at least 2: the table and the index SQLite
    // makes for its text primary key. Only zero, a database with nothing in it, has a meaning of
    // its own.
    int objects = 0;
    std::optional<std::string> prefsType;  // "table", "view", ... when something is named prefs
};

SchemaSurvey SurveySchema(sqlite3* db, const std::string& path) {
    // The first read of a file that is not a database fails here, before anything is written.
    StmtHandle stmt = Prepare(db, path, "SELECT type, name FROM sqlite_master");
    SchemaSurvey survey;
    int rc = sqlite3_step(stmt.get());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get())) {
        ++survey.objects;
        if (EqualsNoCase(ColumnText(stmt.get(), 1), "prefs")) {
            survey.prefsType = std::string(ColumnText(stmt.get(), 0));
        }
    }
    // The loop also ends on an error, and a survey cut short must not pass for an empty database,
    // or EnsureSchema would try to create the table.
    if (rc != SQLITE_DONE) ThrowOpenError(path, SqliteReason(db));
    return survey;
}

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    // Position within the primary key, counted from 1; 0 for a column outside it.
    int primaryKey = 0;
};

// Quotes "notnull" because NOTNULL is an operator in SQLite's grammar. Rows arrive in column
// order, which IsPrefsShape relies on.
std::vector<Column> ReadPrefsColumns(sqlite3* db, const std::string& path) {
    StmtHandle stmt =
        Prepare(db, path, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    std::vector<Column> columns;
    int rc = sqlite3_step(stmt.get());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get())) {
        columns.push_back(
            {std::string(ColumnText(stmt.get(), 0)), std::string(ColumnText(stmt.get(), 1)),
             sqlite3_column_int(stmt.get(), 2) != 0, sqlite3_column_int(stmt.get(), 3)});
    }
    if (rc != SQLITE_DONE) ThrowOpenError(path, SqliteReason(db));
    return columns;
}

// Does not ask for NOT NULL on the key, because SQLite does not imply it for a text primary key
// and kCreateTable does not state it. Requiring 0 for the value column rules out a key made of
// both columns.
bool IsPrefsShape(const std::vector<Column>& columns) {
    if (columns.size() != 2) return false;
    const Column& key = columns[0];
    const Column& value = columns[1];
    return EqualsNoCase(key.name, "key") && EqualsNoCase(key.type, "TEXT") && key.primaryKey == 1 &&
           EqualsNoCase(value.name, "value") && EqualsNoCase(value.type, "TEXT") && value.notNull &&
           value.primaryKey == 0;
}

// Makes sure the file holds our table; `mayCreate` makes it in a database that holds nothing yet.
void EnsureSchema(sqlite3* db, const std::string& path, bool mayCreate = true) {
    const SchemaSurvey survey = SurveySchema(db, path);
    // Covers a file just created and an existing one of zero length. Without mayCreate an empty
    // database falls through to the missing table error.
    if (survey.objects == 0 && mayCreate) {
        Execute(db, path, kCreateTable);
        return;
    }
    if (!survey.prefsType) ThrowOpenError(path, "the database holds no prefs table");
    if (*survey.prefsType != "table") {
        ThrowOpenError(path, "prefs is a " + *survey.prefsType + ", not a table");
    }
    if (!IsPrefsShape(ReadPrefsColumns(db, path))) {
        ThrowOpenError(path, "the prefs table is not (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    }
}

void CheckDirectory(const fs::path& directory, const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(directory, ec);
    const std::string quoted = "\"" + directory.string() + "\"";
    // Tested before ec, because a missing path may set ec as well and would then get the vaguer
    // message. fs::status follows links, so a link to a directory is accepted.
    if (status.type() == fs::file_type::not_found) {
        ThrowOpenError(path, "the directory " + quoted + " does not exist");
    }
    if (ec) ThrowOpenError(path, "cannot inspect the directory " + quoted + ": " + ec.message());
    if (!fs::is_directory(status)) ThrowOpenError(path, quoted + " is not a directory");
}

// SQLite's report of a refused open can name the wrong errno, so ask the system first.
void CheckAccess(const fs::path& target, int mode, std::string_view failure,
                 const std::string& path) {
    if (::access(target.c_str(), mode) == 0) return;
    // errno is read right after access, before other calls can change it.
    const std::string reason = std::generic_category().message(errno);
    ThrowOpenError(path, "\"" + target.string() + "\" " + std::string(failure) + ": " + reason);
}

DbHandle OpenDatabase(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually returns a connection even when the open fails. It holds the reason and still
    // has to be closed, so it is owned before the check.
    DbHandle db(raw);
    if (rc != SQLITE_OK) ThrowOpenError(path, SqliteReason(db.get()));
    return db;
}

}  // namespace

struct PrefsStore::Impl {
    // A background writer and the main thread share the connection and its statements.
    std::mutex mutex;
    std::string path;
    DbHandle db;  // declared before the statements so it is closed after them
    StmtHandle select;
    StmtHandle exists;
    StmtHandle upsert;
    StmtHandle remove;
    StmtHandle keys;
    StmtHandle begin;
    StmtHandle commit;
    StmtHandle rollback;

    // Compiling a statement looks up the table, so the schema must be in place by now. If one
    // Prepare throws, the members already built finalize their statements and close the
    // connection.
    Impl(std::string dbPath, DbHandle handle) : path(std::move(dbPath)), db(std::move(handle)) {
        select = Prepare(db.get(), path, "SELECT value FROM prefs WHERE key = ?1");
        exists = Prepare(db.get(), path, "SELECT 1 FROM prefs WHERE key = ?1");
        upsert = Prepare(db.get(), path,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        remove = Prepare(db.get(), path, "DELETE FROM prefs WHERE key = ?1");
        // substr, not LIKE: a prefix may hold "%" or "_".
        keys = Prepare(db.get(), path,
                       "SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
        // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here,
        // after the busy timeout, and not halfway through the entries.
        begin = Prepare(db.get(), path, "BEGIN IMMEDIATE");
        commit = Prepare(db.get(), path, "COMMIT");
        rollback = Prepare(db.get(), path, "ROLLBACK");
    }

    // Reads the connection's latest error, so call it before anything else uses the connection.
    // The message is complete before unwinding runs the destructor of Run.
    [[noreturn]] void Fail(std::string_view what, std::string_view key) const {
        throw PrefsError("preference store \"" + path + "\": cannot " + std::string(what) + " \"" +
                         std::string(key) + "\": " + SqliteReason(db.get()));
    }

    // Runs BEGIN or COMMIT, which yield no rows. The key serves only to word the error.
    void StepControl(sqlite3_stmt* stmt, std::string_view key) {
        Run run(stmt);
        if (run.Step() != SQLITE_DONE) Fail("write", key);
    }

    void Upsert(std::string_view key, std::string_view value) {
        Run run(upsert.get());
        if (run.Bind(1, key) != SQLITE_OK || run.Bind(2, value) != SQLITE_OK ||
            run.Step() != SQLITE_DONE) {
            // Throwing destroys Run first, so the statement is reset before WriteAll rolls back.
            Fail("write", key);
        }
    }

    void RollbackIfOpen() {
        // Autocommit is off only inside a transaction. Some errors, such as a full disk, can make
        // SQLite end it by itself, and a second ROLLBACK would then fail.
        if (sqlite3_get_autocommit(db.get()) != 0) return;  // SQLite already rolled back
        Run run(rollback.get());
        // The result is dropped: the exception already under way carries the original reason.
        run.Step();
    }

    // One transaction for the whole range; any failure undoes all of it.
    template <typename Range>
    void WriteAll(const Range& entries) {
        // Nothing to write means no transaction, and the next line needs a first entry. A key that
        // occurs twice ends up with its later value.
        if (entries.empty()) return;
        const std::string_view firstKey = entries.begin()->first;
        // Stands outside the try because a failed BEGIN leaves no transaction to undo.
        StepControl(begin.get(), firstKey);
        try {
            for (const auto& [key, value] : entries)
                Upsert(key, value);
            // Inside the try because a COMMIT refused by a lock leaves the transaction open, and
            // the next BEGIN would fail unless it is rolled back.
            StepControl(commit.get(), firstKey);
        } catch (...) {
            RollbackIfOpen();
            throw;
        }
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// A moved-from store has no Impl left, so it may only be destroyed or assigned to.
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
PrefsStore::~PrefsStore() = default;

PrefsStore PrefsStore::Open(const std::filesystem::path& directory) {
    const std::string path = (directory / kFileName).string();
    CheckDirectory(directory, path);

    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as existing and no database is created
    // at its target.
    const bool exists = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    // The journal of every commit is created beside the file.
    CheckAccess(directory, W_OK | X_OK, "is not a writable directory", path);
    if (exists) CheckAccess(path, R_OK | W_OK, "cannot be read and written", path);
    // An existing file is never created over: it is opened as it is and inspected first.
    const int flags = exists ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    DbHandle db = OpenDatabase(path, flags);
    // SQLite may fall back to a read-only connection when read-write access is refused, and the
    // open still succeeds. Catching that here beats failing at the first write.
    if (sqlite3_db_readonly(db.get(), "main") == 1) ThrowOpenError(path, "the file is read-only");
    // An outside tool reading the file may hold a lock for a moment.
    sqlite3_busy_timeout(db.get(), 1000);

    EnsureSchema(db.get(), path);
    // Rollback journal with full syncs: a commit is whole after a crash or power loss.
    Execute(db.get(), path, "PRAGMA synchronous = FULL");
    return PrefsStore(std::make_unique<Impl>(path, std::move(db)));
}

PrefsStore PrefsStore::OpenReadOnly(const std::filesystem::path& directory) {
    const std::string path = (directory / kFileName).string();
    CheckDirectory(directory, path);
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
        ThrowOpenError(path, "there is no preference store in \"" + directory.string() + "\"");
    // Read access to the file is enough here; unlike Open, the directory need not be writable.
    CheckAccess(path, R_OK, "cannot be read", path);
    DbHandle db = OpenDatabase(path, SQLITE_OPEN_READONLY);
    sqlite3_busy_timeout(db.get(), 1000);
    EnsureSchema(db.get(), path, false);
    return PrefsStore(std::make_unique<Impl>(path, std::move(db)));
}

PrefsStore PrefsStore::InMemory() {
    const std::string path(kInMemoryPath);
    DbHandle db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A new in-memory database is empty, so the table is created without a survey. It must exist
    // before Impl prepares its statements.
    Execute(db.get(), path, kCreateTable);
    return PrefsStore(std::make_unique<Impl>(path, std::move(db)));
}

const std::string& PrefsStore::Path() const {
    // Needs no lock, because the path is not changed after construction.
    return impl_->path;
}

bool PrefsStore::HasKey(std::string_view key) const {
    // Declared before Run in each locked method, so the statement is reset before the mutex is
    // released to another thread.
    std::lock_guard lock(impl_->mutex);
    Run run(impl_->exists.get());
    if (run.Bind(1, key) != SQLITE_OK) impl_->Fail("read", key);
    const int rc = run.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("read", key);
    return rc == SQLITE_ROW;
}

std::optional<std::string> PrefsStore::Find(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    Run run(impl_->select.get());
    if (run.Bind(1, key) != SQLITE_OK) impl_->Fail("read", key);
    const int rc = run.Step();
    // No row means the key is absent. A stored empty text does give a row and returns an empty
    // string, not nullopt.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) impl_->Fail("read", key);
    return std::string(ColumnText(run.get(), 0));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    // Find takes the mutex itself. Locking here as well would deadlock, since std::mutex is not
    // recursive.
    std::optional<std::string> text = Find(key);
    return text ? std::move(*text) : std::string(fallback);
}

namespace {

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text must be consumed: "42" parses, while "42 ", "+42" and an empty text do not.
    // For int, "1.5" stops at the point and "99999999999" is out of range.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return number;
}

}  // namespace

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    const std::optional<std::string> text = Find(key);
    if (!text) return fallback;
    return ParseWhole<int>(*text).value_or(fallback);
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    const std::optional<std::string> text = Find(key);
    if (!text) return fallback;
    // A whole number stored by SetInt also reads as a float, so "7" gives 7.0, whereas GetInt
    // refuses "1.5".
    return ParseWhole<float>(*text).value_or(fallback);
}

PrefsStore::Entries PrefsStore::All() const {
    StmtHandle stmt =
        Prepare(impl_->db.get(), impl_->path, "SELECT key, value FROM prefs ORDER BY key");
    Entries out;
    int rc = sqlite3_step(stmt.get());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get()))
        out.emplace_back(ColumnText(stmt.get(), 0), ColumnText(stmt.get(), 1));
    // A step that fails midway must not pass for the end of the table, or a partial list would
    // look complete.
    if (rc != SQLITE_DONE) impl_->Fail("read", "every key");
    return out;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    // One pair of views gives WriteAll the range it expects without copying the texts. They stay
    // valid because the caller's data outlives this call.
    const std::array<std::pair<std::string_view, std::string_view>, 1> entry{{{key, value}}};
    impl_->WriteAll(entry);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    std::array<char, 32> buffer{};
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminator,
    // so the length comes from result.ptr: 0.1f is stored as "0.1".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    SetString(key, std::string_view(buffer.data(), result.ptr));
}

void PrefsStore::Write(const Entries& entries) {
    // Holds the mutex across the whole transaction, so a locked call on another thread cannot slip
    // its statement into it.
    std::lock_guard lock(impl_->mutex);
    impl_->WriteAll(entries);
}

std::vector<std::string> PrefsStore::KeysWithPrefix(std::string_view prefix) const {
    std::lock_guard lock(impl_->mutex);
    Run run(impl_->keys.get());
    // An empty prefix matches every key, since substr then yields an empty text for each.
    if (run.Bind(1, prefix) != SQLITE_OK) impl_->Fail("list", prefix);
    std::vector<std::string> found;
    int rc = run.Step();
    for (; rc == SQLITE_ROW; rc = run.Step())
        found.emplace_back(ColumnText(run.get(), 0));
    if (rc != SQLITE_DONE) impl_->Fail("list", prefix);
    return found;
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Run run(impl_->remove.get());
    // A single DELETE outside BEGIN commits by itself. SQLite reports SQLITE_DONE whether or not a
    // row matched.
    if (run.Bind(1, key) != SQLITE_OK || run.Step() != SQLITE_DONE) impl_->Fail("delete", key);
}

}  // namespace engine
