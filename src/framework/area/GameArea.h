#pragma once

#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace Corvel {

class GameData;
class PlayerData;

// What every section writer of the state dump may read. `game` and `player` are null until
// the game has started (before the installers ran, or in a scene without a Bootstrap).
struct DumpContext {
    const engine::Scene& scene;
    const engine::TypeRegistry& registry;
    const GameData* game = nullptr;
    const PlayerData* player = nullptr;
};

// One game area as the host program sees it. An area folder exposes one function returning
// this (`EconomyArea()` in `economy/EconomyTypes.h`); the host lists the areas once, registers
// their types in that order and lets each add its sections to the state dump.
//
// `registerTypes` registers every component, record and enumeration the area's content can
// name; a type may build on (`Base<T>`) types of the engine, the framework and the areas listed
// before it. `addDumpSections` writes the area's top-level keys into the dump and never removes
// or renames another's; it may be null for an area with nothing to show.
struct GameArea {
    const char* name = "";
    void (*registerTypes)(engine::TypeRegistry& registry) = nullptr;
    void (*addDumpSections)(nlohmann::json& dump, const DumpContext& context) = nullptr;
};

}  // namespace Corvel
