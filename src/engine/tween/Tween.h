#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
namespace detail {
struct TweenRecord;
}

// Handle to one tween of a TweenManager, by id. Every call on a handle whose tween has
// completed, been killed or dropped (or whose manager is gone) does nothing.
class Tween {
  public:
    Tween() = default;

    // Options; set them in the frame the tween is made.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Plays `loops` times from the start (negative: forever); completion comes after the last.
    Tween& SetLoops(int loops);
    // Called after every frame that moved it, the last one included.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once, after the last update.
    Tween& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete();
    // Back to the start values and to the start of the delay, paused until Play.
    void Rewind();
    void Play();

    // Not yet completed, killed or dropped.
    bool IsActive() const;
    bool IsPlaying() const;
    std::uint64_t id() const { return id_; }

  private:
    friend class TweenManager;
    Tween(TweenManager& manager, std::shared_ptr<detail::Life> managerLife, std::uint64_t id);
    detail::TweenRecord* Live() const;

    TweenManager* manager_ = nullptr;
    std::shared_ptr<detail::Life> managerLife_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
