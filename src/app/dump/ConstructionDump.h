#pragma once

#include <nlohmann/json.hpp>

namespace Corvel {
class GameData;
class PlayerData;
}  // namespace Corvel

namespace app {

// "Buildings": one entry per building of the level, in registry order (BuildID, name, kind,
// position of its delivery zone, Level, Health, HealthMax, Activate, InLight,
// AllBuildingPartCompleted, and Price: the current step as the price panel reads it). A helper
// house adds Pile (pieces on it: Wood, Stone), HasHelper and HelpersWorkingThis.
nlohmann::json BuildingsSection(const Corvel::GameData& game, const Corvel::PlayerData& player);
// "Lighthouses": name, position, IsMain, BuildID, level, radius (the lit zone's world radius now).
nlohmann::json LighthousesSection(const Corvel::GameData& game);
// Adds both sections to the dump once a level is loaded.
void AddConstructionSections(nlohmann::json& dump, const Corvel::GameData& game,
                             const Corvel::PlayerData& player);

}  // namespace app
