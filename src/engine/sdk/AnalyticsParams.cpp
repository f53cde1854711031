/*
 * Keeps entries in a vector searched from the front, each key held once.
 */
#include "engine/sdk/AnalyticsParams.h"

namespace engine {

void AnalyticsParams::Add(std::string key, std::string value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the vector, so a later Add may leave it dangling.
const std::string* AnalyticsParams::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

}  // namespace engine
