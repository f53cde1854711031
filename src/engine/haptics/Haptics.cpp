/*
 * Counts each pulse and passes those made while enabled to the backend.
 */
#include "engine/haptics/Haptics.h"

namespace engine {

void Haptics::Pulse() {
    ++pulses_;
    if (!enabled_) return;
    ++delivered_;
    if (backend_) backend_(kDefaultPulse);
}

}  // namespace engine
