#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/PlayerData.h"
#include "engine/audio/AudioModule.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPath.h"
#include "framework/boot/Bootstrap.h"
#include "settings/SettingsData.h"
#include "support/TestWorld.h"

namespace {

constexpr const char* kMenuButton = "SettingsCanvas/SettingsButton";
constexpr const char* kMenu = "SettingsCanvas/SettingsMenu";
constexpr const char* kVibration = "SettingsCanvas/SettingsMenu/Panel/VibrationRow/VibrationButton";
constexpr const char* kSound = "SettingsCanvas/SettingsMenu/Panel/SoundRow/SoundButton";
constexpr const char* kClose = "SettingsCanvas/SettingsMenu/Panel/CloseButton";

// The real game in one scene over a store that outlives it, so a restart reads what was saved.
class Game {
  public:
    Game() { Start(); }

    void Restart() {
        world.scene.reset();  // the root component saves as the scene goes
        world.scene = std::make_unique<engine::Scene>(1);
        world.log = std::make_unique<engine::LogCapture>(world.scene->log());
        engine::InstallEngineModules(
            *world.scene,
            engine::EngineServices{world.prefs, world.registry(), &world.resources, std::nullopt});
        Start();
    }

    void Press(const char* path) {
        engine::GameObject* object = engine::FindByUiPath(*world.scene, path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->onClick.Raise();
        world.Step();
    }
    bool Shown(const char* path) {
        return engine::FindByUiPath(*world.scene, path)->activeInHierarchy();
    }
    std::string Sprite(const char* path) {
        return engine::FindByUiPath(*world.scene, path)->GetComponent<engine::UiImage>()->sprite;
    }
    Corvel::PlayerData& Record() { return *Corvel::Bootstrap::Instance()->PlayerData(); }
    engine::Haptics& Haptics() { return world.haptics(); }
    engine::Mixer& Mixer() { return world.scene->Module<engine::AudioModule>().mixer(); }

    testing_support::TestWorld world;

  private:
    void Start() {
        world.Instantiate("Scenes/Main");
        world.Step(2);
    }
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
    const int delivered = game.Haptics().deliveredCount();
    game.Haptics().Pulse();
    EXPECT_EQ(game.Haptics().deliveredCount(), delivered) << "no pulse gets through";

    game.Restart();
    EXPECT_TRUE(game.Record().VibrateDisable) << "the choice was saved";
    EXPECT_FALSE(game.Haptics().enabled()) << "and applied at start";
    game.Press(kMenuButton);
    EXPECT_EQ(game.Sprite(kVibration), "switch_off");
}

TEST(Settings, TheMenuButtonAndTheCloseButtonCloseTheMenuAgain) {
    Game game;
    game.Press(kMenuButton);
    game.Press(kMenuButton);
    EXPECT_FALSE(game.Shown(kMenu));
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
    EXPECT_EQ(store.GetInt(SettingsData::kSoundKey, -1), 0);
    EXPECT_FALSE(store.HasKey(SettingsData::kHapticKey));
    data.SwitchHaptic();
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
