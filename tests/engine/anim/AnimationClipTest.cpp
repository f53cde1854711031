/*
 * Checks clip time wrapping and curve sampling down to the last bit against simpler reference
 * calculations. Looping clips are compared with a plain fmod over chosen and pseudo-random
 * lengths, mostly close to whole loops, where a rounded quotient can land in the wrong loop.
 * Curves are sampled with and without a remembered key, and IsConstant is held against what
 * sampling really returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {

// The wrapped time as the plain remainder gives it.
float RemainderTime(double playTime, float length) {
    double t = std::fmod(playTime, double(length));
    // fmod keeps the sign of the play time, so with length 1 a time of -0.25 gives -0.25 and is
    // lifted to 0.75. A result of -0 is not below zero and keeps its sign bit.
    if (t < 0.0) t += length;
    // A remainder a hair under the length can round up to the length itself as a float, and the
    // clip has to give that same value.
    return static_cast<float>(t);
}

// Adds a mark when any component has its sign bit set, which points out -0 as well as ordinary
// negative values.
std::string Bits(const Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) +
           (std::signbit(v.x) || std::signbit(v.y) || std::signbit(v.z) ? " (signs)" : "");
}

}  // namespace

TEST(AnimationClip, ALoopWrapsPlayTimeToTheRemaindersBits) {
    const float lengths[] = {0.35f, 0.8f, 1.0f, 1.1f, 2.0f, 1.0f / 3.0f, 0.7f};
    for (const float length : lengths) {
        AnimationClip clip;
        clip.length = length;
        clip.loop = true;
        // Both zeros, a time too small for a float, negative times down to a whole loop back, and
        // long play times.
        std::vector<double> times = {0.0, -0.0, 1e-300, -0.25, -double(length), 7200.5, 1e9};
        // Whole loops, their neighbours and frame-sized steps, where the quotient rounds.
        for (int k = 1; k < 4000; k += 37) {
            // Exact, since k needs 12 bits at most and a float 24, well within a double's 53. The
            // remainder is therefore 0 here, nearly a full length one step below, and tiny one
            // step above.
            const double edge = double(k) * double(length);
            times.insert(times.end(), {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300),
                                       edge + 1.0 / 64.0});
        }
        // Adds up 2000 frames of 1/60 s, so these times carry the rounding error that a running
        // game collects.
        double t = 0.0;
        for (int frame = 0; frame < 2000; ++frame)
            times.push_back(t += 1.0 / 60.0);
        for (const double playTime : times) {
            const float got = clip.ClipTime(playTime);
            const float want = RemainderTime(playTime, length);
            ASSERT_TRUE(SameBits(got, want)) << "length " << length << " at " << playTime << ": "
                                             << got << " instead of " << want;
        }
    }
}

TEST(AnimationClip, ALoopOfAnyLengthWrapsToTheRemaindersBitsNearWholeLoops) {
    // A fixed seed, so a failure comes back on every run. The unsigned product wraps by
    // definition, and the shifts below keep the top 24 bits, the better mixed ones in this kind of
    // generator.
    std::uint64_t seed = 7;
    auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    for (int i = 0; i < 20000; ++i) {
        AnimationClip clip;
        // 24 random bits divided by 2^24 give a value from 0 up to but not including 1, so lengths
        // run from 0.05 to about 5.05.
        clip.length = 0.05f + static_cast<float>(next() >> 40) / 16777216.0f * 5.0f;
        clip.loop = true;
        // Up to the last whole loop that can still be taken off exactly.
        const double loops = static_cast<double>(next() >> 40);
        // At most 24 bits of loops times 24 bits of length fit in a double's 53, so the edge is a
        // true whole loop and not a rounded one.
        const double edge = loops * double(clip.length);
        for (const double playTime : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300),
                                      std::nextafter(std::nextafter(edge, 0.0), 0.0), edge * 0.5}) {
            const float got = clip.ClipTime(playTime);
            const float want = RemainderTime(playTime, clip.length);
            ASSERT_TRUE(SameBits(got, want)) << "length " << clip.length << " at " << playTime;
        }
    }
}

TEST(AnimationCurve, ARememberedKeyGivesWhatAFreshSearchGives) {
    AnimationCurve curve;
    curve.interpolation = CurveInterpolation::Smooth;
    curve.keys = {{0.0f, {0, 0, 0}},
                  {0.2f, {1, 2, 3}},
                  {0.25f, {-4, 0, 1}},
                  {0.9f, {5, 5, 5}},
                  {1.0f, {0, 0, 0}}};
    // Forward in frames, backward, jumps, and the ends, each with whatever the last left.
    std::vector<float> times;
    // Starts before the first key and runs past the last, so the clamped ends are sampled as well.
    for (float t = -0.1f; t < 1.1f; t += 1.0f / 60.0f)
        times.push_back(t);
    for (float t = 1.05f; t > -0.05f; t -= 0.07f)
        times.push_back(t);
    times.insert(times.end(), {0.95f, 0.1f, 0.2f, 0.25f, 0.2f, 0.0f, 1.0f, 0.5f});
    // The key carries over from one sample to the next. 99 lies beyond the five keys: an
    // out-of-range start must still give the right sample.
    for (const std::size_t start : {std::size_t{0}, std::size_t{3}, std::size_t{99}}) {
        std::size_t key = start;
        for (const float t : times)
            ASSERT_TRUE(SameBits(curve.Sample(t, key), curve.Sample(t)))
                << "at " << t << " after key " << start;
    }
}

TEST(AnimationCurve, IsConstantOnlyWhenEverySampleHasTheSameBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<CurveKey> keys;
        bool constant;
    };
    // A single key of -0 is constant because nothing is blended, while two such keys are not. Keys
    // that differ only in the fourth decimal are not constant, and neither are equal-looking NaN
    // keys.
    const Case cases[] = {
        {{}, true},
        {{{0.0f, {1, 2, 3}}}, true},
        {{{0.0f, {-0.0f, 2, 3}}}, true},
        {{{0.0f, {1, 2, 3}}, {1.0f, {1, 2, 3}}, {2.0f, {1, 2, 3}}}, true},
        {{{0.0f, {1, 2, 3}}, {1.0f, {1, 2, 3.0001f}}}, false},
        // Between two keys of -0 a sample is +0.
        {{{0.0f, {-0.0f, 2, 3}}, {1.0f, {-0.0f, 2, 3}}}, false},
        {{{0.0f, {nan, 2, 3}}, {1.0f, {nan, 2, 3}}}, false},
    };
    for (const Case& c : cases) {
        AnimationCurve curve;
        curve.keys = c.keys;
        EXPECT_EQ(curve.IsConstant(), c.constant)
            << c.keys.size() << " keys, first " << (c.keys.empty() ? "" : Bits(c.keys[0].value));
        // Times before, between and after the keys must all give the bits of the sample at 0.
        if (c.constant && !c.keys.empty()) {
            for (const float t : {-1.0f, 0.0f, 0.5f, 1.5f, 5.0f})
                EXPECT_TRUE(SameBits(curve.Sample(t), curve.Sample(0.0f))) << t;
        }
    }
}
