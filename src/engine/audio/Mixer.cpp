/*
 * Mixes one-shot voices and two looping beds into mono samples. The setters and Play change shared
 * state under the mutex; Render takes the same lock for a whole block, moves fades and read
 * positions on sample by sample, and bends each sum through Limit.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SoundClip::seconds() const {
    return static_cast<float>(samples.size()) / static_cast<float>(Mixer::kRate);
}

void Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain) {
    if (!clip || clip->samples.empty()) return;
    std::lock_guard lock(mutex_);
    if (muted_) return;
    // New voices go to the back and removal keeps the order, so the front one is the oldest.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back(Voice{std::move(clip), 0, gain});
    ++started_;
}

void Mixer::SetBeds(std::shared_ptr<const SoundClip> light, std::shared_ptr<const SoundClip> dark,
                    float gain) {
    std::lock_guard lock(mutex_);
    // Starts fully on the light bed whatever SetDark chose before, so a dark start needs SetDark
    // afterwards.
    beds_[0] = Bed{std::move(light), 0, 1.0f, 1.0f};
    beds_[1] = Bed{std::move(dark), 0, 0.0f, 0.0f};
    bedGain_ = gain;
}

void Mixer::SetDark(bool dark, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    beds_[0].target = dark ? 0.0f : 1.0f;
    beds_[1].target = dark ? 1.0f : 0.0f;
    // Change of level per sample: 1.5 s gives 1 / 66150. A time of zero or less gives 1, a full
    // fade in one sample.
    fadeStep_ = fadeSeconds > 0.0f ? 1.0f / (fadeSeconds * kRate) : 1.0f;
}

void Mixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    if (muted) voices_.clear();
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

int Mixer::playing() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

std::int64_t Mixer::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

float Mixer::Limit(float x) {
    const float size = std::fabs(x);
    if (size <= kKnee) return x;
    // Above the knee the rest of the headroom is approached and never reached.
    const float room = 1.0f - kKnee;
    // The slope is 1 at the knee, so the curve joins the straight part without a kink. A sum of
    // 1.0 gives 0.6 + 0.4 * tanh(1), about 0.905.
    const float bent = kKnee + room * std::tanh((size - kKnee) / room);
    return std::copysign(bent, x);
}

float Mixer::NextBedSample(Bed& bed, float step) {
    if (bed.level < bed.target) bed.level = std::min(bed.target, bed.level + step);
    if (bed.level > bed.target) bed.level = std::max(bed.target, bed.level - step);
    // A bed faded to zero returns before its position moves, so it later resumes where it stopped.
    if (!bed.clip || bed.clip->samples.empty() || bed.level <= 0.0f) return 0.0f;
    const float sample = bed.clip->samples[bed.at];
    bed.at = (bed.at + 1) % bed.clip->samples.size();
    return sample * bed.level;
}

void Mixer::Render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (Bed& bed : beds_)
            sum += bedGain_ * NextBedSample(bed, fadeStep_);
        for (Voice& voice : voices_) {
            if (voice.at < voice.clip->samples.size())
                sum += voice.gain * voice.clip->samples[voice.at++];
        }
        // Muting comes after the sum, so beds and fades run on in silence.
        out[i] = muted_ ? 0.0f : Limit(sum);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->samples.size(); });
}

}  // namespace engine
