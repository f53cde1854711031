/*
 * Ties the unit classes to the names by which the type registry knows them. Each Describe pairs
 * names with pointers to members and, being a static member of its class, reaches private fields
 * too. RegisterUnitTypes enters the enumerations and the component classes themselves. A new field
 * needs an entry in its class's Describe, and a new component one in RegisterUnitTypes. The
 * strings are keys in their own right: renaming a member leaves its key as it was, while editing a
 * string changes the key.
 */
#include "data/units/UnitTypes.h"

#include "data/units/AnimationListener.h"
#include "data/units/Catapult.h"
#include "data/units/Damageble.h"
#include "data/units/DropItem.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/EnemySpawner.h"
#include "data/units/FindPlayerTarget.h"
#include "data/units/Helper.h"
#include "data/units/HelperState.h"
#include "data/units/Miner.h"
#include "data/units/MinerType.h"
#include "data/units/PickupListener.h"
#include "data/units/Player.h"
#include "data/units/RotateAround.h"
#include "data/units/ShakeRotater.h"
#include "data/units/TeamType.h"
#include "data/units/ToolHolder.h"
#include "data/units/ToolPack.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Lighthouse.h"
#include "data/world/PickUpItem.h"
#include "data/world/PosChecker.h"
#include "engine/anim/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiImage.h"

// levelStart_ is not listed, because Awake fills it from the transform. InSafeZone is the one
// plain value here; the other entries are references to parts of the player.
void Player::Describe(engine::TypeBuilder<Player>& type) {
    type.Field("UnitNavMesh", &Player::unitNavMesh_)
        .Field("PickupListener", &Player::pickupListener_)
        .Field("CombatListener", &Player::combatListener_)
        .Field("InvateTrigger", &Player::invateTrigger_)
        .Field("DarkEnemiesSpawnerTrigger", &Player::darkEnemiesSpawnerTrigger_)
        .Field("AnimationListener", &Player::animationListener_)
        .Field("Bag", &Player::bag_)
        .Field("MaxCanvas", &Player::maxCanvas_)
        .Field("PosChecker", &Player::posChecker_)
        .Field("Damageble", &Player::damageble_)
        .Field("Miner", &Player::miner_)
        .Field("SwordHolder", &Player::swordHolder_)
        .Field("AxeHolder", &Player::axeHolder_)
        .Field("PickHolder", &Player::pickHolder_)
        .Field("Stack", &Player::stack_)
        .Field("InSafeZone", &Player::InSafeZone);
}

// MinerType takes one of the two values named in RegisterUnitTypes. The key
// FindReourceSpotStartPoint repeats the member's spelling, and a corrected spelling would be a
// different key.
void Miner::Describe(engine::TypeBuilder<Miner>& type) {
    type.Field("MinerType", &Miner::minerType_)
        .Field("FindReourceSpotStartPoint", &Miner::findReourceSpotStartPoint_)
        .Field("Axe", &Miner::axe_)
        .Field("Pick", &Miner::pick_)
        .Field("Sword", &Miner::sword_)
        .Field("UnitNavMesh", &Miner::unitNavMesh_);
}

// This one field holds the whole list of models, each a reference to a ToolHolder that carries its
// own item type.
void ToolPack::Describe(engine::TypeBuilder<ToolPack>& type) {
    type.Field("ToolHolders", &ToolPack::toolHolders_);
}

// The item type tells which tool the model stands for, and KindOf and TierOf can split it. A value
// of 7, for example, gives 7 / 5 = 1, an axe, and 7 % 5 + 1 = 3, the third tier.
void ToolHolder::Describe(engine::TypeBuilder<ToolHolder>& type) {
    type.Field("ItemType", &ToolHolder::itemType_);
}

// Health and HealthMaximum are public and are the two values the state dump reports for an enemy.
// TeamType takes a value of the enumeration registered below.
void Damageble::Describe(engine::TypeBuilder<Damageble>& type) {
    type.Field("Health", &Damageble::Health)
        .Field("HealthMaximum", &Damageble::HealthMaximum)
        .Field("TeamType", &Damageble::teamType_)
        .Field("HealthBar", &Damageble::healthBar_)
        .Field("HitEffect", &Damageble::hitEffect_)
        .Field("HealthBarFill", &Damageble::healthBarFill_);
}

// The Animator set here is only the starting one for a unit with entries in EnemyVisual: Activate
// replaces it with the animator of the body it draws.
void UnitNavMesh::Describe(engine::TypeBuilder<UnitNavMesh>& type) {
    type.Field("Agent", &UnitNavMesh::agent_)
        .Field("Animator", &UnitNavMesh::animator_)
        .Field("EnemyVisual", &UnitNavMesh::enemyVisual_);
}

// Some members share the name of a class, such as EnemySpawner and FindPlayerTarget; the qualified
// pointers here pick the members of Enemy. Public and private fields are listed alike, so being
// listed does not mean that other classes can reach a field.
void Enemy::Describe(engine::TypeBuilder<Enemy>& type) {
    type.Field("EnemySpawner", &Enemy::EnemySpawner)
        .Field("PatrolOriginPosition", &Enemy::PatrolOriginPosition)
        .Field("UnitNavMesh", &Enemy::unitNavMesh_)
        .Field("Rigidbody", &Enemy::rigidbody_)
        .Field("Target", &Enemy::Target)
        .Field("LighthouseTarget", &Enemy::LighthouseTarget)
        .Field("FindPlayerTarget", &Enemy::FindPlayerTarget)
        .Field("EnemyAttackAnimationListener", &Enemy::EnemyAttackAnimationListener)
        .Field("Damageble", &Enemy::damageble_)
        .Field("SkinnedMeshRenderer", &Enemy::skinnedMeshRenderer_)
        .Field("MoneyRewardCount", &Enemy::moneyRewardCount_)
        .Field("AttackDistance", &Enemy::attackDistance_)
        .Field("AttackDamage", &Enemy::AttackDamage)
        .Field("TimeStayOnPositionPassed", &Enemy::TimeStayOnPositionPassed)
        .Field("TurnSpeed", &Enemy::turnSpeed_)
        .Field("InLightHouseZone", &Enemy::InLightHouseZone)
        .Field("LightResistance", &Enemy::LightResistance)
        .Field("DropItems", &Enemy::DropItems);
}

// The keys TimePassedForDarknesSpawn, TimePassedForDarknesDestroy and DarnkensEnemies follow the
// spelling of their members. Searching for the usual spelling of darkness finds none of them.
void EnemySpawner::Describe(engine::TypeBuilder<EnemySpawner>& type) {
    type.Field("SpawnTime", &EnemySpawner::spawnTime_)
        .Field("EnemyMaxHealth", &EnemySpawner::enemyMaxHealth_)
        .Field("EnemyDamage", &EnemySpawner::enemyDamage_)
        .Field("MaxEnemiesCount", &EnemySpawner::maxEnemiesCount_)
        .Field("TimePassedForDarknesSpawn", &EnemySpawner::TimePassedForDarknesSpawn)
        .Field("TimePassedForDarknesDestroy", &EnemySpawner::TimePassedForDarknesDestroy)
        .Field("EnemyPrefab", &EnemySpawner::enemyPrefab_)
        .Field("DarnkensEnemies", &EnemySpawner::darnkensEnemies_)
        .Field("EnemyCurrent", &EnemySpawner::EnemyCurrent)
        .Field("Biome", &EnemySpawner::biome_)
        .Field("DropItemsOnSpawn", &EnemySpawner::dropItemsOnSpawn_);
}

// HelperState depends on the enumeration names registered below, which the state dump also uses to
// print it. ID is a separate number, and the dump writes it next to the object's name.
void Helper::Describe(engine::TypeBuilder<Helper>& type) {
    type.Field("ID", &Helper::ID)
        .Field("HelperState", &Helper::HelperState)
        .Field("UnitNavMesh", &Helper::unitNavMesh_)
        .Field("HelperBuilding", &Helper::helperBuilding_)
        .Field("StackPoint", &Helper::stackPoint_)
        .Field("Miner", &Helper::miner_)
        .Field("StackCapacity", &Helper::stackCapacity_)
        .Field("MoveSpeed", &Helper::moveSpeed_)
        .Field("MiningSpeed", &Helper::miningSpeed_)
        .Field("ResourceInStack", &Helper::resourceInStack_)
        .Field("FireworkFX", &Helper::fireworkFX_)
        .Field("Lighting", &Helper::lighting_)
        .Field("ShakeRotater", &Helper::shakeRotater_);
}

// Available is a public member that other code can change directly, while the icon and item data
// are private.
void DropItem::Describe(engine::TypeBuilder<DropItem>& type) {
    type.Field("Icon", &DropItem::icon_)
        .Field("ItemData", &DropItem::itemData_)
        .Field("Available", &DropItem::Available);
}

void Catapult::Describe(engine::TypeBuilder<Catapult>& type) {
    type.Field("Bullet", &Catapult::bullet_)
        .Field("SpawnBulletPoint", &Catapult::spawnBulletPoint_)
        .Field("UnitNavMesh", &Catapult::unitNavMesh_)
        .Field("TargetLighthouse", &Catapult::targetLighthouse_);
}

// Player has a Miner field of its own, so the one here is a separate link and has to be set
// separately.
void AnimationListener::Describe(engine::TypeBuilder<AnimationListener>& type) {
    type.Field("MinePoint", &AnimationListener::minePoint_)
        .Field("Miner", &AnimationListener::miner_);
}

// Enemy has a FindPlayerTarget field and this class an Enemy field. The two directions are
// separate entries, and setting one does not set the other.
void FindPlayerTarget::Describe(engine::TypeBuilder<FindPlayerTarget>& type) {
    type.Field("Enemy", &FindPlayerTarget::enemy_);
}

// Here too the link runs both ways, with a matching EnemyAttackAnimationListener field in Enemy.
void EnemyAttackAnimationListener::Describe(
    engine::TypeBuilder<EnemyAttackAnimationListener>& type) {
    type.Field("AttackPoint", &EnemyAttackAnimationListener::attackPoint_)
        .Field("Enemy", &EnemyAttackAnimationListener::enemy_);
}

// These keys begin in lower case, unlike those of the classes above. The routine handle and the
// started and stopped flags are not listed, so they belong to the running object alone.
void ShakeRotater::Describe(engine::TypeBuilder<ShakeRotater>& type) {
    type.Field("helpText", &ShakeRotater::helpText_)
        .Field("canvas", &ShakeRotater::canvas_)
        .Field("shakeVec", &ShakeRotater::shakeVec_);
}

// At the default 7 degrees per second a full turn takes about 51 seconds. The length of upPoint
// has no effect on the speed, since Update normalizes it.
void RotateAround::Describe(engine::TypeBuilder<RotateAround>& type) {
    type.Field("turnSpeed", &RotateAround::turnSpeed).Field("upPoint", &RotateAround::upPoint);
}

// Enumerations are entered ahead of the components whose fields hold them: TeamType for Damageble,
// MinerType for Miner and HelperState for Helper.
void RegisterUnitTypes(engine::TypeRegistry& registry) {
    registry.Enum<TeamType>(
        "TeamType", {{"PlayerTeam", TeamType::PlayerTeam}, {"EnemyTeam", TeamType::EnemyTeam}});
    registry.Enum<MinerType>("MinerType",
                             {{"Player", MinerType::Player}, {"Helper", MinerType::Helper}});
    // The dump looks up a helper's state name through this table, so a renamed string shows up in
    // its output, and a new state needs a pair here to have a name.
    registry.Enum<HelperState>(
        "HelperState", {{"WaitInvate", HelperState::WaitInvate},
                        {"MoveToBuildingAfterInvate", HelperState::MoveToBuildingAfterInvate},
                        {"WaitBuildingComplete", HelperState::WaitBuildingComplete},
                        {"Mining", HelperState::Mining},
                        {"CollectResource", HelperState::CollectResource},
                        {"MoveToBuildingWithResource", HelperState::MoveToBuildingWithResource},
                        {"DropResources", HelperState::DropResources},
                        {"BuildingClose", HelperState::BuildingClose},
                        {"StayAFKWithBulding", HelperState::StayAFKWithBulding}});

    registry.Component<Player>("Player");
    // PickupListener adds no members to CollisionListener, but it needs its own entry because
    // Player refers to it as a distinct type.
    registry.Component<PickupListener>("PickupListener");
    registry.Component<Miner>("Miner");
    registry.Component<ToolPack>("ToolPack");
    registry.Component<ToolHolder>("ToolHolder");
    registry.Component<Damageble>("Damageble");
    registry.Component<UnitNavMesh>("UnitNavMesh");
    registry.Component<Enemy>("Enemy");
    registry.Component<EnemySpawner>("EnemySpawner");
    registry.Component<Helper>("Helper");
    registry.Component<DropItem>("DropItem");
    registry.Component<Catapult>("Catapult");
    registry.Component<AnimationListener>("AnimationListener");
    registry.Component<FindPlayerTarget>("FindPlayerTarget");
    registry.Component<EnemyAttackAnimationListener>("EnemyAttackAnimationListener");
    registry.Component<ShakeRotater>("ShakeRotater");
    registry.Component<RotateAround>("RotateAround");
}
