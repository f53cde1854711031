/*
 * Appends a line to the file and judges success by the stream's state.
 */
#include "engine/sdk/AnalyticsOutbox.h"

#include <fstream>

namespace engine {

bool AnalyticsOutbox::Append(std::string_view line) {
    std::ofstream out(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (out) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.put('\n');
        // Flushed here so that a write error shows in the state tested next.
        out.flush();
    }
    if (out) {
        failing_ = false;
        return true;
    }
    if (!failing_) log_.Error("analytics: cannot write the outbox " + path_.string());
    failing_ = true;
    return false;
}

}  // namespace engine
