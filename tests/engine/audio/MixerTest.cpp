/*
 * Renders short clips of constant value through the mixer, so the expected output can be worked
 * out by hand, and checks the clips made by the synthesizer. Sounds are queued with Play, and
 * nothing advances until Render is called, so each test decides exactly how many frames pass
 * before it looks at the voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

using engine::Mixer;
using engine::SoundClip;

namespace {

std::shared_ptr<const SoundClip> Constant(float value, int samples) {
    auto clip = std::make_shared<SoundClip>();
    clip->samples.assign(static_cast<std::size_t>(samples), value);
    return clip;
}

std::vector<float> Pull(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.Render(out.data(), frames);
    return out;
}

float Loudest(const std::vector<float>& samples) {
    float most = 0.0f;
    for (float s : samples)
        most = std::max(most, std::fabs(s));
    return most;
}

}  // namespace

TEST(Mixer, QuietSoundsPassAsTheyAreAndLoudSumsNeverClip) {
    Mixer mixer;
    mixer.Play(Constant(0.25f, 100));
    mixer.Play(Constant(0.25f, 100), 0.5f);
    // 0.25 at full gain plus 0.25 at half gain gives 0.25 + 0.125 = 0.375.
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.375f) << "below the knee a sum is exact";

    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        mixer.Play(Constant(-0.9f, 100));
    // 50 frames are fewer than the 100 samples of each clip, so no voice ends while the loud sum
    // is measured.
    const std::vector<float> loud = Pull(mixer, 50);
    EXPECT_LE(Loudest(loud), 1.0f);
    EXPECT_GT(Loudest(loud), 0.95f) << "still loud: bent, not cut to silence";
    EXPECT_LT(loud[0], 0.0f) << "the sign is kept";
}

TEST(Mixer, TheOldestSoundMakesRoomAndFinishedOnesLeave) {
    Mixer mixer;
    for (int i = 0; i < Mixer::kMaxVoices + 3; ++i)
        mixer.Play(Constant(0.01f, 10 + i));
    EXPECT_EQ(mixer.playing(), Mixer::kMaxVoices);
    EXPECT_EQ(mixer.started(), Mixer::kMaxVoices + 3);
    // The three oldest (10 to 12 samples long) made room; the next three end within 15.
    Pull(mixer, 15);
    EXPECT_EQ(mixer.playing(), Mixer::kMaxVoices - 3);
}

TEST(Mixer, MutingSilencesAtOnceAndDropsWhatStartsMeanwhile) {
    Mixer mixer;
    mixer.SetBeds(Constant(0.2f, 64), Constant(0.3f, 64), 1.0f);
    mixer.Play(Constant(0.2f, 1000));
    mixer.SetMuted(true);
    // Both clips are far longer than the 200 frames pulled below, so a voice count of zero means
    // they were dropped, not that they ran out.
    mixer.Play(Constant(0.2f, 1000));
    EXPECT_EQ(Loudest(Pull(mixer, 200)), 0.0f);
    EXPECT_EQ(mixer.playing(), 0);
    mixer.SetMuted(false);
    // The bed alone gives 0.2; a surviving clip would raise the sum to 0.4.
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.2f) << "the light bed plays on after unmuting";
}

TEST(Mixer, TheBedsCrossFadeBetweenLightAndDark) {
    Mixer mixer;
    mixer.SetBeds(Constant(0.2f, 64), Constant(0.4f, 64), 1.0f);
    mixer.SetDark(true, 0.01f);
    // A fiftieth of a second is 20 ms, twice the fade time of 0.01, so the last sample lies well
    // after the fade has ended.
    const std::vector<float> fade = Pull(mixer, Mixer::kRate / 50);
    EXPECT_NEAR(fade.front(), 0.2f, 1e-3f);
    EXPECT_NEAR(fade.back(), 0.4f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(fade.begin(), fade.end())) << "a fade, not a jump";
}

TEST(Synth, SoundsAreTheSameEveryRunPeakWhereAskedAndEndInSilence) {
    const std::vector<engine::SynthLayer> chop = {
        {.wave = engine::Wave::Noise, .seconds = 0.1f, .decay = 30.0f, .smoothing = 0.6f},
        {.wave = engine::Wave::Sine, .startHz = 180, .endHz = 90, .seconds = 0.12f}};
    const SoundClip a = engine::Synthesize(chop, 0.5f, 7);
    const SoundClip b = engine::Synthesize(chop, 0.5f, 7);
    EXPECT_EQ(a.samples, b.samples);
    // The longer of the two layers, 0.12 s against 0.1 s, sets the length of the clip.
    EXPECT_NEAR(a.seconds(), 0.12f, 1e-3f);
    float loudest = 0.0f;
    for (float s : a.samples)
        loudest = std::max(loudest, std::fabs(s));
    EXPECT_NEAR(loudest, 0.5f, 1e-4f);
    EXPECT_EQ(a.samples.back(), 0.0f);
}

TEST(Synth, ALoopEndsWhereItStarts) {
    // Over 2 s these tones make 220.6 and 330.2 cycles. Neither is a whole number, so plain sines
    // would not meet at the seam by themselves.
    const SoundClip loop = engine::SynthesizeLoop(
        {{.startHz = 110.3f}, {.startHz = 165.1f, .gain = 0.5f}}, 2.0f, 0.3f);
    ASSERT_EQ(loop.samples.size(), static_cast<std::size_t>(2 * Mixer::kRate));
    // The sample after the last is the first again: the step across the seam is an ordinary one.
    const float seam = std::fabs(loop.samples.front() - loop.samples.back());
    const float ordinary = std::fabs(loop.samples[1] - loop.samples[0]);
    EXPECT_LT(seam, 2.0f * ordinary + 1e-3f);
}
