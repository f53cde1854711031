#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/SceneModule.h"
#include "engine/signal/Signal.h"

namespace engine {

// Hands out the one instance of each signal class. A scene module, not a global: the signals
// and their listeners live and die with the scene, so a reloaded scene starts with none.
class SignalHub final : public SceneModule {
  public:
    template <class S>
    S& Get() {
        static_assert(std::is_base_of_v<SignalBase, S>,
                      "a signal derives from engine::Signal<...>");
        static_assert(std::is_default_constructible_v<S>, "a signal adds nothing to its base");
        const std::type_index key(typeid(S));
        if (SignalBase* found = Find(key)) return static_cast<S&>(*found);
        return static_cast<S&>(Store(key, std::make_unique<S>()));
    }

    std::size_t signalCount() const { return signals_.size(); }
    // Listeners of every signal together.
    std::size_t listenerCount() const;

  private:
    SignalBase* Find(std::type_index key) const;
    SignalBase& Store(std::type_index key, std::unique_ptr<SignalBase> signal);

    std::unordered_map<std::type_index, std::unique_ptr<SignalBase>> signals_;
};

}  // namespace engine
