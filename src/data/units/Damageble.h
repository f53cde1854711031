/*
 * Stores a unit's health, team and the references for its bar and hit effect. It applies no damage
 * itself: Health is public, nothing here holds it to HealthMaximum, and IsDeath is worked out
 * afresh on each call.
 */
#pragma once

#include "data/units/TeamType.h"
#include "data/world/DescribeFwd.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

// Health of the player or an enemy, with its floating bar.
class Damageble : public engine::Component {
  public:
    // Starts at 0, which IsDeath counts as dead, so set it before asking.
    float Health = 0.0f;
    float HealthMaximum = 0.0f;

    ::TeamType TeamType() const { return teamType_; }
    const engine::Ref<engine::GameObject>& HealthBar() const { return healthBar_; }
    // Spawned where a hit lands.
    const engine::TemplateRef& HitEffect() const { return hitEffect_; }
    const engine::Ref<engine::UiImage>& HealthBarFill() const { return healthBarFill_; }

    bool IsDeath() const { return Health <= 0.0f; }

    static void Describe(engine::TypeBuilder<Damageble>& type);

  private:
    ::TeamType teamType_ = ::TeamType::PlayerTeam;
    engine::Ref<engine::GameObject> healthBar_;
    engine::TemplateRef hitEffect_;
    engine::Ref<engine::UiImage> healthBarFill_;
};
