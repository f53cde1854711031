#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// Adds to every entry of the "Trolleys" section (one per Level.Trolleys entry, in that order)
// its "Distance" along the path, the path's "length" and whether a ride is "riding" now.
void AddTrolleysSections(nlohmann::json& dump, const Corvel::DumpContext& context);
