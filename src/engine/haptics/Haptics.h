#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/SceneModule.h"

namespace engine {

// The haptics service of a scene: a global on/off switch and the default short pulse. Every
// pulse is counted; only pulses while enabled are delivered, to the backend when there is one
// (the windowed shell sets it to rumble a device when one exists).
class Haptics : public SceneModule {
  public:
    struct PulseShape {
        float strength;  // 0..1
        std::uint32_t milliseconds;
    };
    static constexpr PulseShape kDefaultPulse{0.6f, 40};

    using Backend = std::function<void(const PulseShape&)>;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void Pulse();

    // Every Pulse() call, switched on or off.
    int pulseCount() const { return pulses_; }
    // Pulses made while enabled, whether or not a backend exists.
    int deliveredCount() const { return delivered_; }

    // An empty backend delivers to nothing.
    void SetBackend(Backend backend) { backend_ = std::move(backend); }
    bool hasBackend() const { return static_cast<bool>(backend_); }

  private:
    Backend backend_;
    bool enabled_ = true;
    int pulses_ = 0;
    int delivered_ = 0;
};

}  // namespace engine
