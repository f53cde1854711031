#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// The economy's part of the state dump:
//   "UpgradeShops": [{"name", "position" of its zone as [x, y, z]}, ...] in Level.UpgradeShops
//                   order,
//   "Market": {"open": whether the market window is shown},
//   "Quest": the active quest {"Index", "progress", "target", "IsActive", "claimable": the claim
//            window is up}, or null while no quest is on offer.
// Each is null while the game has not started (no game data or level yet).
nlohmann::json DumpUpgradeShops(const Corvel::DumpContext& context);
nlohmann::json DumpMarket(const Corvel::DumpContext& context);
nlohmann::json DumpQuest(const Corvel::DumpContext& context);

// Adds the sections, and the loot's (LootDump.h), to a dump.
void AddEconomySections(nlohmann::json& dump, const Corvel::DumpContext& context);
