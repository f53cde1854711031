#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Lighthouse;

// Brings a fallen player back at a working lighthouse with full health, and heals the player
// standing in the light out of a fight.
class PlayerDeathSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PlayerDeathSystem)

  public:
    // Added to the chosen lighthouse's position.
    engine::Vec3 offset{0.0f, 0.0f, -3.0f};

    // The time the death is shown before the player comes back.
    static constexpr float kDeathDuration = 3.0f;

    void OnInit() override;
    void OnUpdate() override;

    void Rebird();

    // The active lighthouse with the highest registry index; empty when none is active.
    engine::Ref<::Lighthouse> RespawnLighthouse() const;
    // Where the player comes back: that lighthouse + offset, or the level's player start.
    engine::Vec3 RespawnPoint() const;

  private:
    engine::Routine Rebirding();
    void Heal();
    void SetDeathAnimation(bool dead);
    void SetAgentEnabled(bool enabled);
};
