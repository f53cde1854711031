/*
 * Fills the level's lists by searching the object tree from its root, one component type to a
 * list. Awake runs every search, and Start then walks the helper list it left behind to set
 * animator speeds. Each search replaces its whole list, so running one again drops entries that
 * are no longer found.
 */
#include "data/world/Level.h"

#include "data/units/EnemySpawner.h"
#include "data/units/Helper.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Building.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Lighthouse.h"
#include "data/world/ResourceSpot.h"
#include "data/world/Trolley.h"
#include "data/world/UpgradeShop.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

// Keeps the order in which the tree search returns the components; for buildings and helpers that
// order becomes their ID.
template <class T>
std::vector<engine::Ref<T>> Level::Collect() const {
    std::vector<engine::Ref<T>> out;
    for (T* found : gameObject().GetComponentsInChildren<T>())
        out.emplace_back(found);
    return out;
}

void Level::InitializeAllBuildings() {
    // A building added or moved in the tree shifts the BuildID of those found after it.
    buildings_ = Collect<::Building>();
    for (std::size_t i = 0; i < buildings_.size(); ++i)
        buildings_[i]->BuildingUpgradsHolder()->SetBuildID(static_cast<std::int32_t>(i));
}

void Level::InitializeLighthouse() {
    lighthouse_ = Collect<::Lighthouse>();
}

void Level::InitializeEnemySpawners() {
    enemySpawners_ = Collect<::EnemySpawner>();
}

void Level::InitializShops() {
    upgradeShops_ = Collect<::UpgradeShop>();
}

void Level::InitializeHelperBuilding() {
    helperBuildings_ = Collect<::HelperBuilding>();
}

void Level::InitializeHelpersAndSetID() {
    helpers_ = Collect<::Helper>();
    for (std::size_t i = 0; i < helpers_.size(); ++i) {
        ::Helper& helper = *helpers_[i];
        helper.ID = static_cast<std::int32_t>(i);
        // The agent is optional: a helper without one still gets its ID.
        if (helper.UnitNavMesh() && helper.UnitNavMesh()->Agent())
            helper.UnitNavMesh()->Agent()->speed = helper.MoveSpeed();
    }
}

void Level::InitializeResourceSpots() {
    resourceSpots_ = Collect<::ResourceSpot>();
}

void Level::InitializeTrolleys() {
    trolleys_ = Collect<::Trolley>();
}

void Level::Awake() {
    InitializeAllBuildings();
    InitializeLighthouse();
    InitializeEnemySpawners();
    InitializShops();
    InitializeHelperBuilding();
    InitializeHelpersAndSetID();
    InitializeResourceSpots();
    InitializeTrolleys();
}

void Level::Start() {
    for (const auto& helper : helpers_) {
        if (!helper || !helper->UnitNavMesh()) continue;
        engine::Animator* animator = helper->UnitNavMesh()->Animator().get();
        if (!animator) continue;
        // Both tool animations take the same mining speed.
        animator->SetFloat("Axe Speed", helper->MiningSpeed());
        animator->SetFloat("Pick Speed", helper->MiningSpeed());
    }
}
