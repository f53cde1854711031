// The price panels above the buildings.
#include <algorithm>
#include <string>

#include "construction/BuildingSystem.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Building.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/ResourcePriceUIPrefab.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/utils/Required.h"

namespace {

using Entries = std::vector<std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>>;

// The entries of step `k`, or none when there is no such step.
const Entries* StepEntries(const Corvel::BuildingUpgradsHolder& holder, std::int32_t k) {
    // The negative test comes before the cast, which would turn -1 into a huge index. The returned
    // pointer looks into the holder, so it is good only while the holder keeps that step.
    if (k < 0 || static_cast<std::size_t>(k) >= holder.BuildingUpgrads.size()) return nullptr;
    const auto& step = holder.BuildingUpgrads[static_cast<std::size_t>(k)];
    return step ? &step->ResourceTypeForBuildingUpgrade : nullptr;
}

// First row for the resource, or null when the building has no canvas or no such row. Callers skip
// a resource without a row.
ResourcePriceUIPrefab* RowFor(const Building& building, ResourceType type) {
    if (!building.BuildingUpgradeUICanvas) return nullptr;
    for (const auto& row : building.BuildingUpgradeUICanvas->ResourcePriceUIPrefabs())
        if (row && row->ResourceType() == type) return row.get();
    return nullptr;
}

// The text is written even for a hidden row, so it is already current when the row is next shown.
void ShowAmount(ResourcePriceUIPrefab& row, std::int32_t value, bool shown) {
    if (row.Price()) row.Price()->text = std::to_string(value);
    row.gameObject().SetActive(shown);
}

void ShowPanel(const engine::Ref<BuildingUpgradeUICanvas>& panel, bool shown) {
    if (panel) panel->gameObject().SetActive(shown);
}

}  // namespace

std::int32_t BuildingSystem::GetClampLevel(const ::Building& building,
                                           const Corvel::BuildingUpgradsHolder& holder) const {
    // The step count comes from the building's own copy, the level from the holder passed in. With
    // 3 steps, a finished building at level 3 yields 2, the last index; with no steps the result
    // is -1, which callers have to rule out before indexing.
    const auto last =
        static_cast<std::int32_t>(building.BuildingUpgradsHolder()->BuildingUpgrads.size()) - 1;
    return std::min(holder.BuildingUpgradeLevelSave->Level, last);
}

void BuildingSystem::UpdatePriceUI(::Building& building) {
    const auto persisted = PersistedHolder(building);
    if (!persisted) return;
    const auto& own = *building.BuildingUpgradsHolder();
    const Entries* entries = StepEntries(*persisted, GetClampLevel(building, *persisted));
    const bool damaged = building.Health != building.HealthMax;
    // While damaged the rows show what the repair of the current step still needs, matched by
    // resource: the next step may list other resources than the one being repaired.
    const Entries* repair =
        damaged ? StepEntries(own, own.BuildingUpgradeLevelSave->Level - 1) : nullptr;
    auto repairNeeded = [repair](ResourceType type) {
        for (std::size_t j = 0; repair && j < repair->size(); ++j)
            if ((*repair)[j] && (*repair)[j]->ResourceType == type)
                return (*repair)[j]->RepairResourceNeaded;
        return 0;
    };
    // Rows of the current step. While damaged they switch to the repair amount, and a resource the
    // repair does not need gets 0 and is hidden.
    for (std::size_t j = 0; entries && j < entries->size(); ++j) {
        const auto& entry = (*entries)[j];
        if (!entry) continue;
        ResourcePriceUIPrefab* row = RowFor(building, entry->ResourceType);
        if (!row) continue;
        const std::int32_t value =
            damaged ? repairNeeded(entry->ResourceType) : entry->ResourceCount - entry->Current;
        ShowAmount(*row, value, value > 0);
    }
    // Covers repair resources the current step does not list. If the repair needs 2 stone and the
    // next step only wood, the loop above hides wood and this one shows stone with 2.
    for (std::size_t j = 0; repair && j < repair->size(); ++j) {
        const auto& entry = (*repair)[j];
        if (!entry) continue;
        if (ResourcePriceUIPrefab* row = RowFor(building, entry->ResourceType))
            ShowAmount(*row, entry->RepairResourceNeaded, entry->RepairResourceNeaded > 0);
    }
    if (const auto* house = dynamic_cast<const HelperBuilding*>(&building))
        ShowPanel(building.BuildingUpgradeUICanvas,
                  house->HasHelper && house->InLight && !house->AllBuildingPartCompleted);
    else
        ShowPanel(building.BuildingUpgradeUICanvas, !building.AllBuildingPartCompleted || damaged);
}

void BuildingSystem::InitializeIcons(::Building& building) {
    if (!building.BuildingUpgradeUICanvas) return;
    const auto& rows = building.BuildingUpgradeUICanvas->ResourcePriceUIPrefabs();
    // Matched by position, not by resource type: the canvas must list its rows as wood, stone,
    // coin. Rows past the third keep the sprite they have.
    const std::string* icons[] = {&config->WoodIcon(), &config->StoneIcon(), &config->CoinIcon()};
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
        if (rows[i] && rows[i]->Icon()) rows[i]->Icon()->sprite = *icons[i];
}

// Works on the building's own copy and shows each listed row even at 0, unlike UpdatePriceUI,
// which hides rows with nothing left to pay.
void BuildingSystem::SetUIResourceForBuilding(::Building& building, std::int32_t level) {
    const auto& own = *building.BuildingUpgradsHolder();
    // Leaves both rows and panel as they are when the building has no steps.
    if (own.BuildingUpgrads.empty()) return;
    const auto last = static_cast<std::int32_t>(own.BuildingUpgrads.size()) - 1;
    // A level past the end shows the last step, so level 3 of 3 reads index 2. The panel below is
    // then hidden if the building is complete.
    if (const Entries* entries = StepEntries(own, std::min(level, last))) {
        for (const auto& entry : *entries) {
            if (!entry) continue;
            if (ResourcePriceUIPrefab* row = RowFor(building, entry->ResourceType))
                ShowAmount(*row, entry->ResourceCount - entry->Current, true);
        }
    }
    ShowPanel(building.BuildingUpgradeUICanvas, !building.AllBuildingPartCompleted);
}

// Read on every update, so a change of InLight or HasHelper reaches the panels and labels without
// a signal.
void BuildingSystem::OnUpdate() {
    if (!Corvel::Required(*this, game->Level, "GameData.Level")) return;
    for (const auto& house : game->Level->HelperBuildings()) {
        if (!house) continue;
        ShowPanel(house->BuildingUpgradeUICanvas,
                  house->InLight && !house->AllBuildingPartCompleted);
        if (const auto& label = house->HelpersCapacityUI()) label->SetActive(!house->HasHelper);
    }
}
