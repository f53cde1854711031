/*
 * Builds two JSON sections from the live game, one for the player and one for the resource spots,
 * and adds them to a larger dump. A missing player or level turns its whole section into null,
 * while a missing part of the player only leaves out that part's keys. A reader of the dump
 * therefore has to handle both forms.
 */
#include "gathering/GatheringDump.h"

#include "data/GameData.h"
#include "data/units/Damageble.h"
#include "data/units/Miner.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "data/world/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/ContentAccess.h"
#include "framework/area/DumpValues.h"
#include "gathering/mining/SpotResource.h"

namespace {

using Corvel::DumpNumber;
using Corvel::DumpPosition;

// Walks the controller's parameter list and picks the getter by each parameter's kind. Without a
// controller the result is an empty object, not null.
nlohmann::json AnimatorParameters(const engine::Animator& animator) {
    nlohmann::json values = nlohmann::json::object();
    const engine::AnimatorController* controller = animator.controller();
    if (!controller) return values;
    for (const engine::AnimatorParameter& p : controller->parameters) {
        switch (p.kind) {
            case engine::AnimatorParameterKind::Float:
                values[p.name] = DumpNumber(animator.GetFloat(p.name));
                break;
            case engine::AnimatorParameterKind::Int:
                values[p.name] = animator.GetInteger(p.name);
                break;
            // Triggers share the bool getter, so both kinds are written the same way.
            case engine::AnimatorParameterKind::Bool:
            case engine::AnimatorParameterKind::Trigger:
                values[p.name] = animator.GetBool(p.name);
                break;
        }
    }
    return values;
}

// An unset tool counts as not shown, so its key is still written, as false.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

nlohmann::json DumpPlayer(const Corvel::DumpContext& context) {
    const Corvel::GameData* game = context.game;
    // The nullptr becomes JSON null, which keeps the "Player" key in the dump.
    if (!game || !game->Player) return nullptr;
    const ::Player& player = *game->Player;
    nlohmann::json out = {
        {"position", DumpPosition(player.transform().position())},
        {"rotation", DumpPosition(player.transform().eulerAngles())},
        {"InSafeZone", player.InSafeZone},
    };
    if (const auto& health = player.Damageble()) {
        out["Health"] = DumpNumber(health->Health);
        out["HealthMaximum"] = DumpNumber(health->HealthMaximum);
    }
    if (const auto& miner = player.Miner()) {
        out["Miner"] = {{"Axe", Shown(miner->Axe())},
                        {"Pick", Shown(miner->Pick())},
                        {"Sword", Shown(miner->Sword())}};
    }
    // Both the unit and its animator must be there before the dereference; otherwise the
    // "animator" key is left out.
    const auto& unit = player.UnitNavMesh();
    if (unit && unit->Animator()) out["animator"] = AnimatorParameters(*unit->Animator());
    return out;
}

nlohmann::json DumpResourceSpots(const Corvel::DumpContext& context) {
    const Corvel::GameData* game = context.game;
    if (!game || !game->Level) return nullptr;
    // Stays null when the scene has no ContentAccess module; SpotResourceType is called with it
    // all the same.
    engine::Resources* resources = nullptr;
    if (const auto* content = context.scene.GetModule<engine::ContentAccess>())
        resources = content->resources();
    nlohmann::json spots = nlohmann::json::array();
    for (const engine::Ref<ResourceSpot>& spot : game->Level->ResourceSpots()) {
        // Skipping empty references shifts the later entries: for spots A, empty, B the array
        // holds A at 0 and B at 1, so an array position is not an index into ResourceSpots().
        if (!spot) continue;
        spots.push_back({
            {"name", spot->gameObject().name()},
            {"position", DumpPosition(spot->transform().position())},
            {"SpotValue", spot->SpotValue},
            {"SpotMaxValue", spot->SpotMaxValue()},
            {"resource", context.registry.EnumName(gathering::SpotResourceType(*spot, resources))},
        });
    }
    return spots;
}

// Assigning by key replaces a section of the same name and leaves the rest of the dump alone.
void AddGatheringSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    dump["Player"] = DumpPlayer(context);
    dump["ResourceSpots"] = DumpResourceSpots(context);
}
