/*
 * Plays the real game through its settings menu and checks what the switches and game events do to
 * haptics and sound. The Game fixture adds lookups by UI path and access to the haptics and mixer,
 * while presses, restarts and the saved record come from RealGame. The switch tests press, look at
 * the effect, then restart and look again, so they cover both the immediate change and the stored
 * one. SettingsData is also tested alone over an in-memory store, and the sound tests count plays
 * by name in the audio module.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "engine/audio/AudioModule.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPath.h"
#include "framework/boot/Bootstrap.h"
#include "settings/SettingsData.h"
#include "support/RealGame.h"

namespace {

// The menu button is a sibling of the menu, so hiding the menu leaves it pressable; the other
// three buttons lie below the menu and go inactive with it.
constexpr const char* kMenuButton = "SettingsCanvas/SettingsButton";
constexpr const char* kMenu = "SettingsCanvas/SettingsMenu";
constexpr const char* kVibration = "SettingsCanvas/SettingsMenu/Panel/VibrationRow/VibrationButton";
constexpr const char* kSound = "SettingsCanvas/SettingsMenu/Panel/SoundRow/SoundButton";
constexpr const char* kClose = "SettingsCanvas/SettingsMenu/Panel/CloseButton";

// The real game, with what these tests look at.
class Game : public testing_support::RealGame {
  public:
    // False also when only a parent is hidden; the path itself must exist in the scene.
    bool Shown(const char* path) {
        return engine::FindByUiPath(*world.scene, path)->activeInHierarchy();
    }
    std::string Sprite(const char* path) {
        return engine::FindByUiPath(*world.scene, path)->GetComponent<engine::UiImage>()->sprite;
    }
    engine::Haptics& Haptics() { return world.haptics(); }
    // Looked up through the current scene on each call, so it stays right after a restart.
    engine::Mixer& Mixer() { return world.scene->Module<engine::AudioModule>().mixer(); }
};

}  // namespace

TEST(Settings, TheVibrationSwitchStopsEveryPulseIsSavedAndHoldsAfterARestart) {
    Game game;
    game.Press(kMenuButton);
    EXPECT_TRUE(game.Shown(kMenu));
    EXPECT_EQ(game.Sprite(kVibration), "switch_on") << "a new record vibrates";

    game.Press(kVibration);
    EXPECT_EQ(game.Sprite(kVibration), "switch_off");
    EXPECT_TRUE(game.Record().VibrateDisable);
    // Earlier pulses may already have counted, so the check compares with this number rather than
    // with zero.
    const int delivered = game.Haptics().deliveredCount();
    game.Haptics().Pulse();
    EXPECT_EQ(game.Haptics().deliveredCount(), delivered) << "no pulse gets through";

    game.Restart();
    EXPECT_TRUE(game.Record().VibrateDisable) << "the choice was saved";
    // Checked before the menu is opened, so opening it cannot be what applies the choice.
    EXPECT_FALSE(game.Haptics().enabled()) << "and applied at start";
    game.Press(kMenuButton);
    EXPECT_EQ(game.Sprite(kVibration), "switch_off");
}

TEST(Settings, TheMenuButtonAndTheCloseButtonCloseTheMenuAgain) {
    Game game;
    game.Press(kMenuButton);
    game.Press(kMenuButton);
    EXPECT_FALSE(game.Shown(kMenu));
    // Opens the menu a second time, so that the close button has something to close.
    game.Press(kMenuButton);
    game.Press(kClose);
    EXPECT_FALSE(game.Shown(kMenu));
}

TEST(Settings, TheSoundSwitchSilencesTheMixerAtOnceAndAfterARestart) {
    Game game;
    EXPECT_FALSE(game.Mixer().muted());
    game.Press(kMenuButton);
    game.Press(kSound);
    EXPECT_TRUE(game.Mixer().muted());
    EXPECT_EQ(game.Sprite(kSound), "switch_off");
    // Filled with ones so that silence has to be written: a Render that left the buffer alone
    // would fail.
    std::vector<float> out(256, 1.0f);
    game.Mixer().Render(out.data(), 256);
    EXPECT_EQ(out, std::vector<float>(256, 0.0f));

    game.Restart();
    EXPECT_TRUE(game.Mixer().muted()) << "the switch lives in the preference store";
    game.Press(kMenuButton);
    EXPECT_EQ(game.Sprite(kSound), "switch_off");
    game.Press(kSound);
    EXPECT_FALSE(game.Mixer().muted());
}

TEST(SettingsData, NoStoredPreferencesReadBothSwitchesAsOnAndSwitchesAreStoredAsOneOrZero) {
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    SettingsData data(store);
    EXPECT_TRUE(data.SoundState());
    EXPECT_TRUE(data.HapticState());
    data.SwitchSound();
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt(SettingsData::kSoundKey, -1), 0);
    EXPECT_FALSE(store.HasKey(SettingsData::kHapticKey));
    data.SwitchHaptic();
    // From the default on, the first switch stores 0 and the second 1, so the key now exists.
    data.SwitchHaptic();
    EXPECT_EQ(store.GetInt(SettingsData::kHapticKey, -1), 1);
    EXPECT_FALSE(SettingsData(store).SoundState());
}

TEST(Sound, EveryMomentHasItsSoundAndAButtonPressPlaysOne) {
    Game game;
    auto& audio = game.world.scene->Module<engine::AudioModule>();
    for (const char* name : {"chop", "mine", "pickup", "coin", "levelup", "hit", "enemy_death",
                             "player_death", "claim", "click", "wave"})
        EXPECT_TRUE(audio.Has(name)) << name;
    game.Press(kMenuButton);
    EXPECT_EQ(audio.playedCount("click"), 1);
    EXPECT_GT(game.Mixer().playing(), 0);
}

TEST(Sound, MomentsSeenInTheSharedDataPlayOnceEach) {
    Game game;
    auto& audio = game.world.scene->Module<engine::AudioModule>();
    Corvel::GameData& data = game.Data();
    const auto& building = data.Level->Buildings().front();
    auto& entry = *building->BuildingUpgradsHolder()
                       ->BuildingUpgrads.at(1)
                       ->ResourceTypeForBuildingUpgrade.front();
    // The entry is a reference into the live game data; three frames with one play show that the
    // change sounds, not the state.
    entry.Current += 1;
    game.Record().CompletedQuestCount += 1;
    game.world.Step(3);
    EXPECT_EQ(audio.playedCount("land"), 1);
    EXPECT_EQ(audio.playedCount("claim"), 1);
    EXPECT_EQ(audio.playedCount("wave"), 0) << "no wave is out";
}
