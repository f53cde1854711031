#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

// The platform's sound output, pulling samples from a mixer on SDL's audio thread. Opening
// can fail (no sound card, no sound server): then `open()` is false, `error()` says why, and
// the game plays silently. Closing stops the thread before the mixer may go.
class AudioDevice {
  public:
    explicit AudioDevice(std::shared_ptr<Mixer> mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& error() const { return error_; }

  private:
    static void Pull(void* self, std::uint8_t* stream, int bytes);

    std::shared_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;
    std::string error_;
};

}  // namespace engine
