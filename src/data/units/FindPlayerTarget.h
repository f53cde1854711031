#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"

class Enemy;
class Player;

// An enemy's sight trigger: reports the player coming near, staying near and leaving.
class FindPlayerTarget : public engine::Component, public engine::ContactListener {
  public:
    // Raised on entering and again at every fixed step while the player stays.
    engine::Event<engine::Ref<::Player>, engine::Ref<::Enemy>> OnFindTarget;
    // Never raised.
    engine::Event<engine::Ref<::Player>, engine::Ref<::Enemy>> TargetStayIn;
    engine::Event<engine::Ref<::Enemy>> OnLostTarget;

    const engine::Ref<::Enemy>& Enemy() const { return enemy_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool WantsStaysFrom(const engine::Collider& other) const override;

    static void Describe(engine::TypeBuilder<FindPlayerTarget>& type);

  private:
    void Found(engine::Collider& other);

    engine::Ref<::Enemy> enemy_;
};
