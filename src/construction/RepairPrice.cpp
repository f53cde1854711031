/*
 * Works out what mending a damaged building costs and writes it into the entries of the step it
 * stands at, where the price dump also reads it.
 */
#include "construction/RepairPrice.h"

#include <cmath>

#include "data/world/Building.h"

std::int32_t RepairAmount(float share, std::int32_t resourceCount, float health, float healthMax) {
    // Full health, or a healthMax of 0, gives 0 and avoids the division. With share 0.5, count 10
    // and health 75 of 100, missing is 0.25 and 1.25 rounds up to 2.
    const float missing = healthMax > 0.0f && health < healthMax ? 1.0f - health / healthMax : 0.0f;
    return static_cast<std::int32_t>(
        std::ceil(share * static_cast<float>(resourceCount) * missing));
}

void SetRepairPrice(Building& building, float share) {
    const auto& holder = *building.BuildingUpgradsHolder();
    const std::int32_t k = holder.BuildingUpgradeLevelSave->Level - 1;
    if (k < 0 || static_cast<std::size_t>(k) >= holder.BuildingUpgrads.size()) return;
    const auto& step = holder.BuildingUpgrads[static_cast<std::size_t>(k)];
    if (!step) return;
    for (const auto& entry : step->ResourceTypeForBuildingUpgrade)
        if (entry)
            entry->RepairResourceNeaded =
                RepairAmount(share, entry->ResourceCount, building.Health, building.HealthMax);
}
