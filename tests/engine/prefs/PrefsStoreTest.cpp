/*
 * Exercises a key-value store kept in SQLite, in memory for how values behave and in a TempDir for
 * what reaches the disk. Numbers go in through typed setters and come back both typed and as text,
 * which pins the stored form as well as the round trip. The file tests reopen the store or look at
 * the database through a raw connection, so a value held only by the live object cannot pass. In
 * the refusal tests the order matters: seed the rows, plant the trigger from outside, then open
 * the store under test.
 */
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefsError;
using engine::PrefsStore;
using prefs_test::TempDir;

struct TextCase {
    std::string key;
    std::string value;
    const char* what;
};

// Builds a fresh list on each call, so the writing loop and the checking loop compare against
// equal but separate copies. The value with a NUL is given its length, since building it from the
// bare literal would stop after "a".
std::vector<TextCase> TextCases() {
    return {
        {"plain", "value", "plain text"},
        {"empty", "", "empty value"},
        {"", "under the empty key", "empty key"},
        {"it's; DROP TABLE prefs; --", "'); DELETE FROM prefs; --", "SQL in key and value"},
        {"unicode", "Lichtw\xC3\xA4rter \xE2\x9C\xA6", "UTF-8"},
        {"nul", std::string("a\0b", 3), "embedded NUL"},
        {"large", std::string(64 * 1024, 'Q'), "64 KiB"},
    };
}

TEST(PrefsStore, RoundTripsTexts) {
    PrefsStore store = PrefsStore::InMemory();
    // All keys are written before the first is read, so a key that overwrote or damaged another
    // one would show up here.
    for (const TextCase& c : TextCases())
        store.SetString(c.key, c.value);
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.Find(c.key), c.value);
        EXPECT_EQ(store.GetString(c.key, "fallback"), c.value);
    }
}

TEST(PrefsStore, StoresAnEmptyViewAsEmptyTextNotNull) {
    PrefsStore store = PrefsStore::InMemory();
    // A default string_view has a null data pointer, and SQLite binds a null text pointer as NULL,
    // which the NOT NULL value column of the table refuses. The empty value has to arrive as text
    // of length zero.
    store.SetString("k", std::string_view{});
    EXPECT_EQ(store.Find("k"), "");
}

TEST(PrefsStore, AbsentKeysGiveTheFallback) {
    PrefsStore store = PrefsStore::InMemory();
    EXPECT_FALSE(store.HasKey("missing"));
    // Find separates an absent key from an empty value; the getters cannot, once the fallback is
    // itself empty.
    EXPECT_EQ(store.Find("missing"), std::nullopt);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
}

TEST(PrefsStore, OverwritesAndDeletes) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetString("k", "first");
    store.SetString("other", "kept");
    store.SetString("k", "second");
    EXPECT_EQ(store.GetString("k"), "second");

    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    // Deleting a key that is already gone is a no-op, not an error.
    EXPECT_NO_THROW(store.DeleteKey("k"));
    EXPECT_EQ(store.GetString("other"), "kept");
}

TEST(PrefsStore, RoundTripsIntsAsDecimalText) {
    PrefsStore store = PrefsStore::InMemory();
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {-1, "-1"},
        {36, "36"},
        {std::numeric_limits<int>::max(), "2147483647"},
        {std::numeric_limits<int>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        store.SetInt("i", value);
        // The fallback 99 is none of the values tried, so a read that failed to parse could not
        // pass as a round trip.
        EXPECT_EQ(store.GetInt("i", 99), value);
        EXPECT_EQ(store.GetString("i"), text);
    }
}

TEST(PrefsStore, RoundTripsFloatsInShortestText) {
    PrefsStore store = PrefsStore::InMemory();
    const std::vector<std::pair<float, std::string>> cases = {
        {10.0f, "10"}, {2.5f, "2.5"}, {0.25f, "0.25"}, {0.1f, "0.1"}, {-3.75f, "-3.75"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        store.SetFloat("f", value);
        EXPECT_EQ(store.GetFloat("f", 99.0f), value);
        EXPECT_EQ(store.GetString("f"), text);
    }
    // These values have no short decimal form to compare with, so only the exact round trip is
    // checked. The text must keep enough digits to give back the same float, at both ends of the
    // range and for a fraction that does not terminate.
    for (const float exact : {std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f}) {
        store.SetFloat("f", exact);
        EXPECT_EQ(store.GetFloat("f"), exact);
    }
    store.SetFloat("f", -0.0f);
    // -0.0f == 0.0f holds, so only the sign bit shows whether the minus survived. The fallback
    // 1.0f has that bit clear and would fail the check.
    EXPECT_TRUE(std::signbit(store.GetFloat("f", 1.0f)));
}

TEST(PrefsStore, TextThatIsNotWhollyANumberGivesTheFallback) {
    PrefsStore store = PrefsStore::InMemory();
    // The whole text must be the number: a leading space, trailing letters or a fraction all
    // disqualify it. 99999999999 is well formed but above the int maximum of 2147483647, and must
    // give the fallback rather than a clamped or wrapped value.
    const std::vector<std::string> notInts = {"", "abc", "12abc", " 12", "2.5", "99999999999"};
    for (const std::string& text : notInts) {
        SCOPED_TRACE(text);
        store.SetString("n", text);
        EXPECT_EQ(store.GetInt("n", -5), -5);
    }
    // 1e99 is a proper number but far above the largest float, about 3.4e38, so it counts as
    // unreadable and does not become infinity.
    const std::vector<std::string> notFloats = {"", "abc", "1.5x", " 1.5", "1e99"};
    for (const std::string& text : notFloats) {
        SCOPED_TRACE(text);
        store.SetString("n", text);
        EXPECT_EQ(store.GetFloat("n", -5.0f), -5.0f);
    }
    // Values carry no type of their own: text that reads as an int is also a valid float.
    store.SetString("n", "7");
    EXPECT_EQ(store.GetFloat("n"), 7.0f);
}

TEST(PrefsStore, WritesABatch) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetString("a", "old");
    store.Write({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"a", "4"}});
    EXPECT_EQ(store.GetString("a"), "4");  // later entries win
    EXPECT_EQ(store.GetString("b"), "2");
    EXPECT_EQ(store.GetString("c"), "3");
    // An empty batch is allowed and does nothing visible.
    EXPECT_NO_THROW(store.Write({}));
}

TEST(PrefsStore, PersistsAcrossReopen) {
    TempDir dir;
    {
        // The inner scope destroys this store before the next one opens, so the checks below read
        // what was left in the file.
        PrefsStore store = PrefsStore::Open(dir.path());
        store.SetString("saveKey", std::string(64 * 1024, 'x'));
        store.SetInt("coins", 1234);
        store.SetFloat("volume", 0.75f);
        store.SetString("gone", "soon");
        store.DeleteKey("gone");
    }
    PrefsStore store = PrefsStore::Open(dir.path());
    EXPECT_EQ(store.Path(), dir.file().string());
    EXPECT_EQ(store.GetString("saveKey"), std::string(64 * 1024, 'x'));
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST(PrefsStore, FileIsPlainTableForOutsideTools) {
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, before the raw connection
    // opens the file.
    PrefsStore::Open(dir.path()).SetInt("coins", 12);
    // SQLite keeps the text of the CREATE statement, so this comparison is exact: a change in
    // spacing, column order or constraints in the store's schema fails here.
    EXPECT_EQ(
        prefs_test::RawQueryText(dir.file(), "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(prefs_test::RawQueryText(dir.file(), "SELECT value FROM prefs WHERE key = 'coins'"),
              "12");
    // Even a value written by SetInt is stored as text, not as an SQLite integer.
    EXPECT_EQ(prefs_test::RawQueryText(dir.file(), "SELECT typeof(value) FROM prefs"), "text");
}

TEST(PrefsStore, OpensTablesWrittenByOutsideTools) {
    TempDir dir;
    // Table and column names differ in case from the store's own. SQLite matches identifiers
    // without regard to case, and any check the store makes of an existing table has to do the
    // same.
    prefs_test::RawExec(dir.file(),
                        "create table Prefs(KEY text primary key, Value text not null);"
                        "insert into Prefs values('coins', '5');");
    PrefsStore store = PrefsStore::Open(dir.path());
    EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST(PrefsStore, TreatsAnEmptyFileAsANewStore) {
    TempDir dir;
    // A file of zero bytes is a valid empty database to SQLite, so opening it must create the
    // table and not report a damaged file.
    prefs_test::WriteBytes(dir.file(), "");
    PrefsStore store = PrefsStore::Open(dir.path());
    store.SetString("k", "v");
    EXPECT_EQ(PrefsStore::Open(dir.path()).GetString("k"), "v");
}

// A trigger that makes SQLite refuse one key, failing the write part-way through.
struct Refusal {
    const char* raise;
    const char* what;
};

// The three kinds of RAISE leave SQLite in different states. ABORT undoes the failing statement
// but keeps the transaction open, FAIL also keeps what that statement had already changed, and
// ROLLBACK ends the transaction itself, so a further ROLLBACK finds none to end. The batch must
// come out undone in all three.
TEST(PrefsStore, FailedBatchLeavesThePreviousValues) {
    const std::vector<Refusal> refusals = {
        {"RAISE(ABORT, 'refused')", "statement aborted"},
        {"RAISE(FAIL, 'refused')", "statement failed, earlier rows kept"},
        {"RAISE(ROLLBACK, 'refused')", "transaction rolled back by SQLite"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        TempDir dir;
        PrefsStore::Open(dir.path()).Write({{"a", "old a"}, {"b", "old b"}});
        // The trigger is planted after the seeding and before the store under test opens. It lets
        // other keys through, so the entries listed ahead of "poison" can be written before the
        // refusal comes.
        prefs_test::RawExec(dir.file(), std::string("CREATE TRIGGER refuse BEFORE INSERT ON prefs "
                                                    "WHEN NEW.key = 'poison' BEGIN SELECT ") +
                                            refusal.raise + "; END;");
        PrefsStore store = PrefsStore::Open(dir.path());

        try {
            store.Write({{"a", "new a"}, {"b", "new b"}, {"c", "new c"}, {"poison", "x"}});
            ADD_FAILURE() << "the batch should have failed";
        } catch (const PrefsError& error) {
            // The error has to name the database file and carry SQLite's own message, here the
            // text given to RAISE.
            EXPECT_NE(std::string(error.what()).find(dir.file().string()), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("refused"), std::string::npos) << error.what();
        }
        // Read through the same store that failed: its connection must already see the old values,
        // without a reopen.
        EXPECT_EQ(store.GetString("a"), "old a");
        EXPECT_EQ(store.GetString("b"), "old b");
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_FALSE(store.HasKey("poison"));

        // No transaction is left hanging: the next write commits and survives a reopen.
        store.SetString("a", "after");
        store.Write({{"b", "after"}});
        PrefsStore reopened = PrefsStore::Open(dir.path());
        EXPECT_EQ(reopened.GetString("a"), "after");
        EXPECT_EQ(reopened.GetString("b"), "after");
        // If the failed batch were still pending, the later writes could have committed "c" along
        // with their own values.
        EXPECT_FALSE(reopened.HasKey("c"));
    }
}

TEST(PrefsStore, FailedSetLeavesThePreviousValue) {
    TempDir dir;
    PrefsStore::Open(dir.path()).SetString("k", "old");
    // The trigger fires on UPDATE, so the test relies on an overwrite reaching SQLite as an update
    // of the existing row, as an upsert does. Replacing the row by delete and insert would not set
    // it off.
    prefs_test::RawExec(dir.file(),
                        "CREATE TRIGGER refuse BEFORE UPDATE ON prefs "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    PrefsStore store = PrefsStore::Open(dir.path());
    EXPECT_THROW(store.SetString("k", "new"), PrefsError);
    EXPECT_THROW(store.SetInt("k", 3), PrefsError);
    EXPECT_EQ(store.GetString("k"), "old");
}

}  // namespace
