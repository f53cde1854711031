/*
 * Reports the level's lighthouses as a JSON array, taking ID, level and radius through
 * LighthouseLight so that the dump follows the same rules as the zones themselves.
 */
#include "lighthouses/LighthousesDump.h"

#include "data/GameData.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "framework/area/DumpValues.h"
#include "lighthouses/LighthouseLight.h"

nlohmann::json LighthousesSection(const Corvel::GameData& game) {
    nlohmann::json out = nlohmann::json::array();
    if (!game.Level) return out;
    for (const auto& lighthouse : game.Level->Lighthouse()) {
        if (!lighthouse) continue;
        // While a zone grows, the level already has its final value and the radius is still
        // climbing.
        out.push_back({{"name", lighthouse->gameObject().name()},
                       {"position", Corvel::DumpPosition(lighthouse->transform().position())},
                       {"IsMain", lighthouse->IsMain()},
                       {"BuildID", LighthouseLight::BuildID(*lighthouse)},
                       {"level", LighthouseLight::Level(*lighthouse)},
                       {"radius", LighthouseLight::ZoneRadius(*lighthouse)}});
    }
    return out;
}

void AddLighthousesSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    // Until a level is loaded the key is left out altogether, not written as an empty array.
    if (!context.game || !context.player || !context.game->Level) return;
    dump["Lighthouses"] = LighthousesSection(*context.game);
}
