#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "framework/utils/LogExtensions.h"

namespace Corvel {

namespace detail {

// Only feeds the discarded debug line, so any readable form of the key will do.
template <class TKey>
std::string KeyName(const TKey& key) {
    if constexpr (requires { ToString(key); }) {
        return std::string(ToString(key));
    } else if constexpr (std::is_enum_v<TKey>) {
        return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
    } else if constexpr (std::is_arithmetic_v<TKey>) {
        return std::to_string(key);
    } else if constexpr (std::is_convertible_v<const TKey&, std::string>) {
        return std::string(key);
    } else {
        return "?";
    }
}

}  // namespace detail

// Keyed state machine: states registered under keys, one of them current. It only tracks which
// state is current and announces changes; what a state does is up to its listeners.
template <class TKey, class TState>
class FSMProcessor {
  public:
    // Registered states in the order they were added.
    using StateMap = std::vector<std::pair<TKey, TState>>;

    // Raised after a state becomes current / before the current state is left.
    engine::Event<TKey> OnStateEnter;
    engine::Event<TKey> OnStateExit;

    // A key that is already registered keeps its first state.
    void AddState(TKey key, TState state) {
        if (Find(key)) return;
        states_.emplace_back(std::move(key), std::move(state));
    }

    // Throws std::out_of_range for a key that was never registered.
    const TState& GetState(const TKey& key) const { return Require(key); }

    std::vector<TState> GetAllStates() const {
        std::vector<TState> all;
        all.reserve(states_.size());
        for (const auto& entry : states_)
            all.push_back(entry.second);
        return all;
    }

    // Changing to the current key still leaves and re-enters it. An unregistered key throws
    // std::out_of_range before anything is raised, leaving the machine as it was.
    void ChangeState(const TKey& key) {
        Require(key);
        if (hasCurrent_) OnStateExit.Raise(currentKey_);
        LogExtensions::Log("State changed to <color=orange>" + detail::KeyName(key) + "</color>");
        // Looked up again: an exit listener may have registered states meanwhile.
        currentState_ = Require(key);
        currentKey_ = key;
        hasCurrent_ = true;
        OnStateEnter.Raise(key);
    }

    const TKey& CurrentStateKey() const { return currentKey_; }
    // Value-initialised (empty for pointer types) until the first ChangeState.
    const TState& CurrentState() const { return currentState_; }
    bool HasCurrentState() const { return hasCurrent_; }
    const StateMap& states() const { return states_; }

  private:
    const TState* Find(const TKey& key) const {
        for (const auto& entry : states_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    const TState& Require(const TKey& key) const {
        if (const TState* state = Find(key)) return *state;
        throw std::out_of_range("FSMProcessor: no state registered under key " +
                                detail::KeyName(key));
    }

    StateMap states_;
    TKey currentKey_{};
    TState currentState_{};
    bool hasCurrent_ = false;
};

}  // namespace Corvel
