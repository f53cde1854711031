/*
 * Adds ride details to a "Trolleys" array that must already be in the dump; without that array, or
 * without a level, it changes nothing. It walks the level's trolleys and the array side by side,
 * and asks the scene's TrolleySystem which of them are riding.
 */
#include "trolleys/TrolleysDump.h"

#include "data/GameData.h"
#include "data/world/Level.h"
#include "data/world/Trolley.h"
#include "engine/path/BezierPathComponent.h"
#include "framework/area/DumpValues.h"
#include "trolleys/TrolleySystem.h"

void AddTrolleysSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    if (!context.game || !context.game->Level) return;
    auto section = dump.find("Trolleys");
    if (section == dump.end() || !section->is_array()) return;
    const auto systems = context.scene.FindObjectsOfType<TrolleySystem>(true);
    // With no system in the scene, "riding" is false for the entries.
    const TrolleySystem* system = systems.empty() ? nullptr : systems.front();
    // The section skips empty entries of the list; so does this walk.
    std::size_t entry = 0;
    for (const auto& trolley : context.game->Level->Trolleys()) {
        if (!trolley) continue;
        // The index moves on for real trolleys only: a list of A, empty, B fills entries 0 and 1.
        // A shorter array ends the walk instead of being extended.
        if (entry >= section->size()) break;
        nlohmann::json& out = (*section)[entry++];
        out["Distance"] = Corvel::DumpNumber(trolley->Distance);
        // A trolley without a path reports a length of 0.
        out["length"] = Corvel::DumpNumber(trolley->Path() ? trolley->Path()->Length() : 0.0f);
        out["riding"] = system && system->IsRiding(*trolley);
        if (trolley->ExitPoint()) out["ExitPoint"] = Corvel::DumpPositionOf(*trolley->ExitPoint());
    }
}
