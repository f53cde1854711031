#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Common base so the hub can own signals of any payload.
class SignalBase {
  public:
    SignalBase() = default;
    virtual ~SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    virtual std::size_t listenerCount() const = 0;
};

// A typed signal with a fixed payload. A game signal derives from the arity it carries and adds
// nothing: `class OnTrolleySignal : public engine::Signal<> {};`.
//
// Listeners run in ascending `order`; listeners with the same order run in the order they were
// added. Dispatch is synchronous: every listener has returned before Dispatch does, and a
// listener that dispatches another signal finishes that inner dispatch first. A dispatch
// reaches only the listeners present when it starts: one added during it waits for the next
// dispatch, one removed during it is skipped if it has not run yet. Nothing is ever queued.
template <class... Args>
class Signal : public SignalBase {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token AddListener(Handler handler, int order = 0) {
        auto listener =
            std::make_shared<Listener>(Listener{++lastToken_, order, std::move(handler)});
        // Insert after every listener of the same or a lower order: stable by addition.
        auto at = std::upper_bound(
            listeners_.begin(), listeners_.end(), order,
            [](int o, const std::shared_ptr<Listener>& l) { return o < l->order; });
        listeners_.insert(at, std::move(listener));
        return lastToken_;
    }

    // False when the token is unknown (never issued or already removed).
    bool RemoveListener(Token token) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [token](const auto& l) { return l->token == token; });
        if (it == listeners_.end()) return false;
        (*it)->removed = true;
        listeners_.erase(it);
        return true;
    }

    void Dispatch(Args... args) {
        if (listeners_.empty()) return;
        // A snapshot keeps the dispatch stable while listeners subscribe or leave.
        const auto snapshot = listeners_;
        for (const auto& listener : snapshot)
            if (!listener->removed) listener->handler(args...);
    }

    std::size_t listenerCount() const override { return listeners_.size(); }

  private:
    struct Listener {
        Token token;
        int order;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace engine
