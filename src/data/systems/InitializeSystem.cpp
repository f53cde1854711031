/*
 * Joins the loaded level to the shared game data. It needs game->Level already set, and the player
 * step must run first because the arrow is centred on the player it finds.
 */
#include "data/systems/InitializeSystem.h"

#include <glm/geometric.hpp>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "data/world/SideArrowScreen.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"

void InitializeSystem::OnInit() {
    PlayerInitialize();
    SideArrowsInitialize();
}

void InitializeSystem::PlayerInitialize() {
    if (!game->Level) {
        scene().log().Error("InitializeSystem: no level was loaded");
        return;
    }
    game->Player = game->Level->Player();
    if (!game->Player) {
        scene().log().Error("InitializeSystem: the level names no player");
        return;
    }
    const engine::Vec3& saved = player->PlayerPosition;
    if (glm::dot(saved, saved) >= 1e-10f) game->Player->MoveTo(saved);
}

void InitializeSystem::SideArrowsInitialize() {
    // Without a player the arrow gets no new centre, yet it is still handed to the game data.
    if (DefenseArrow && game->Player) DefenseArrow->center = &game->Player->gameObject();
    game->DefenseArrow = DefenseArrow;
}
