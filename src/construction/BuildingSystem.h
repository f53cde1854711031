#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ResourceType.h"
#include "engine/content/OrderedMap.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

namespace Corvel {
class BuildingUpgradsHolder;
struct BuildingLevelUpgrade;
struct BuildingUpgradeLevelSave;
struct Currency;
struct ResourceTypeForBuildingUpgrade;
}  // namespace Corvel

class Building;
class Lighthouse;
class OnLighthouseUpgradeSignal;

// Keeps every building's progress: writes it into the player record on the first launch and
// restores it later, shows the look of each level and the price panels, takes deliveries of
// carried resources piece by piece and raises buildings a level when a step is paid.
//
// Each building has two copies of its progress holder: its own (authored prices and visuals)
// and the persisted one in the player record, found by BuildID. On a first launch they are one
// object. Steps, prices and delivered amounts are read from the persisted copy, visuals and
// repair amounts from the building's own.
class BuildingSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(BuildingSystem)

  public:
    // One end of the random range of a flight hop's duration; 0.5 s is the other.
    float ResTransitionDuration = 0.3f;
    engine::TemplateRef BuildingUpgradeEffect;

    // The delivery lock: set by a delivery request, cleared by its first landing.
    bool resourceTransitions = false;
    std::int32_t condition = 0;
    // Flight objects made so far, per resource; a switched-off one is idle.
    engine::OrderedMap<ResourceType, std::vector<engine::Ref<engine::GameObject>>>
        resourceTypesPool;
    engine::OrderedMap<ResourceType, engine::TemplateRef> resourcePrefabs;

    void OnInit() override;
    void OnUpdate() override;

    // Refreshes one building's price panel.
    void UpdatePriceUI(::Building& building);
    // The step a building is on: its saved level, at most its last step.
    std::int32_t GetClampLevel(const ::Building& building,
                               const Corvel::BuildingUpgradsHolder& holder) const;

    // Answers OnPutResourceForBuildingSignal.
    void Building(engine::Ref<::Building> building);
    // A flight object at the player, switched on, from the pool when one is idle.
    engine::GameObject& GetResourceForTransition(ResourceType resourceType);
    engine::GameObject& CreateResource(ResourceType resourceType);
    // Raises the building one level; `upgrade` is its persisted holder.
    void UpgradeBuilding(::Building& building,
                         const std::shared_ptr<Corvel::BuildingUpgradsHolder>& upgrade);
    // Pays what the damaged building's repair still needs; it returns to full health once
    // every amount has landed.
    engine::Routine RepairBuilding(engine::Ref<::Building> building);

  private:
    void TakeCarried(ResourceType type, std::int32_t count);
    struct Delivery;
    struct Repair;
    using Landing = std::function<void(engine::Ref<engine::GameObject> piece)>;

    void InitializeHelperBuilding();
    void LoadingAllBuildings();
    void LoadFirstLaunch(::Building& building);
    void LoadSaved(::Building& building, std::size_t index);
    // A saved level or health the game cannot produce is brought into range, one log line each.
    void KeepSavedLevelInRange(const ::Building& building,
                               Corvel::BuildingUpgradeLevelSave& saved) const;
    void Repaired(const ::Building& building, const std::string& what) const;
    void LoadResourcesBuilding(
        const std::vector<std::shared_ptr<Corvel::BuildingLevelUpgrade>>& loadUpgradeHolders,
        ::Building& building);
    void ChangeBuildingVisualByLevel(::Building& building, std::int32_t level);
    void InitializeIcons(::Building& building);
    void SetUIResourceForBuilding(::Building& building, std::int32_t level);
    void InitializeLightHouse();
    void InitializeeBuildingPriceHolders();

    engine::Routine TryBuilding(engine::Ref<::Building> building);
    // One piece from the player into the building in two hops; `land` runs when it arrives.
    void LaunchFlight(engine::Ref<::Building> building, ResourceType resourceType,
                      float secondHopHeight, Landing land);
    void Land(const std::shared_ptr<Delivery>& delivery,
              const std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>& entry,
              engine::Ref<engine::GameObject> piece);
    void ShakeVisual(::Building& building);
    void LandRepair(const std::shared_ptr<Repair>& repair, std::size_t entry,
                    engine::Ref<engine::GameObject> piece);
    void FinishRepair(::Building& building,
                      const std::shared_ptr<Corvel::BuildingUpgradsHolder>& holder);
    ::Lighthouse* LighthouseOf(const ::Building& building) const;

    void KindFollowUps(::Building& building, std::int32_t newLevel);
    void SpawnUpgradeEffect(const engine::Vec3& at);

    std::shared_ptr<Corvel::BuildingUpgradsHolder> PersistedHolder(
        const ::Building& building) const;
    std::shared_ptr<Corvel::Currency> Counter(ResourceType type) const;
    float HealthForLevel(std::int32_t level) const;
    engine::Vec3 PlayerPosition() const;
    void Save() const;

    OnLighthouseUpgradeSignal* onLighthouseUpgradeSignal = nullptr;
};
