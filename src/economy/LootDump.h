#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// What lies on the ground for the player to take back, and the tools won:
//   "Packs": [{"position", "Wood", "Stone", "Coin", "collectable"}, ...] for every dropped pack
//            still in the world; collectable while it waits on the ground to be walked over,
//   "DropItems": [{"ItemType" by name, "position", "Available"}, ...] for every tool lying in
//                the world (not the copy the item window shows),
//   "ItemWindow": {"open", "takingItem"} or null before start-up,
// and the dumped record's "ToolsDropped" rewritten from numbers to names.
void AddLootSections(nlohmann::json& dump, const Corvel::DumpContext& context);
