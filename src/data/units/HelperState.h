#pragma once

#include <cstdint>

// The states of a helper's work cycle.
enum class HelperState : std::int32_t {
    WaitInvate = 0,
    MoveToBuildingAfterInvate = 1,
    WaitBuildingComplete = 2,
    Mining = 3,
    CollectResource = 4,
    MoveToBuildingWithResource = 5,
    DropResources = 6,
    BuildingClose = 7,
    StayAFKWithBulding = 8,
};
