/*
 * Custom events and level reports all pass through Send, which logs them, appends them to the
 * outbox if there is one and keeps them in memory. A level handle only points back to its module.
 */
#include "engine/sdk/AnalyticsModule.h"

#include <string>
#include <utility>

namespace engine {

AnalyticsModule::AnalyticsModule(Log& log, std::optional<std::filesystem::path> outbox)
    : log_(log) {
    if (outbox) outbox_.emplace(log, std::move(*outbox));
}

void AnalyticsModule::CustomEvent(std::string_view name) {
    // With no record the line has no "params" at all; an empty record would still write one.
    Send({AnalyticsEventKind::Custom, std::string(name), 0, std::nullopt});
}

void AnalyticsModule::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    Send({AnalyticsEventKind::Custom, std::string(name), 0, params});
}

AnalyticsLevel AnalyticsModule::LevelEvent(int level) {
    return AnalyticsLevel(*this, level);
}

void AnalyticsModule::InitializeGameAnalytics() {
    ++gameAnalyticsInits_;
    log_.Info("analytics: game analytics initialised");
}

void AnalyticsModule::Send(AnalyticsEvent event) {
    // Built before the event is moved away below, and shared by log and outbox.
    const std::string line = ToJsonLine(event);
    log_.Info("analytics: " + line);
    if (outbox_) {
        outbox_->Append(line);
        // Trimmed before the push: with 64 events held, the oldest is erased, 63 stay and the new
        // one makes 64 again.
        if (sent_.size() >= kKeptWithOutbox)
            sent_.erase(sent_.begin(), sent_.end() - (kKeptWithOutbox - 1));
    }
    sent_.push_back(std::move(event));
}

void AnalyticsLevel::Start(const AnalyticsParams& params) const {
    sdk_->Send({AnalyticsEventKind::ProgressionStart, {}, level_, params});
}

void AnalyticsLevel::Complete(const AnalyticsParams& params) const {
    sdk_->Send({AnalyticsEventKind::ProgressionComplete, {}, level_, params});
}

void AnalyticsLevel::Failed(const AnalyticsParams& params) const {
    sdk_->Send({AnalyticsEventKind::ProgressionFailed, {}, level_, params});
}

}  // namespace engine
