/*
 * Hands each record to the background writer when there is one, otherwise writes it to the store
 * on the calling thread, and reports failure in the same form for both routes.
 */
#include "framework/save/SaveChannel.h"

#include <utility>

#include "engine/prefs/PrefsError.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsWriter.h"

namespace Corvel {

void SaveChannel::Write(const std::string& key, std::string text) {
    if (writer_) {
        writer_->Request(key, std::move(text));
        return;
    }
    try {
        store_.SetString(key, text);
        inline_ = {};
    } catch (const engine::PrefsError& e) {
        inline_ = {true, e.what()};
    }
}

bool SaveChannel::Flush(std::chrono::milliseconds timeout) {
    // Without a writer nothing is ever pending, so the timeout goes unused and the answer is
    // whether the last write succeeded, or true before the first.
    return writer_ ? writer_->Flush(timeout) : !inline_.failing;
}

SaveChannel::Status SaveChannel::status() const {
    if (!writer_) return inline_;
    const engine::PrefsWriter::Status s = writer_->status();
    return {s.failing, s.lastError};
}

}  // namespace Corvel
