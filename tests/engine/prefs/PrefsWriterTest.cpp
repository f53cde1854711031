#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsWriter.h"
#include "support/LockHolder.h"

namespace {

using testing_support::LockHolder;

using namespace std::chrono_literals;
using engine::PrefsStore;
using engine::PrefsWriter;
using prefs_test::TempDir;

constexpr PrefsWriter::Retry kQuickRetry{20ms, 200ms};

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A value that shows whether it arrived whole: its number, a body whose length and letter
// follow from the number, and the number again.
std::string Record(long n) {
    const std::string number = std::to_string(n);
    const auto length = static_cast<std::size_t>(2000 + (n * 7919) % 30000);
    return number + ":" + std::string(length, char('a' + n % 26)) + ":" + number;
}

std::string Head(const std::string& text) {
    return text.substr(0, 24) + "... (" + std::to_string(text.size()) + " characters)";
}

bool IsWholeRecord(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    return text == Record(std::stol(text.substr(0, colon)));
}

}  // namespace

TEST(PrefsWriter, RequestsLandInTheStoreAndTheLatestValueOfAKeyWins) {
    TempDir dir;
    PrefsStore store = PrefsStore::Open(dir.path());
    PrefsWriter writer(store, kQuickRetry);
    for (int i = 0; i <= 50; ++i)
        writer.Request("saveKey", Record(i));
    writer.Request("other", "x");
    ASSERT_TRUE(writer.Flush(5s));
    EXPECT_EQ(Head(store.GetString("saveKey")), Head(Record(50)));
    EXPECT_EQ(store.GetString("other"), "x");
    EXPECT_FALSE(writer.status().failing);
}

TEST(PrefsWriter, ALockedStoreKeepsTheValuesAndTakesTheNewestOnceFree) {
    TempDir dir;
    PrefsStore store = PrefsStore::Open(dir.path());
    store.SetString("saveKey", Record(0));
    PrefsWriter writer(store, kQuickRetry);
    LockHolder lock(dir.file());

    writer.Request("saveKey", Record(1));
    ASSERT_TRUE(WaitFor([&] { return writer.status().failing; })) << "the lock is never noticed";
    EXPECT_NE(writer.status().lastError.find("locked"), std::string::npos)
        << writer.status().lastError;
    // Saves asked for meanwhile coalesce into the one that waits.
    for (int i = 2; i <= 40; ++i)
        writer.Request("saveKey", Record(i));
    EXPECT_FALSE(writer.Flush(50ms)) << "nothing can be written while the lock is held";

    lock.Release();
    ASSERT_TRUE(writer.Flush(5s));
    EXPECT_EQ(Head(store.GetString("saveKey")), Head(Record(40)));
    const PrefsWriter::Status status = writer.status();
    EXPECT_FALSE(status.failing);
    EXPECT_TRUE(status.lastError.empty());
    EXPECT_GE(status.failures, 1u);
    EXPECT_LE(status.batches, 2u) << "39 requests during the lock are one write, not many";
}

// The disk fills up under the game (a file size limit stands in for a full disk) and space
// comes back later. Run in a child process: the limit binds the whole process.
TEST(PrefsWriterDeathTest, AFullDiskIsRetriedUntilSpaceComesBack) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this directory
    TempDir dir;
    {
        PrefsStore store = PrefsStore::Open(dir.path());
        store.SetString("saveKey", Record(0));
    }
    const auto fullDiskThenSpace = [&] {
        PrefsStore store = PrefsStore::Open(dir.path());
        PrefsWriter writer(store, kQuickRetry);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t roomy = limit.rlim_cur;
        limit.rlim_cur = 16 * 1024;  // the file already holds about this much
        setrlimit(RLIMIT_FSIZE, &limit);
        writer.Request("saveKey", Record(12345));  // some 30 KB: more than fits
        if (!WaitFor([&] { return writer.status().failing; })) _exit(10);
        if (writer.Flush(100ms)) _exit(11);
        limit.rlim_cur = roomy;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!writer.Flush(5s)) _exit(12);
        if (writer.status().failing) _exit(13);
        if (store.GetString("saveKey") != Record(12345)) _exit(14);
        _exit(0);
    };
    EXPECT_EXIT(fullDiskThenSpace(), testing::ExitedWithCode(0), "");
    PrefsStore store = PrefsStore::Open(dir.path());
    EXPECT_EQ(Head(store.GetString("saveKey")), Head(Record(12345)));
}

// The process dies at an arbitrary moment while it writes: what is stored afterwards is one of
// the values it wrote, whole, never a mix or a torn page.
TEST(PrefsWriter, AKillAtAnyMomentLeavesAWholeRecord) {
    TempDir dir;
    {
        PrefsStore store = PrefsStore::Open(dir.path());
        store.SetString("saveKey", Record(0));
    }
    long lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                PrefsStore store = PrefsStore::Open(dir.path());
                PrefsWriter writer(store, kQuickRetry);
                for (long n = 1;; ++n) {
                    writer.Request("saveKey", Record(round * 1000000L + n));
                    std::this_thread::sleep_for(std::chrono::microseconds(200 + n % 700));
                }
            } catch (...) {
            }
            _exit(1);  // never back into the test runner
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + round * 7));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        PrefsStore store = PrefsStore::Open(dir.path());
        const std::string text = store.GetString("saveKey");
        ASSERT_TRUE(IsWholeRecord(text)) << "round " << round << ": " << Head(text);
        lastSeen = std::stol(text.substr(0, text.find(':')));
    }
    EXPECT_GT(lastSeen, 0);
}
