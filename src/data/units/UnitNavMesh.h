#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

// A unit's navigation agent and the animator in use; an enemy may have several bodies.
class UnitNavMesh : public engine::Component {
  public:
    const engine::Ref<engine::NavMeshAgent>& Agent() const { return agent_; }
    // The animation controller in use.
    const engine::Ref<engine::Animator>& Animator() const { return animator_; }
    // Alternative bodies, one animator each; empty for the player and helpers.
    const std::vector<engine::Ref<engine::Animator>>& EnemyVisual() const { return enemyVisual_; }

    // With alternative bodies: shows one drawn at random and animates it from now on.
    void Activate();

    static void Describe(engine::TypeBuilder<UnitNavMesh>& type);

  private:
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    std::vector<engine::Ref<engine::Animator>> enemyVisual_;
};
