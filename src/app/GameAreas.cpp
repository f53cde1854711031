#include "app/GameAreas.h"

#include <array>

#include "analytics/AnalyticsTypes.h"
#include "construction/ConstructionTypes.h"
#include "data/world/WorldTypes.h"
#include "economy/EconomyTypes.h"
#include "gathering/GatheringTypes.h"
#include "helpers/HelpersTypes.h"
#include "lighthouses/LighthousesTypes.h"
#include "settings/SettingsTypes.h"
#include "tutorial/TutorialTypes.h"

namespace app {

std::span<const Corvel::GameArea> GameAreas() {
    static const std::array areas = {
        DataArea(),          // the record, the world entities, units and signals
        AnalyticsArea(),     // the analytics wrapper
        GatheringArea(),     // joystick, walking, mining, pickup, inventory
        LighthousesArea(),   // lit zones, day and night
        ConstructionArea(),  // fill zones, building, delivery
        EconomyArea(),       // market, upgrades
        HelpersArea(),       // invitations, the helpers' work cycle
        SettingsArea(),      // the settings menu and panel, sound
        TutorialArea(),      // the guided first play
    };
    return areas;
}

}  // namespace app
