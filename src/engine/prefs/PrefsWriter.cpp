#include "engine/prefs/PrefsWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/prefs/PrefsStore.h"

namespace engine {

PrefsWriter::PrefsWriter(PrefsStore& store, Retry retry)
    : store_(store), retry_(retry), thread_([this] { Run(); }) {}

PrefsWriter::~PrefsWriter() {
    if (!gaveUp_) Flush(kCloseWait);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrefsWriter::Request(std::string key, std::string value) {
    {
        std::lock_guard lock(mutex_);
        pending_.insert_or_assign(std::move(key), std::move(value));
    }
    wake_.notify_one();
}

bool PrefsWriter::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ++hurry_;
    wake_.notify_all();
    const bool written = done_.wait_for(lock, timeout, [this] { return Idle(); });
    --hurry_;
    gaveUp_ = !written;
    return written;
}

PrefsWriter::Status PrefsWriter::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void PrefsWriter::Run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds pause = retry_.first;
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (stop_) return;  // the destructor has flushed already, as long as it could

        PrefsStore::Entries batch(std::make_move_iterator(pending_.begin()),
                                  std::make_move_iterator(pending_.end()));
        pending_.clear();
        writing_ = true;
        lock.unlock();
        std::string error;
        try {
            store_.Write(batch);
        } catch (const std::exception& e) {
            error = e.what();
        }
        lock.lock();
        writing_ = false;

        if (error.empty()) {
            ++status_.batches;
            status_.failing = false;
            status_.lastError.clear();
            pause = retry_.first;
            done_.notify_all();
            continue;
        }
        ++status_.failures;
        status_.failing = true;
        status_.lastError = std::move(error);
        // A value requested meanwhile is newer than the one that failed: keep it.
        for (auto& [key, value] : batch)
            pending_.try_emplace(std::move(key), std::move(value));
        done_.notify_all();
        // New requests do not cut the pause short; a flush or the end does. Even a flush
        // pauses a little, so a full disk is not hammered.
        const bool hurried = hurry_ > 0;
        wake_.wait_for(lock, hurried ? retry_.first : pause,
                       [this, hurried] { return stop_ || (!hurried && hurry_ > 0); });
        pause = hurry_ > 0 ? retry_.first : std::min(pause * 2, retry_.longest);
    }
}

}  // namespace engine
