#pragma once

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class BuildingSystem;
class Enemy;
class Lighthouse;
class OnDealEnemyDamageSignal;
class Player;

// From time to time a wave of strong enemies marches on the player's nearest lighthouse (never
// the main one), batters it and fights the player who comes near. Killing the wave saves the
// lighthouse, damaged; if its health runs out it goes dark and broken and the rest of the wave
// vanishes. Runs the timer, the wave and every wave enemy's states.
class DefenseLighthouseEventSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(DefenseLighthouseEventSystem)

  public:
    // The pause before each choice of a lighthouse.
    static constexpr float kPauseSeconds = 5.0f;
    // A blow on the lighthouse lands, then the attacker rests, every 1.3 s.
    static constexpr float kBlowSeconds = 1.0f;
    static constexpr float kRestSeconds = 0.3f;
    static constexpr float kStrikeSeconds = 0.55f;
    static constexpr float kRecoverSeconds = 0.05f;

    engine::Ref<BuildingSystem> buildingSystem;

    void OnInit() override;

    void EventActivate(engine::Ref<Lighthouse> lighthouse);
    void CreateEnemies(Lighthouse& lighthouse);
    // Behind the lighthouse as seen from the player.
    engine::Vec3 GetSpawnPoint(const Lighthouse& lighthouse) const;
    // A wave enemy's blow, at its strike's moment of impact.
    void DealDamage(engine::Ref<engine::GameObject> obj, engine::Ref<Enemy> enemy);

    // The lighthouse of the wave under way; empty between waves.
    const engine::Ref<Lighthouse>& attacked() const { return attacked_; }
    // Seconds left of the timer's current wait on time; none while it waits on anything else.
    std::optional<float> secondsToNext() const;

  private:
    struct Choice;

    engine::Routine DefenseEventTimer();
    engine::Routine CheckEnemies();
    engine::Routine MovingEnemy(engine::Ref<Enemy> enemy);
    engine::Routine AttackLightHouse(engine::Ref<Enemy> enemy);
    engine::Routine AttackPlayer(engine::Ref<Enemy> enemy);
    // Starts the enemy's next state.
    void Enter(const engine::Ref<Enemy>& enemy, engine::Routine state);

    // The nearest lighthouse that may be attacked, if any, strictly nearer than `within`.
    Choice Nearest(float within) const;
    bool QuestGateOpen() const;
    void AttachTargetHandlers(Enemy& enemy);
    // The lighthouse is lost: dark, broken, no longer working, and the wave gone.
    void LoseLighthouse(Lighthouse& lighthouse);
    void Save() const;

    OnDealEnemyDamageSignal* onDealEnemyDamageSignal = nullptr;
    engine::Ref<Lighthouse> attacked_;
    std::optional<double> waitEndsAt_;
};
