/*
 * Builds clips from layers of simple waves. Both entry points seed one noise source, let AddLayer
 * add each layer into a common buffer, then scale the result to the wanted peak. Synthesize shapes
 * each layer with an envelope and fades the clip's end, while SynthesizeLoop holds level and pitch
 * steady for repeating.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// One instance serves all layers of a clip, so a noise layer carries on the sequence and the order
// of layers affects the result.
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 lands in [-1,
        // 1).
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float WaveAt(Wave wave, float phase, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
            return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f;
        case Wave::Square:
            return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0f;
}

void AddLayer(std::vector<float>& out, const SynthLayer& layer, Noise& noise, bool envelope) {
    const auto first = static_cast<std::size_t>(layer.delay * Mixer::kRate);
    const auto count = static_cast<std::size_t>(layer.seconds * Mixer::kRate);
    // Only ever grows, so a short layer cannot cut off a longer one before it.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    float phase = 0.0f;
    float smoothed = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / Mixer::kRate;
        // Runs from 0 to 1 across the layer; a single sample would otherwise divide by zero.
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        const float hz = layer.startHz + (layer.endHz - layer.startHz) * share;
        // Phase is summed step by step so that the wave stays continuous while the pitch glides.
        phase += hz / Mixer::kRate;
        phase -= std::floor(phase);
        float sample = WaveAt(layer.wave, phase, noise);
        if (layer.wave == Wave::Noise) {
            // A one-pole low-pass: 0 leaves the noise as it is, values near 1 muffle it.
            smoothed = smoothed * layer.smoothing + sample * (1.0f - layer.smoothing);
            sample = smoothed;
        }
        float level = 1.0f;
        if (envelope) {
            const float rise = layer.attack > 0.0f ? std::min(1.0f, t / layer.attack) : 1.0f;
            level = rise * std::exp(-layer.decay * t);
        }
        out[first + i] += layer.gain * level * sample;
    }
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silent or empty input stays as it is, which avoids a division by zero.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

}  // namespace

SoundClip Synthesize(const std::vector<SynthLayer>& layers, float peak, std::uint32_t seed) {
    SoundClip clip;
    Noise noise{seed};
    for (const SynthLayer& layer : layers)
        AddLayer(clip.samples, layer, noise, true);
    Normalise(clip.samples, peak);
    // At most 220 samples, about 5 ms. The ramp counts back from the end, so the last sample
    // becomes 0 and the clip stops without a click.
    const std::size_t tail = std::min<std::size_t>(clip.samples.size(), Mixer::kRate / 200);
    for (std::size_t i = 0; i < tail; ++i)
        clip.samples[clip.samples.size() - 1 - i] *= static_cast<float>(i) / tail;
    return clip;
}

SoundClip SynthesizeLoop(const std::vector<SynthLayer>& layers, float seconds, float peak,
                         std::uint32_t seed) {
    SoundClip clip;
    Noise noise{seed};
    // Works on a copy, as the layer is retuned: over 2 s, 100.3 Hz makes 200.6 cycles, rounded to
    // 201, hence 100.5 Hz.
    for (SynthLayer layer : layers) {
        // Whole cycles over the loop, so its end meets its start.
        layer.startHz = std::max(1.0f, std::round(layer.startHz * seconds)) / seconds;
        layer.endHz = layer.startHz;
        layer.seconds = seconds;
        layer.delay = 0.0f;
        AddLayer(clip.samples, layer, noise, false);
    }
    Normalise(clip.samples, peak);
    return clip;
}

}  // namespace engine
