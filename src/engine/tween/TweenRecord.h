#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTrack.h"

namespace engine::detail {

// One tween as the manager keeps it.
struct TweenRecord {
    enum class State { Playing, Paused, Finished };

    std::uint64_t id = 0;
    // Addressing and liveness; a tween without a target is never dropped.
    Ref<Object> target;
    bool targeted = false;
    std::unique_ptr<TweenTrack> track;

    Ease ease = Ease::OutQuad;
    float duration = 0.0f;
    float delay = 0.0f;
    // Game time since the tween (re)started, delay included.
    float elapsed = 0.0f;
    // How many times it plays; negative plays forever.
    int loops = 1;
    State state = State::Playing;
    // Start values captured for the current run.
    bool started = false;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace engine::detail
