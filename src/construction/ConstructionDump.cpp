/*
 * Builds the "Buildings" part of the JSON dump from the live level and the player's record.
 * BuildingsSection walks the level's buildings, pairs each with the saved upgrade holder that has
 * the same BuildID, and mixes live values such as Health with the Level and Price taken from that
 * holder. AddConstructionSections guards the entry: it leaves the dump untouched unless game data,
 * player data and a level are present. The helpers only read, and they expect a building to have
 * an upgrade holder whose level save is set.
 */
#include "construction/ConstructionDump.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Building.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/UpgradeShop.h"
#include "framework/area/DumpValues.h"

namespace {

using Entries = std::vector<std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>>;

// The level's own lists are searched first, by address, because a lighthouse or shop refers to its
// Building instead of deriving from it. The casts come after, so a HelperBuilding that is also
// listed as a shop reports "UpgradeShop".
const char* Kind(const Building& building, const Level& level) {
    for (const auto& l : level.Lighthouse())
        if (l && l->Building().get() == &building) return "Lighthouse";
    for (const auto& s : level.UpgradeShops())
        if (s && s->Building().get() == &building) return "UpgradeShop";
    if (dynamic_cast<const HelperBuilding*>(&building)) return "HelperBuilding";
    if (dynamic_cast<const TrolleyBuilding*>(&building)) return "TrolleyBuilding";
    return "Building";
}

// Gives null for an index out of range and for an empty slot, so callers may pass -1 freely. The
// result points into the step itself and must not outlive it.
const Entries* Step(const Corvel::BuildingUpgradsHolder& holder, std::int32_t k) {
    if (k < 0 || static_cast<std::size_t>(k) >= holder.BuildingUpgrads.size()) return nullptr;
    const auto& step = holder.BuildingUpgrads[static_cast<std::size_t>(k)];
    return step ? &step->ResourceTypeForBuildingUpgrade : nullptr;
}

// The step the price panel shows: the persisted copy's, at the saved level but at most the
// last; repair amounts from the building's own copy of the step it stands at.
nlohmann::json Price(const Building& building, const Corvel::BuildingUpgradsHolder& persisted,
                     const engine::TypeRegistry& registry) {
    const auto& own = *building.BuildingUpgradsHolder();
    // With no steps this is -1, which makes the lookup below return null and the price an empty
    // array.
    const auto last = static_cast<std::int32_t>(own.BuildingUpgrads.size()) - 1;
    const std::int32_t level = persisted.BuildingUpgradeLevelSave->Level;
    // Level counts finished steps, so the step the building stands at is Level - 1. At level 0
    // there is none, and the amounts of the priced step stay in place.
    const Entries* repair = Step(own, level - 1);
    nlohmann::json out = nlohmann::json::array();
    // With three steps last is 2: level 1 prices step 1, while level 3 is held at step 2. The
    // limit comes from the building's own list, and Step checks the index again against the
    // persisted one.
    const Entries* entries = Step(persisted, std::min(level, last));
    for (std::size_t j = 0; entries && j < entries->size(); ++j) {
        const auto& e = (*entries)[j];
        if (!e) continue;
        std::int32_t repairNeeded = e->RepairResourceNeaded;
        // Entries are matched by resource type, not by position, since the two steps may list
        // different resources. If a type occurs twice, the later entry wins.
        for (std::size_t i = 0; repair && i < repair->size(); ++i)
            if ((*repair)[i] && (*repair)[i]->ResourceType == e->ResourceType)
                repairNeeded = (*repair)[i]->RepairResourceNeaded;
        out.push_back({{"ResourceType", registry.EnumName(e->ResourceType)},
                       {"ResourceCount", e->ResourceCount},
                       {"Current", e->Current},
                       {"RepairResourceNeaded", repairNeeded}});
    }
    return out;
}

// The first saved holder with this BuildID wins. A building the record doesn't know falls back to
// its own holder, so the caller can read a level either way.
std::shared_ptr<Corvel::BuildingUpgradsHolder> Persisted(const Building& building,
                                                         const Corvel::PlayerData& player) {
    const std::int32_t id = building.BuildingUpgradsHolder()->BuildID();
    for (const auto& holder : player.BuildingUpgradsHolders)
        if (holder && holder->BuildID() == id) return holder;
    return building.BuildingUpgradsHolder();
}

}  // namespace

nlohmann::json BuildingsSection(const Corvel::GameData& game, const Corvel::PlayerData& player,
                                const engine::TypeRegistry& registry) {
    nlohmann::json out = nlohmann::json::array();
    if (!game.Level) return out;
    for (const auto& building : game.Level->Buildings()) {
        if (!building) continue;
        const auto persisted = Persisted(*building, player);
        // A building without a delivery zone reports its own position instead.
        const engine::Vec3 at = building->BuildZone ? building->BuildZone->transform().position()
                                                    : building->transform().position();
        out.push_back({{"BuildID", building->BuildingUpgradsHolder()->BuildID()},
                       {"name", building->gameObject().name()},
                       {"kind", Kind(*building, *game.Level)},
                       {"position", Corvel::DumpPosition(at)},
                       {"Level", persisted->BuildingUpgradeLevelSave->Level},
                       {"Health", building->Health},
                       {"HealthMax", building->HealthMax},
                       {"Activate", building->Activate},
                       {"InLight", building->InLight},
                       {"AllBuildingPartCompleted", building->AllBuildingPartCompleted},
                       {"Price", Price(*building, *persisted, registry)}});
        if (const auto* house = dynamic_cast<const HelperBuilding*>(building.get())) {
            // A resource without an entry in Resources counts as 0; contains is asked first so
            // that at only runs for a key that exists.
            auto count = [house](ResourceType type) {
                return house->Resources.contains(type) ? house->Resources.at(type).size() : 0;
            };
            // out.back() is the entry pushed just above, so these additions must stay after the
            // push_back and within the same pass of the loop.
            out.back()["Pile"] = {{"Wood", count(ResourceType::Wood)},
                                  {"Stone", count(ResourceType::Stone)}};
            out.back()["HasHelper"] = house->HasHelper;
            out.back()["HelpersWorkingThis"] = house->HelpersWorkingThis;
        }
    }
    return out;
}

void AddConstructionSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    if (!context.game || !context.player || !context.game->Level) return;
    dump["Buildings"] = BuildingsSection(*context.game, *context.player, context.registry);
}
