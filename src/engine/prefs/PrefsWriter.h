#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class PrefsStore;

// Writes preference values on its own thread so the frame never waits on the disk. Requests
// for the same key coalesce (the latest value wins) and every batch is one transaction, so a
// kill at any moment leaves either the previous or the new value. A write that fails (a lock
// held elsewhere, a full disk) keeps its values and is retried with growing pauses until the
// store takes it again.
class PrefsWriter {
  public:
    struct Retry {
        std::chrono::milliseconds first{100};
        std::chrono::milliseconds longest{5000};
    };

    struct Status {
        bool failing = false;
        std::string lastError;       // the latest failure's reason while failing
        std::uint64_t batches = 0;   // committed transactions
        std::uint64_t failures = 0;  // failed attempts since the writer started
    };

    explicit PrefsWriter(PrefsStore& store) : PrefsWriter(store, Retry{}) {}
    PrefsWriter(PrefsStore& store, Retry retry);
    // Writes what is still pending (waiting at most `kCloseWait`), then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    static constexpr std::chrono::milliseconds kCloseWait{5000};

    // Never touches the store on the caller's thread.
    void Request(std::string key, std::string value);
    // Waits until everything requested so far is committed; false when `timeout` passed first.
    // Retries at the shortest pause meanwhile: whoever flushes is about to leave.
    bool Flush(std::chrono::milliseconds timeout);
    Status status() const;

  private:
    void Run();
    bool Idle() const { return pending_.empty() && !writing_; }

    PrefsStore& store_;
    Retry retry_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread: work or stop
    std::condition_variable done_;  // flushers: a batch ended
    std::map<std::string, std::string> pending_;
    bool writing_ = false;
    bool stop_ = false;
    int hurry_ = 0;
    bool gaveUp_ =
        false;  // the last flush timed out: closing does not wait again  // flushers waiting
    Status status_;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
