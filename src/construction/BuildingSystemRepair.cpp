// Repair: the share of the last step's price that the missing health costs flies in piece by
// piece; the building returns to full health only once every amount has landed.
#include <algorithm>

#include "construction/BuildingSystem.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/routine/RoutineRunner.h"
#include "lighthouses/LighthouseLight.h"

// One run of the repair routine: the step being mended and which of its entries this run found
// already paid (they were counted then, not again when a late piece lands).
struct BuildingSystem::Repair {
    engine::Ref<::Building> building;
    std::shared_ptr<Corvel::BuildingUpgradsHolder> holder;
    std::shared_ptr<Corvel::BuildingLevelUpgrade> step;
    std::vector<bool> plusCondition;

    std::size_t Entries() const { return step->ResourceTypeForBuildingUpgrade.size(); }
};

namespace {

using Step = std::shared_ptr<Corvel::BuildingLevelUpgrade>;

Step StepAt(const Corvel::BuildingUpgradsHolder& holder, std::int32_t k) {
    if (k < 0 || static_cast<std::size_t>(k) >= holder.BuildingUpgrads.size()) return nullptr;
    return holder.BuildingUpgrads[static_cast<std::size_t>(k)];
}

}  // namespace

engine::Routine BuildingSystem::RepairBuilding(engine::Ref<::Building> building) {
    auto repair = std::make_shared<Repair>();
    repair->building = building;
    repair->holder = PersistedHolder(*building);
    const std::int32_t k = building->BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level - 1;
    repair->step = StepAt(*building->BuildingUpgradsHolder(), k);
    const Step persistedStep = repair->holder ? StepAt(*repair->holder, k) : nullptr;
    if (!repair->step || !persistedStep) {
        resourceTransitions = false;
        co_return;
    }
    // The persisted step says how many entries there are; a longer one must not walk past ours.
    const std::size_t walk =
        std::min(persistedStep->ResourceTypeForBuildingUpgrade.size(), repair->Entries());
    repair->plusCondition.assign(repair->Entries(), false);
    condition = 0;

    co_await engine::WaitSeconds{0.03f};
    if (!building) {
        resourceTransitions = false;
        co_return;
    }
    engine::Ref<BuildingSystem> self(this);
    for (std::size_t j = 0; j < walk; ++j) {
        const auto& entry = repair->step->ResourceTypeForBuildingUpgrade[j];
        if (!entry) continue;
        const auto counter = Counter(entry->ResourceType);
        if (entry->RepairResourceNeaded == 0) {
            repair->plusCondition[j] = true;
            ++condition;
        }
        const std::int32_t needed = entry->RepairResourceNeaded;
        const std::int32_t have = counter ? counter->Value : 0;
        const std::int32_t count = std::max(0, std::min(have, needed));
        if (counter) counter->Value = std::max(have - needed, 0);
        if (count == 0) {
            resourceTransitions = false;
            if (needed == 0 && static_cast<std::size_t>(condition) == repair->Entries()) {
                FinishRepair(*building, repair->holder);
                break;
            }
            continue;
        }
        TakeCarried(entry->ResourceType, count);
        // The repair pieces arc higher into the building than a delivery's.
        for (std::int32_t i = 0; i < count; ++i)
            LaunchFlight(building, entry->ResourceType, 3.0f,
                         [self, repair, j](engine::Ref<engine::GameObject> piece) {
                             if (self) self->LandRepair(repair, j, piece);
                         });
    }
    UpdatePriceUI(*building);
    Save();
}

void BuildingSystem::LandRepair(const std::shared_ptr<Repair>& repair, std::size_t j,
                                engine::Ref<engine::GameObject> piece) {
    if (piece) piece->SetActive(false);
    const auto& entry = repair->step->ResourceTypeForBuildingUpgrade[j];
    entry->RepairResourceNeaded -= 1;
    if (::Building* building = repair->building.get()) {
        UpdatePriceUI(*building);
        ShakeVisual(*building);
        if (entry->RepairResourceNeaded == 0) {
            if (!repair->plusCondition[j]) ++condition;
            if (static_cast<std::size_t>(condition) == repair->Entries())
                FinishRepair(*building, repair->holder);
        }
    }
    resourceTransitions = false;
}

void BuildingSystem::FinishRepair(::Building& building,
                                  const std::shared_ptr<Corvel::BuildingUpgradsHolder>& holder) {
    if (building.CurrentBuildingVisual) building.CurrentBuildingVisual->SetActive(true);
    if (building.BrokenBuildingVisual) building.BrokenBuildingVisual->SetActive(false);
    building.Activate = true;

    const float health = HealthForLevel(holder->BuildingUpgradeLevelSave->Level);
    building.Health = health;
    building.HealthMax = health;
    holder->BuildingUpgradeLevelSave->Health = health;
    // Kept in step for whoever reads the building's own copy while the game runs.
    building.BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Health = health;

    if (Lighthouse* lighthouse = LighthouseOf(building)) {
        LighthouseLight::PreStart(*lighthouse);
        if (const auto& smoke = lighthouse->SmokeEffect())
            smoke->SetActive(building.Health != building.HealthMax);
    }
    UpdatePriceUI(building);
    if (auto* haptics = scene().GetModule<engine::Haptics>()) haptics->Pulse();
    const engine::Vec3 at = building.CurrentBuildingVisual
                                ? building.CurrentBuildingVisual->transform().position()
                                : building.transform().position();
    SpawnUpgradeEffect(at + engine::Vec3(0.0f, 1.0f, 0.0f));
    Save();
}
