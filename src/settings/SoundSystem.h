#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Damageble;
class EnemySpawner;
class Enemy;
class Lighthouse;
class Miner;
class PickUpItem;

// The game's sound: plays a sound for each moment a player feels (a strike, a pickup, a
// level-up, a hit, a death, a button), fades the ambient bed between the light and the dark,
// and mutes or unmutes the mixer from the settings panel's sound switch, at once and across
// restarts (the switch lives in the preference store).
class SoundSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(SoundSystem)

  public:
    void OnInit() override;
    // Moments that only show in the shared data: a piece landing in a building, a reward
    // claimed, a wave setting out.
    void OnUpdate() override;

    // Also for the systems whose moments have no signal (a claim, a wave arriving).
    void Play(std::string_view sound, float gain = 1.0f);

  private:
    void ListenToSignals();
    void ListenToButtons();
    void ListenToSettings();
    void Strike(engine::Ref<engine::GameObject> point, engine::Ref<Miner> miner);
    void PickedUp(engine::Ref<PickUpItem> item);
    void Hit(engine::Ref<Damageble> target, float damage);
    void EnemyDied(engine::Ref<EnemySpawner> spawner);
    void PlayerDied();
    void LevelUp(engine::Ref<Lighthouse> lighthouse);
    void CoinsDropped(engine::Ref<Enemy> enemy);
    void LightChanged(bool isNight);
    void Click();
    void SoundSwitched(bool on);
    long DeliveredPieces() const;

    long delivered_ = 0;
    int claimed_ = 0;
    bool waveOut_ = false;
};
