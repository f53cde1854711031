/*
 * Builds the game's sounds from short synthesis recipes instead of loading recordings. The first
 * call to RegisterGameSounds renders the recipes and both ambient loops into a static bank, and
 * later calls reuse it. Each call registers the one-shot clips by name with the audio module it is
 * given and passes the two loops to that module's mixer. A new one-shot sound needs only a new
 * entry in Recipes.
 */
#include "settings/GameSounds.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace {

using engine::SynthLayer;
using engine::Wave;

// Peaks stay well under full scale: a dozen sounds at once reach the mixer's knee, not its
// ceiling.
constexpr float kSoft = 0.22f;
constexpr float kMedium = 0.3f;
constexpr float kBedGain = 0.12f;

// One named sound: its layers are synthesized together into a single clip, with peak handed to the
// synthesizer alongside them.
struct Recipe {
    const char* name;
    std::vector<SynthLayer> layers;
    float peak;
};

// A note of `hz` starting `delay` seconds in, ringing out.
SynthLayer Note(float hz, float delay, float seconds, float gain = 1.0f, Wave wave = Wave::Sine) {
    // Decay times length is 5 for any note: 0.25 s gives a decay of 20 and 0.5 s gives 10, so a
    // longer note fades more slowly in proportion. The length must not be zero, since it is the
    // divisor.
    return {.wave = wave,
            .startHz = hz,
            .endHz = hz,
            .seconds = seconds,
            .delay = delay,
            .gain = gain,
            .attack = 0.004f,
            .decay = 5.0f / seconds};
}

// Order matters, because TheBank numbers the seeds along the list: chop gets 1, mine 2, and so on
// up to wave with 12. A sound inserted in the middle shifts the seeds of those after it; one added
// at the end leaves the others as they are.
std::vector<Recipe> Recipes() {
    return {
        {"chop",
         {{.wave = Wave::Noise, .seconds = 0.09f, .gain = 0.8f, .decay = 40, .smoothing = 0.75f},
          {.startHz = 190, .endHz = 80, .seconds = 0.14f, .attack = 0.002f, .decay = 22}},
         kMedium},
        {"mine",
         {{.wave = Wave::Noise, .seconds = 0.05f, .gain = 0.6f, .decay = 60, .smoothing = 0.3f},
          Note(1320, 0.0f, 0.25f, 0.5f),
          Note(1980, 0.0f, 0.18f, 0.25f)},
         kMedium},
        {"pickup", {{.startHz = 520, .endHz = 880, .seconds = 0.09f, .decay = 18}}, kSoft},
        {"coin", {Note(1568, 0.0f, 0.12f, 0.7f), Note(2093, 0.06f, 0.3f)}, kSoft},
        {"land",
         {{.startHz = 240, .endHz = 140, .seconds = 0.1f, .decay = 30},
          {.wave = Wave::Noise, .seconds = 0.04f, .gain = 0.3f, .decay = 70, .smoothing = 0.85f}},
         kSoft},
        {"levelup",
         {Note(523, 0.0f, 0.25f, 0.8f, Wave::Triangle),
          Note(659, 0.09f, 0.25f, 0.8f, Wave::Triangle),
          Note(784, 0.18f, 0.3f, 0.8f, Wave::Triangle),
          Note(1047, 0.27f, 0.6f, 1.0f, Wave::Triangle)},
         kMedium},
        {"hit",
         {{.wave = Wave::Noise, .seconds = 0.08f, .decay = 45, .smoothing = 0.2f},
          {.startHz = 320, .endHz = 120, .seconds = 0.1f, .gain = 0.7f, .decay = 30}},
         kMedium},
        {"enemy_death",
         {{.wave = Wave::Triangle, .startHz = 420, .endHz = 90, .seconds = 0.45f, .decay = 6},
          {.wave = Wave::Noise, .seconds = 0.3f, .gain = 0.3f, .decay = 10, .smoothing = 0.9f}},
         kMedium},
        {"player_death",
         {Note(392, 0.0f, 0.4f, 0.8f, Wave::Triangle), Note(330, 0.3f, 0.4f, 0.8f, Wave::Triangle),
          Note(262, 0.6f, 0.9f, 1.0f, Wave::Triangle)},
         kMedium},
        {"claim",
         {Note(659, 0.0f, 0.5f, 0.6f), Note(784, 0.05f, 0.5f, 0.6f), Note(988, 0.1f, 0.6f, 0.6f),
          Note(1319, 0.18f, 0.7f, 0.8f)},
         kMedium},
        {"click",
         {{.startHz = 900, .endHz = 700, .seconds = 0.035f, .attack = 0.001f, .decay = 60}},
         kSoft},
        {"wave",
         {{.wave = Wave::Square,
           .startHz = 147,
           .endHz = 147,
           .seconds = 0.9f,
           .gain = 0.35f,
           .attack = 0.08f,
           .decay = 2.5f},
          {.wave = Wave::Triangle,
           .startHz = 220,
           .endHz = 196,
           .seconds = 0.9f,
           .attack = 0.08f,
           .decay = 2.5f}},
         kMedium},
    };
}

// Soft chords that beat slowly against themselves: warm in the light, low and uneasy in the dark.
engine::SoundClip LightBed() {
    // Tones at 220 and 220.5 Hz differ by 0.5 Hz, so together they swell once every 2 seconds. The
    // other two stand at about 5/4 and 3/2 of 220, which makes a major chord.
    return engine::SynthesizeLoop({{.startHz = 220},
                                   {.startHz = 220.5f, .gain = 0.8f},
                                   {.startHz = 277.2f, .gain = 0.5f},
                                   {.startHz = 329.6f, .gain = 0.45f}},
                                  4.0f, 1.0f);
}

engine::SoundClip DarkBed() {
    // The lowest pair is again 0.5 Hz apart. The top tone lies about a semitone above 146.8 Hz,
    // the octave of 73.4, and that clash makes the chord uneasy.
    return engine::SynthesizeLoop({{.startHz = 73.4f},
                                   {.startHz = 73.9f, .gain = 0.9f},
                                   {.startHz = 110.0f, .gain = 0.35f},
                                   {.wave = Wave::Triangle, .startHz = 155.6f, .gain = 0.2f}},
                                  4.0f, 1.0f);
}

struct Bank {
    std::vector<std::pair<std::string, std::shared_ptr<const engine::SoundClip>>> sounds;
    std::shared_ptr<const engine::SoundClip> light;
    std::shared_ptr<const engine::SoundClip> dark;
};

// Made once per run: the clips never change, and every scene (every test world) uses them.
const Bank& TheBank() {
    // A local static is initialized on first use, and the language guarantees that this happens
    // once even when several threads arrive together.
    static const Bank bank = [] {
        Bank made;
        std::uint32_t seed = 1;
        for (const Recipe& recipe : Recipes())
            made.sounds.emplace_back(recipe.name,
                                     std::make_shared<const engine::SoundClip>(
                                         engine::Synthesize(recipe.layers, recipe.peak, seed++)));
        made.light = std::make_shared<const engine::SoundClip>(LightBed());
        made.dark = std::make_shared<const engine::SoundClip>(DarkBed());
        return made;
    }();
    return bank;
}

}  // namespace

void RegisterGameSounds(engine::AudioModule& audio) {
    const Bank& bank = TheBank();
    for (const auto& [name, clip] : bank.sounds)
        audio.Register(name, clip);
    audio.mixer().SetBeds(bank.light, bank.dark, kBedGain);
}
