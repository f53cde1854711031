#pragma once

#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

// A listener for an event, a signal, a button or a tween that calls `call` on `owner` while the
// owner lives and does nothing once it has been destroyed. `call` is a member function of the
// owner (`WhileAlive(this, &MarketSystem::SellAll)`) or any callable taking the owner first
// (`WhileAlive(this, [](Door& door, int step) { ... })`); the listener takes whatever arguments
// its source passes and hands them on. This is how a component or a system subscribes to
// something that may outlive it.
template <class T, class Call>
auto WhileAlive(T* owner, Call call) {
    return [self = Ref<T>(owner), call = std::move(call)](auto&&... args) {
        if (T* target = self.get())
            std::invoke(call, *target, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
