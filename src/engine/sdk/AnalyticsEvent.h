#pragma once

#include <optional>
#include <string>

#include "engine/sdk/AnalyticsParams.h"

namespace engine {

enum class AnalyticsEventKind { Custom, ProgressionStart, ProgressionComplete, ProgressionFailed };

// One event as the SDK sent it.
struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    std::string name;  // custom events only
    int level = 0;     // progression reports only
    // Absent for a custom event sent by name alone; progression reports always carry one.
    std::optional<AnalyticsParams> params;

    bool operator==(const AnalyticsEvent&) const = default;
};

// "custom", "progression_start", "progression_complete", "progression_failed".
const char* KindName(AnalyticsEventKind kind);

// The outbox line: {"type":…,"name":…} for custom events, {"type":…,"level":…} for progression
// reports, plus "params" as an object in record order when the event carries a record.
std::string ToJsonLine(const AnalyticsEvent& event);

}  // namespace engine
