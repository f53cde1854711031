#pragma once

#include <string>

#include "data/world/DescribeFwd.h"
#include "engine/anim/AnimationEventListener.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Enemy;

// On an enemy body: relays the moment of impact of its strike with the weapon point.
class EnemyAttackAnimationListener : public engine::Component,
                                     public engine::AnimationEventListener {
  public:
    engine::Event<engine::Ref<engine::GameObject>, engine::Ref<::Enemy>> OnAnimationEventPlayed;

    const engine::Ref<engine::GameObject>& AttackPoint() const { return attackPoint_; }
    const engine::Ref<::Enemy>& Enemy() const { return enemy_; }

    void OnAnimationEvent();
    // The strike clip's "Impact" event.
    bool OnAnimationEvent(const std::string& method) override;

    static void Describe(engine::TypeBuilder<EnemyAttackAnimationListener>& type);

  private:
    engine::Ref<engine::GameObject> attackPoint_;
    engine::Ref<::Enemy> enemy_;
};
