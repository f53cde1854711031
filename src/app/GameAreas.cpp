#include "app/GameAreas.h"

#include <array>

#include "analytics/AnalyticsTypes.h"
#include "combat/CombatTypes.h"
#include "construction/ConstructionTypes.h"
#include "data/world/WorldTypes.h"
#include "economy/EconomyTypes.h"
#include "gathering/GatheringTypes.h"
#include "lighthouses/LighthousesTypes.h"

namespace app {

std::span<const Corvel::GameArea> GameAreas() {
    static const std::array areas = {
        DataArea(),         AnalyticsArea(), GatheringArea(), LighthousesArea(),
        ConstructionArea(), EconomyArea(),   CombatArea(),
    };
    return areas;
}

}  // namespace app
