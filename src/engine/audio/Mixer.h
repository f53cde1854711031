#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// A mono sound at Mixer::kRate samples per second, each sample in [-1, 1].
struct SoundClip {
    std::vector<float> samples;
    float seconds() const;
};

// Sums every sound that plays into one mono stream. The game thread starts sounds, sets the
// mute switch and the two ambient beds; the audio thread (or a test) pulls samples with Render.
// A lock guards the voice list, held only for the length of one call.
//
// Output never leaves [-1, 1]: a soft knee above kKnee bends loud sums back under full scale,
// so many pieces landing at once get louder without clipping. At most kMaxVoices one-shot
// sounds play at a time; one more takes the place of the oldest. While muted, Render writes
// silence and one-shot sounds started meanwhile are dropped; the beds keep their place.
class Mixer {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxVoices = 24;
    static constexpr float kKnee = 0.6f;

    // Starts `clip` at `gain` (1 = as synthesised); a null clip is ignored.
    void Play(std::shared_ptr<const SoundClip> clip, float gain = 1.0f);

    // Two looping beds: `light` and `dark`. SetBeds hands them over once; SetDark fades to one
    // of them over `fadeSeconds`.
    void SetBeds(std::shared_ptr<const SoundClip> light, std::shared_ptr<const SoundClip> dark,
                 float gain);
    void SetDark(bool dark, float fadeSeconds = 1.5f);

    void SetMuted(bool muted);
    bool muted() const;

    // Fills `out` with the next `frames` samples.
    void Render(float* out, int frames);

    // One-shot sounds playing now, and started since creation (muted ones not counted).
    int playing() const;
    std::int64_t started() const;

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t at = 0;
        float gain = 1.0f;
    };
    struct Bed {
        std::shared_ptr<const SoundClip> clip;
        std::size_t at = 0;
        float level = 0.0f;   // current share, 0..1
        float target = 0.0f;  // where the fade goes
    };

    static float Limit(float x);
    float NextBedSample(Bed& bed, float step);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    Bed beds_[2];
    float bedGain_ = 0.0f;
    float fadeStep_ = 0.0f;
    bool muted_ = false;
    std::int64_t started_ = 0;
};

}  // namespace engine
