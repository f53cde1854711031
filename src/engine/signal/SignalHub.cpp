/*
 * Owns signals in a map keyed by type; the header's Get asks Find first and calls Store on a miss.
 */
#include "engine/signal/SignalHub.h"

#include <utility>

namespace engine {

SignalBase* SignalHub::Find(std::type_index key) const {
    auto it = signals_.find(key);
    return it == signals_.end() ? nullptr : it->second.get();
}

SignalBase& SignalHub::Store(std::type_index key, std::unique_ptr<SignalBase> signal) {
    // Bound before the move, which leaves the pointer empty.
    SignalBase& stored = *signal;
    signals_.emplace(key, std::move(signal));
    return stored;
}

std::size_t SignalHub::listenerCount() const {
    std::size_t count = 0;
    for (const auto& [key, signal] : signals_)
        count += signal->listenerCount();
    return count;
}

}  // namespace engine
