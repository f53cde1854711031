/*
 * Turns an event into a single line of JSON, the kind deciding both the type text and whether a
 * name or a level is written.
 */
#include "engine/sdk/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

namespace engine {

const char* KindName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::Custom:
            return "custom";
        case AnalyticsEventKind::ProgressionStart:
            return "progression_start";
        case AnalyticsEventKind::ProgressionComplete:
            return "progression_complete";
        case AnalyticsEventKind::ProgressionFailed:
            return "progression_failed";
    }
    // Reached only by a value that is none of the named kinds.
    return "custom";
}

std::string ToJsonLine(const AnalyticsEvent& event) {
    // The ordered variant writes keys as they were inserted; the plain json type would sort them.
    nlohmann::ordered_json line;
    line["type"] = KindName(event.kind);
    if (event.kind == AnalyticsEventKind::Custom)
        line["name"] = event.name;
    else
        line["level"] = event.level;
    if (event.params) {
        // Made an object explicitly, so that an empty record is written as {} and not as null.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : event.params->entries())
            params[key] = value;
        line["params"] = std::move(params);
    }
    // Texts come from game code and may hold any bytes; a bad byte must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
