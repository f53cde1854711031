/*
 * Turns signals, button clicks, animation events and changes in the shared data into calls to
 * Play, which passes a sound name and a gain to the audio module. OnInit has to run first: it
 * registers the sounds, sets the mute from the stored switch, adds the listeners and takes the
 * starting counts. Moments with a signal reach the small handlers at the end, while OnUpdate finds
 * the others by comparing the current totals with those of the update before.
 */
#include "settings/SoundSystem.h"

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/signals/OnPickUpItemSignal.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/signals/SwitchLightSignal.h"
#include "data/units/AnimationListener.h"
#include "data/units/Miner.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "data/world/PickUpItem.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/runtime/PrefsAccess.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/Button.h"
#include "settings/GameSounds.h"
#include "settings/SettingsData.h"
#include "settings/SettingsUI.h"

namespace {

// A helper's strikes are part of the scene, not the player's own action.
constexpr float kHelperStrikeGain = 0.35f;

// Asks for the tool's own switch, not its parents'. A miner without the tool counts as not showing
// it.
bool Shown(const engine::Ref<engine::GameObject>& tool) {
    return tool && tool->activeSelf();
}

}  // namespace

void SoundSystem::OnInit() {
    engine::AudioModule& audio = scene().Module<engine::AudioModule>();
    RegisterGameSounds(audio);
    const SettingsData settings(scene().Module<engine::PrefsAccess>().store());
    // The panel raises its event only when the switch is flipped, so the stored state has to be
    // applied once here or a muted game would start with sound.
    audio.mixer().SetMuted(!settings.SoundState());
    ListenToSignals();
    ListenToButtons();
    ListenToSettings();
    // Progress that is already there at the start becomes the baseline. Left at zero, both counts
    // would make the first update play "land" and "claim" for old deliveries and quests.
    delivered_ = DeliveredPieces();
    claimed_ = player->CompletedQuestCount;
}

void SoundSystem::OnUpdate() {
    const long delivered = DeliveredPieces();
    // Only growth is heard, and once per update: going from 5 to 7 pieces plays one "land". The
    // baseline follows the total down as well, so after a drop from 7 to 0 the next piece sounds
    // again.
    if (delivered > delivered_) Play("land", 0.8f);
    delivered_ = delivered;
    if (player->CompletedQuestCount > claimed_) Play("claim");
    claimed_ = player->CompletedQuestCount;
    // Plays on the change from an empty list to a filled one. Enemies that join while the list
    // still has entries stay silent, and the list must be seen empty before "wave" can play again.
    const bool waveOut = !game->EnemiesInAttackLighthouseEvent.empty();
    if (waveOut && !waveOut_) Play("wave");
    waveOut_ = waveOut;
}

// Every piece delivered into the level's buildings so far, over all their steps.
long SoundSystem::DeliveredPieces() const {
    // A missing level gives 0, and empty buildings, steps and entries add nothing, so gaps in the
    // data do not break the sum.
    long pieces = 0;
    if (!game->Level) return pieces;
    for (const auto& building : game->Level->Buildings()) {
        if (!building) continue;
        for (const auto& step : building->BuildingUpgradsHolder()->BuildingUpgrads)
            if (step)
                for (const auto& entry : step->ResourceTypeForBuildingUpgrade)
                    if (entry) pieces += entry->Current;
    }
    return pieces;
}

void SoundSystem::Play(std::string_view sound, float gain) {
    scene().Module<engine::AudioModule>().Play(sound, gain);
}

void SoundSystem::ListenToSignals() {
    auto& hub = scene().Module<engine::SignalHub>();
    hub.Get<OnPickUpItemSignal>().AddListener(engine::WhileAlive(this, &SoundSystem::PickedUp));
    hub.Get<OnDealEnemyDamageSignal>().AddListener(engine::WhileAlive(this, &SoundSystem::Hit));
    hub.Get<OnEnemyDeathSignal>().AddListener(engine::WhileAlive(this, &SoundSystem::EnemyDied));
    hub.Get<OnPlayerDeathSignal>().AddListener(engine::WhileAlive(this, &SoundSystem::PlayerDied));
    hub.Get<OnLighthouseUpgradeSignal>().AddListener(
        engine::WhileAlive(this, &SoundSystem::LevelUp));
    hub.Get<OnCreateMoneyAfterEnemyDeathSignal>().AddListener(
        engine::WhileAlive(this, &SoundSystem::CoinsDropped));
    hub.Get<SwitchLightSignal>().AddListener(engine::WhileAlive(this, &SoundSystem::LightChanged));
    // The listeners are attached in this one pass at start, to the objects the search returns. An
    // AnimationListener that appears later has to be connected separately to be heard.
    for (AnimationListener* listener : scene().FindObjectsOfType<AnimationListener>(true))
        listener->OnAnimationEventPlayed.Add(engine::WhileAlive(this, &SoundSystem::Strike));
}

void SoundSystem::ListenToButtons() {
    // These handlers are added beside the buttons' other ones, so a click here only makes the
    // sound and the button's own work stays with its owner.
    for (engine::Button* button : scene().FindObjectsOfType<engine::Button>(true))
        button->onClick.Add(engine::WhileAlive(this, &SoundSystem::Click));
}

void SoundSystem::ListenToSettings() {
    for (SettingsUI* panel : scene().FindObjectsOfType<SettingsUI>(true))
        panel->OnSoundStateChanged.Add(engine::WhileAlive(this, &SoundSystem::SoundSwitched));
}

// The player's strike plays at full gain, any other miner's at 0.35. "mine" needs the pick shown
// and the axe not shown; with both shown, or neither, the strike falls back to "chop".
void SoundSystem::Strike(engine::Ref<engine::GameObject>, engine::Ref<Miner> miner) {
    if (!miner) return;
    const float gain = miner->MinerType() == ::MinerType::Player ? 1.0f : kHelperStrikeGain;
    Play(Shown(miner->Pick()) && !Shown(miner->Axe()) ? "mine" : "chop", gain);
}

void SoundSystem::PickedUp(engine::Ref<PickUpItem> item) {
    // A missing item still gets the plain "pickup" sound.
    Play(item && item->ResourceType() == ResourceType::Money ? "coin" : "pickup");
}

void SoundSystem::Hit(engine::Ref<Damageble>, float) {
    Play("hit");
}

void SoundSystem::EnemyDied(engine::Ref<EnemySpawner>) {
    Play("enemy_death");
}

void SoundSystem::PlayerDied() {
    Play("player_death");
}

void SoundSystem::LevelUp(engine::Ref<Lighthouse>) {
    Play("levelup");
}

void SoundSystem::CoinsDropped(engine::Ref<Enemy>) {
    // The same "coin" sound as a money pickup, but quieter at 0.7, so the drop and the later
    // pickup can be told apart.
    Play("coin", 0.7f);
}

void SoundSystem::LightChanged(bool isNight) {
    scene().Module<engine::AudioModule>().mixer().SetDark(isNight);
}

void SoundSystem::Click() {
    Play("click");
}

// The event says whether sound is on and the mixer asks whether it is muted, hence the inversion.
// The panel has already stored the new value, so nothing is saved here.
void SoundSystem::SoundSwitched(bool on) {
    scene().Module<engine::AudioModule>().mixer().SetMuted(!on);
}
