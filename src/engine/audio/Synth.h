#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

enum class Wave { Sine, Triangle, Square, Noise };

// One layer of a sound made in code: a wave gliding from `startHz` to `endHz`, shaped by a
// linear attack and an exponential fall (`decay` per second), starting `delay` seconds in.
// Noise ignores the pitch and is smoothed by `smoothing` (0 = raw, near 1 = dull).
struct SynthLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float seconds = 0.2f;
    float delay = 0.0f;
    float gain = 1.0f;
    float attack = 0.005f;
    float decay = 8.0f;
    float smoothing = 0.0f;
};

// The layers summed and scaled so the loudest sample is `peak`; the last 5 ms fade to zero so
// the sound ends without a click. `seed` fixes the noise, so a sound is the same every run.
SoundClip Synthesize(const std::vector<SynthLayer>& layers, float peak = 0.5f,
                     std::uint32_t seed = 1);

// A seamless loop of `seconds`: every layer's pitch is rounded to whole cycles over the loop.
SoundClip SynthesizeLoop(const std::vector<SynthLayer>& layers, float seconds, float peak,
                         std::uint32_t seed = 1);

}  // namespace engine
