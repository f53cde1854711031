/*
 * Brings the level's buildings and helpers to the state the save describes when the system starts.
 * Helpers are sorted into active and inactive, then each building takes its level, health and
 * delivered resources from its record, and last the lighthouses and price displays follow from
 * that. Records are matched to buildings by their index in the level. Values that no longer fit
 * the content are corrected in both the building and the record, and each correction is logged.
 */
#include "construction/BuildingSystem.h"

#include <algorithm>
#include <string>

#include "construction/FillZoneTrigger.h"
#include "construction/RepairPrice.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/units/ShakeRotater.h"
#include "data/world/Building.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/PosChecker.h"
#include "data/world/TrolleyBuilding.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiText.h"
#include "framework/boot/Bootstrap.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/PosCheckerLight.h"

namespace {

// Needs a building that has its BuildingUpgradsHolder; there is no test for a missing one.
std::size_t StepCount(const Building& building) {
    return building.BuildingUpgradsHolder()->BuildingUpgrads.size();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// The order matters. Loading the buildings settles the health that InitializeLightHouse tests and
// shows the visual that it may hide again, so the lighthouses must come after. Prices are
// refreshed once levels and deliveries are settled.
void BuildingSystem::OnInit() {
    resourcePrefabs.insert_or_assign(ResourceType::Money,
                                     engine::TemplateRef(config->DollarTransitionPrefab()));
    resourcePrefabs.insert_or_assign(ResourceType::Wood,
                                     engine::TemplateRef(config->WoodTransitionPrefab()));
    resourcePrefabs.insert_or_assign(ResourceType::Stone,
                                     engine::TemplateRef(config->StoneTransitionPrefab()));
    auto& hub = scene().Module<engine::SignalHub>();
    onLighthouseUpgradeSignal = &hub.Get<OnLighthouseUpgradeSignal>();
    hub.Get<OnPutResourceForBuildingSignal>().AddListener(
        engine::WhileAlive(this, &BuildingSystem::Building));
    InitializeHelperBuilding();
    // The zones of the level hold their data; their reaction to the player comes with them here.
    FillZoneTrigger::AttachAll(game->Level->gameObject());
    LoadingAllBuildings();
    InitializeLightHouse();
    InitializeeBuildingPriceHolders();
}

// Every helper starts as not active, and those named in the save are then moved to HelpersActive.
// The two lists must stay apart: a helper is added to one and erased from the other in the same
// pass.
void BuildingSystem::InitializeHelperBuilding() {
    const ::Level& level = *game->Level;
    game->HelpersNotActive = level.Helpers();
    game->HelpersActive.clear();
    for (const auto& house : level.HelperBuildings()) {
        if (!house) continue;
        // Whatever was stored is dropped, and Wood and Stone each get an empty entry, so both keys
        // exist from the start.
        house->Resources.clear();
        house->Resources.insert_or_assign(ResourceType::Wood, {});
        house->Resources.insert_or_assign(ResourceType::Stone, {});
    }
    for (const auto& helper : level.Helpers()) {
        ::HelperBuilding* house = helper ? helper->HelperBuilding().get() : nullptr;
        if (!house) continue;
        // Counts the helpers that belong to the house, active or not. The label is rewritten each
        // time: three helpers take it through \"0/1\" and \"0/2\" to \"0/3\". The count is not
        // reset here, so a second run would add to it.
        house->HelpersWorkingThis += 1;
        if (house->HelpersCapacityUIText())
            house->HelpersCapacityUIText()->text = "0/" + std::to_string(house->HelpersWorkingThis);
    }
    // Saved helpers are found by ID and not by position, so the level may list its helpers in
    // another order.
    for (const auto& save : player->HelperSaves) {
        if (!save) continue;
        const auto& helpers = level.Helpers();
        const auto found = std::find_if(helpers.begin(), helpers.end(),
                                        [&save](const auto& h) { return h && h->ID == save->ID; });
        // An ID the level does not have is skipped; one saved twice is restored once.
        if (found == helpers.end()) continue;
        const engine::Ref<Helper>& helper = *found;
        if (std::find(game->HelpersActive.begin(), game->HelpersActive.end(), helper) !=
            game->HelpersActive.end())
            continue;
        game->HelpersActive.push_back(helper);
        std::erase(game->HelpersNotActive, helper);
        // The same marks as for a helper already at work: the house knows it has one, and the
        // helper's shaking stops.
        if (helper->HelperBuilding()) helper->HelperBuilding()->HasHelper = true;
        if (helper->ShakeRotater()) helper->ShakeRotater()->Stop();
    }
}

// Record i belongs to building i. New buildings must therefore go at the end of the level's list;
// one put in the middle would take its neighbour's record and shift all those after it.
void BuildingSystem::LoadingAllBuildings() {
    // Decided before the loop, because LoadFirstLaunch fills the very list that is tested here.
    const bool firstLaunch = player->BuildingUpgradeSaves.empty();
    bool extended = false;
    const auto& buildings = game->Level->Buildings();
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        if (!buildings[i]) continue;
        // A record written before the level had this building gets it as on a first launch.
        if (firstLaunch || i >= player->BuildingUpgradeSaves.size() ||
            i >= player->BuildingUpgradsHolders.size()) {
            // With 5 records and 7 buildings, 5 and 6 come through here, and each adds its own
            // record to both lists.
            LoadFirstLaunch(*buildings[i]);
            extended = !firstLaunch;
        } else {
            LoadSaved(*buildings[i], i);
        }
    }
    // Written only when records were added. Corrections made by LoadSaved alone stay in the player
    // data until the next save.
    if (firstLaunch || extended) Save();
}

// Starts the building at its authored level with that level's full health, and enters it in the
// save.
void BuildingSystem::LoadFirstLaunch(::Building& building) {
    const auto& own = building.BuildingUpgradsHolder();
    const std::int32_t level = own->BuildingUpgradeLevelSave->Level;
    const float health = HealthForLevel(level);
    building.Health = health;
    building.HealthMax = health;
    own->BuildingUpgradeLevelSave->Health = health;
    // The save receives the building's own holder and level record, not copies, so from here on a
    // change to either one is a change to the save. A building restored by LoadSaved keeps its own
    // objects apart from the saved ones.
    player->BuildingUpgradsHolders.push_back(own);
    player->BuildingUpgradeSaves.push_back(own->BuildingUpgradeLevelSave);
    // The max matters: a level of -1 cast to an unsigned type would be huge and count as complete.
    // A building without steps is complete at once.
    building.AllBuildingPartCompleted =
        static_cast<std::size_t>(std::max(level, 0)) >= StepCount(building);
    InitializeIcons(building);
    ChangeBuildingVisualByLevel(building, level);
}

// Copies the saved values into the building's own record. A null record gives level 0 and health
// 0, which is not the full health of a first launch.
void BuildingSystem::LoadSaved(::Building& building, std::size_t index) {
    const auto& saved = player->BuildingUpgradeSaves[index];
    const auto& own = building.BuildingUpgradsHolder();
    // Must come before the own record is overwritten below, since the authored level is read from
    // there.
    if (saved) KeepSavedLevelInRange(building, *saved);
    const std::int32_t level = saved ? saved->Level : 0;
    const float health = saved ? saved->Health : 0.0f;
    own->BuildingUpgradeLevelSave->Level = level;
    own->BuildingUpgradeLevelSave->Health = health;
    building.Health = health;
    building.HealthMax = HealthForLevel(level);
    building.AllBuildingPartCompleted =
        static_cast<std::size_t>(std::max(level, 0)) >= StepCount(building);
    // Needs Health and HealthMax set above, because the repair amounts are worked out from them.
    if (const auto& holder = player->BuildingUpgradsHolders[index])
        LoadResourcesBuilding(holder->BuildingUpgrads, building);
    // Reads the health stored in the own record above to decide whether the building is active.
    ChangeBuildingVisualByLevel(building, level);
    SetUIResourceForBuilding(building, level);
    InitializeIcons(building);
}

void BuildingSystem::KeepSavedLevelInRange(const ::Building& building,
                                           Corvel::BuildingUpgradeLevelSave& saved) const {
    // Levels only rise from the authored one. One above the steps is kept: it shows the last
    // visual and prices the last step.
    const std::int32_t authored = building.BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level;
    // A saved -2 with an authored 1 becomes 1. A negative authored level counts as 0, so the
    // result is never negative.
    const std::int32_t level = std::max(saved.Level, std::max(authored, 0));
    if (level != saved.Level)
        Repaired(building,
                 "level " + std::to_string(saved.Level) + " is now " + std::to_string(level));
    saved.Level = level;
    const float most = HealthForLevel(level);
    // If level 2 allows 200, a saved 250 becomes 200 and -5 becomes 0. NaN and infinity become the
    // full 200; they are tested first because NaN has no order and would pass through a clamp.
    const float health = std::isfinite(saved.Health) ? std::clamp(saved.Health, 0.0f, most) : most;
    if (health != saved.Health)
        Repaired(building,
                 "health " + std::to_string(saved.Health) + " is now " + std::to_string(health));
    saved.Health = health;
}

// Only reports; the caller makes the correction. The ID and the object's name together tell which
// building in the level is meant.
void BuildingSystem::Repaired(const ::Building& building, const std::string& what) const {
    scene().log().Warning("The saved game was repaired: building " +
                          std::to_string(building.BuildingUpgradsHolder()->BuildID()) + " (" +
                          building.gameObject().name() + "): " + what + ".");
}

// Copies what was delivered for each step, matching steps and their resources by position. The
// shorter list sets the end, so steps or resources added to the content since keep their authored
// amounts, and surplus saved ones are ignored.
void BuildingSystem::LoadResourcesBuilding(
    const std::vector<std::shared_ptr<Corvel::BuildingLevelUpgrade>>& loadUpgradeHolders,
    ::Building& building) {
    const auto& ownSteps = building.BuildingUpgradsHolder()->BuildingUpgrads;
    const std::size_t steps = std::min(loadUpgradeHolders.size(), ownSteps.size());
    for (std::size_t k = 0; k < steps; ++k) {
        if (!loadUpgradeHolders[k] || !ownSteps[k]) continue;
        const auto& saved = loadUpgradeHolders[k]->ResourceTypeForBuildingUpgrade;
        const auto& own = ownSteps[k]->ResourceTypeForBuildingUpgrade;
        const std::size_t entries = std::min(saved.size(), own.size());
        for (std::size_t j = 0; j < entries; ++j) {
            if (!saved[j] || !own[j]) continue;
            // A saved 30 against a price of 20 becomes 20, and a saved -4 becomes 0. The inner max
            // keeps the upper bound from falling below the lower one, which std::clamp does not
            // allow.
            own[j]->Current = std::clamp(saved[j]->Current, 0, std::max(own[j]->ResourceCount, 0));
            if (own[j]->Current != saved[j]->Current) {
                // Content may since ask less than was delivered; the step then stands paid.
                Repaired(building, "step " + std::to_string(k) + " had " +
                                       std::to_string(saved[j]->Current) + " delivered of " +
                                       std::to_string(own[j]->ResourceCount) + ", now " +
                                       std::to_string(own[j]->Current));
                // The record is corrected as well, so the same mismatch is not reported again
                // after the next save.
                saved[j]->Current = own[j]->Current;
            }
            // Not taken from the save but worked out again from the present price and health.
            own[j]->RepairResourceNeaded =
                RepairAmount(config->ResourcePercentByPriceRepair(), own[j]->ResourceCount,
                             building.Health, building.HealthMax);
        }
    }
}

// Below level 1 nothing is touched: neither Activate nor the visual, and a TrolleyBuilding is not
// told. The own record's Health must be up to date before the call.
void BuildingSystem::ChangeBuildingVisualByLevel(::Building& building, std::int32_t level) {
    if (level < 1) return;
    const auto& own = building.BuildingUpgradsHolder();
    building.Activate = own->BuildingUpgradeLevelSave->Health != 0.0f;
    const std::size_t steps = StepCount(building);
    if (steps > 0) {
        // Level 1 shows step 0. A level above the steps shows the last one: level 5 of 3 steps
        // gives index 2.
        const std::size_t index = std::min(static_cast<std::size_t>(level), steps) - 1;
        // Hidden first and shown last, so it also works when the old and new visual are the same
        // object. A null step keeps the previous visual and shows it again.
        Show(building.CurrentBuildingVisual, false);
        if (own->BuildingUpgrads[index])
            building.CurrentBuildingVisual = own->BuildingUpgrads[index]->BuildingVisual;
        Show(building.CurrentBuildingVisual, true);
    }
    if (auto* line = dynamic_cast<TrolleyBuilding*>(&building)) {
        line->OnBuilding();
    }
}

void BuildingSystem::InitializeLightHouse() {
    for (PosChecker* checker : scene().FindObjectsOfType<PosChecker>(true))
        PosCheckerLight::ReSet(*checker);
    for (const auto& lighthouse : game->Level->Lighthouse()) {
        if (!lighthouse || !lighthouse->Building()) continue;
        ::Building& building = *lighthouse->Building();
        // Health alone decides, whatever the level: a lighthouse at level 0 with health left is
        // lit up like the others.
        if (building.BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Health > 0.0f) {
            LighthouseLight::PreStart(*lighthouse);
        } else {
            LighthouseLight::DisableLightHouse(*lighthouse);
            // Swaps the visual that loading has just shown for the broken one, which is why this
            // runs after the buildings are loaded.
            Show(building.BrokenBuildingVisual, true);
            Show(building.CurrentBuildingVisual, false);
        }
    }
}

void BuildingSystem::InitializeeBuildingPriceHolders() {
    for (const auto& building : game->Level->Buildings())
        if (building) UpdatePriceUI(*building);
}

// Finds the holder that goes into the save, which after LoadSaved is a different object from the
// building's own. It goes by BuildID and not by index, and gives null when the save has none.
std::shared_ptr<Corvel::BuildingUpgradsHolder> BuildingSystem::PersistedHolder(
    const ::Building& building) const {
    const std::int32_t id = building.BuildingUpgradsHolder()->BuildID();
    for (const auto& holder : player->BuildingUpgradsHolders)
        if (holder && holder->BuildID() == id) return holder;
    return nullptr;
}

// Grows evenly from the base: with 100 and 50 per level, level 0 has 100 and level 2 has 200.
// Despite its name, HousesHealthPerLevelMultiply is an amount added for each level.
float BuildingSystem::HealthForLevel(std::int32_t level) const {
    return config->HousesHealthBase() +
           config->HousesHealthPerLevelMultiply() * static_cast<float>(level);
}

// Falls back to the world's origin when there is no player, so a caller cannot tell that case from
// a player standing there.
engine::Vec3 BuildingSystem::PlayerPosition() const {
    return game->Player ? game->Player->transform().position() : engine::Vec3(0.0f);
}

// Without a Bootstrap instance nothing is written, and the caller is not told.
void BuildingSystem::Save() const {
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}
