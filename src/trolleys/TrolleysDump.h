#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// Adds to every entry of the "Trolleys" section (one per Level.Trolleys entry, in that order)
// its "Distance" along the path, the path's "length", whether a ride is "riding" now and where
// the player gets off ("ExitPoint", [x, y, z]).
void AddTrolleysSections(nlohmann::json& dump, const Corvel::DumpContext& context);
