#pragma once

#include <cstdint>
#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPath.h"

namespace engine {
class Rigidbody;
}

class Damageble;
class EnemyAttackAnimationListener;
class EnemySpawner;
class FindPlayerTarget;
class Lighthouse;
class Player;
class UnitNavMesh;

// A regular, darkness or wave enemy, built from a template at run time. The UI paths of its
// health bar start at its object.
class Enemy : public engine::Component, public engine::WorldUiOwner {
  public:
    engine::Ref<::EnemySpawner> EnemySpawner;
    engine::Vec3 PatrolOriginPosition{0.0f};
    engine::Ref<::Player> Target;
    engine::Ref<::Lighthouse> LighthouseTarget;
    engine::Ref<::FindPlayerTarget> FindPlayerTarget;
    engine::Ref<::EnemyAttackAnimationListener> EnemyAttackAnimationListener;
    float AttackDamage = 0.0f;
    float TimeStayOnPositionPassed = 0.0f;
    bool InLightHouseZone = false;
    bool LightResistance = false;
    // Templates of the tools it may drop.
    std::vector<engine::TemplateRef> DropItems;
    // The name of the state routine running it, for the state dump; empty before the first.
    const char* StateName = "";

    const engine::Ref<::UnitNavMesh>& UnitNavMesh() const { return unitNavMesh_; }
    const engine::Ref<engine::Rigidbody>& Rigidbody() const { return rigidbody_; }
    const engine::Ref<::Damageble>& Damageble() const { return damageble_; }
    // The object of the body whose material shows the biome.
    const engine::Ref<engine::GameObject>& SkinnedMeshRenderer() const {
        return skinnedMeshRenderer_;
    }
    std::int32_t MoneyRewardCount() const { return moneyRewardCount_; }
    // A squared distance.
    float AttackDistance() const { return attackDistance_; }
    float TurnSpeed() const { return turnSpeed_; }

    static void Describe(engine::TypeBuilder<Enemy>& type);

  private:
    engine::Ref<::UnitNavMesh> unitNavMesh_;
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<::Damageble> damageble_;
    engine::Ref<engine::GameObject> skinnedMeshRenderer_;
    std::int32_t moneyRewardCount_ = 0;
    float attackDistance_ = 0.0f;
    float turnSpeed_ = 0.0f;
};
