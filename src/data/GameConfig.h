/*
 * Holds the game's tuning values, generated from a single macro list. LK_GAME_CONFIG_FIELDS states
 * each value once, as type, name and initial value, and GameConfig expands it twice: into public
 * const getters and into private members with a trailing underscore. A new row therefore creates
 * both, and the two can't drift apart. The class offers no setters; Describe, being a static
 * member, may name the private members when it is handed a type builder.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Injectable.h"
#include "data/save/PlayerData.h"
#include "engine/core/Math.h"

namespace engine {
// A declaration is enough here because Describe only takes the builder by reference, so including
// this header doesn't pull in the builder's definition.
template <class T>
class TypeBuilder;
}

namespace Corvel {

// Template and sprite names resolve through the content folder.
using TemplateName = std::string;
using SpriteName = std::string;

// Every tuning value, in declaration order: type, name, initial value.
#define LK_GAME_CONFIG_FIELDS(X)                                               \
    X(std::int32_t, MaximumLevel, 1)                                           \
    X(float, PlayerMoveSpeed, 0.0f)                                            \
    X(float, AxeBaseEffect, 0.0f)                                              \
    X(float, AxeBasePrice, 0.0f)                                               \
    X(float, AxeMultiplyPerUpgradeLevelEffect, 0.0f)                           \
    X(float, AxeMultiplyPerUpgradeLevelPrice, 0.0f)                            \
    X(TemplateName, AxeMiningEffect, {})                                       \
    X(float, PickBaseEffect, 0.0f)                                             \
    X(float, PickBasePrice, 0.0f)                                              \
    X(float, PickMultiplyPerUpgradeLevelEffect, 0.0f)                          \
    X(float, PickMultiplyPerUpgradeLevelPrice, 0.0f)                           \
    X(TemplateName, PickMiningEffect, {})                                      \
    X(float, WeaponBaseEffect, 0.0f)                                           \
    X(float, WeaponBasePrice, 0.0f)                                            \
    X(float, WeaponMultiplyPerUpgradeLevelEffect, 0.0f)                        \
    X(float, WeaponMultiplyPerUpgradeLevelPrice, 0.0f)                         \
    X(float, KnockPowerPerShoot, 0.0f)                                         \
    X(float, KnockDurationPerShoot, 0.0f)                                      \
    X(std::int32_t, InventoryBaseCapacityEffect, 0)                            \
    X(std::int32_t, InventoryBaseCapacityPrice, 0)                             \
    X(std::int32_t, InventoryMultiplyPerUpgradeLevelCapacityEffect, 0)         \
    X(std::int32_t, InventoryMultiplyPerUpgradeLevelCapacityPrice, 0)          \
    X(TemplateName, DollarPickUpPrefab, {})                                    \
    X(engine::Vec3, ItemPickUpAnimationOffsetPlayer, engine::Vec3(0.0f))       \
    X(float, ItemPickUpAnimationPower, 0.0f)                                   \
    X(float, ItemPickUpAnimationDuration, 0.0f)                                \
    X(float, FindResourceSpotRadiusAfterUpMouse, 0.0f)                         \
    X(float, MineRadius, 0.0f)                                                 \
    X(float, TrolleySpeed, 0.0f)                                               \
    X(float, LighthouseDamageForEnemy, 0.0f)                                   \
    X(float, PlayerAttackRadius, 0.0f)                                         \
    X(float, TransitionObjectToPosition, 0.0f)                                 \
    X(TemplateName, CatapultPrefab, {})                                        \
    X(float, RateEventTimeMinimum, 0.0f)                                       \
    X(float, RateEventTimeMaximum, 0.0f)                                       \
    X(float, SpawnDistanceToLighthouse, 0.0f)                                  \
    X(float, EnemiesInWaveAttackDistance, 0.0f)                                \
    X(float, EnemiesInAttackWaveAttackDamageBase, 0.0f)                        \
    X(float, EnemiesInAttackWaveAttackDamageEffectMultiplyPerLighthouse, 0.0f) \
    X(std::int32_t, EnemiesInAttackEvent, 0)                                   \
    X(float, EnemiesInAttackWaveHealthBase, 0.0f)                              \
    X(float, EnemiesInAttackWaveHealthEffectMultiplyPerLighthouse, 0.0f)       \
    X(TemplateName, EnemyInWavePrefab, {})                                     \
    X(float, HousesHealthBase, 0.0f)                                           \
    X(float, HousesHealthPerLevelMultiply, 0.0f)                               \
    X(float, ResourcePercentByPriceRepair, 0.0f)                               \
    X(float, PlayerHealthRestorationRate, 0.0f)                                \
    X(TemplateName, Backpack, {})                                              \
    X(TemplateName, DollarTransitionPrefab, {})                                \
    X(TemplateName, WoodTransitionPrefab, {})                                  \
    X(TemplateName, StoneTransitionPrefab, {})                                 \
    X(SpriteName, WoodIcon, {})                                                \
    X(SpriteName, StoneIcon, {})                                               \
    X(SpriteName, CoinIcon, {})                                                \
    X(std::int32_t, WoodMultiplyBySell, 0)                                     \
    X(std::int32_t, StoneMultiplyBySell, 0)                                    \
    X(std::vector<std::shared_ptr<Corvel::QuestSave>>, QuestSave, {})          \
    X(std::int32_t, RewardDollarsPerQuestCompletedOnStart, 0)                  \
    X(std::int32_t, RewardDollarsPerQuestCompletedMultiply, 0)                 \
    X(float, DelayBeforeQuestCompletedAnimations, 0.0f)

// The tuning asset: authored values, read-only at run time.
class GameConfig : public Injectable {
  public:
// The row X(float, MineRadius, 0.0f) becomes a function MineRadius() that returns MineRadius_ as
// const float&. Returning a reference spares copies of the strings and the quest list, but it is
// valid only as long as the config object lives. The const covers the list and its pointers, not
// the quests they point to. Init goes unused here, yet the parameter must stay because each row
// passes three arguments.
#define LK_CONFIG_GETTER(Type, Name, Init) \
    const Type& Name() const {             \
        return Name##_;                    \
    }
    // After this expansion the name QuestSave means the getter inside the class, which is why that
    // row spells its element type as Corvel::QuestSave. The preprocessor splits a row at its
    // commas, so an initial value such as {1, 2} would break the expansion; a comma inside round
    // brackets, as in a constructor call, is fine.
    LK_GAME_CONFIG_FIELDS(LK_CONFIG_GETTER)
#undef LK_CONFIG_GETTER

    static void Describe(engine::TypeBuilder<GameConfig>& type);

  private:
// Init is placed after an equals sign, so {} yields an empty string or list and 0.0f a plain zero.
// A new config thus has defined values before content is loaded, but not playable ones: MineRadius
// starts at 0, which CheckConfig reports as having to be above 0.
#define LK_CONFIG_MEMBER(Type, Name, Init) Type Name##_ = Init;
    // Members are declared in row order, so moving a row changes the order in which they are
    // initialised and destroyed, while the getters stay the same. The two helper macros are
    // undefined after use; the field list itself stays defined, and a file that includes this
    // header can expand it with a macro of its own.
    LK_GAME_CONFIG_FIELDS(LK_CONFIG_MEMBER)
#undef LK_CONFIG_MEMBER
};

}  // namespace Corvel
