#include "data/systems/LoadingSystem.h"

#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "analytics/PelkinHelper.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/levelnav/LevelNavigation.h"
#include "engine/nav/NavigationModule.h"
#include "engine/runtime/ContentAccess.h"
#include "framework/boot/Bootstrap.h"

std::int32_t LoadingSystem::LevelNumber(std::int32_t levelIndex, std::int32_t maximumLevel) {
    return levelIndex < maximumLevel ? levelIndex + 1 : maximumLevel;
}

std::string LoadingSystem::LevelTemplateName(std::int32_t number) {
    return "Levels/Level " + std::to_string(number);
}

void LoadingSystem::OnInit() {
    const std::int32_t n = LevelNumber(player->LevelIndex, config->MaximumLevel());
    engine::Resources* resources = scene().Module<engine::ContentAccess>().resources();
    if (!resources) throw std::logic_error("LoadingSystem: the scene has no content folder");
    // A missing template is a content error: it stops the game with the file's name.
    engine::GameObject& root = resources->Instantiate(scene(), LevelTemplateName(n));
    game->Level = root.GetComponent<::Level>();
    engine::BakeLevelNavigation(scene(), root,
                                engine::WhileAlive(this, &LoadingSystem::KeepPlayerWalkable));
    FirstLauchEvent();
}

void LoadingSystem::KeepPlayerWalkable() {
    if (!game->Player) return;
    // A place saved before the island had its shore (or where a tree has since grown) would
    // hold the player where no step can start.
    const engine::Vec3 at = game->Player->transform().position();
    const engine::Vec3 walkable =
        scene().Module<engine::NavigationModule>().NearestWalkablePoint(at, kSnapReach);
    const glm::vec2 off(walkable.x - at.x, walkable.z - at.z);
    if (glm::dot(off, off) <= kOnSurface * kOnSurface) return;
    game->Player->MoveTo(walkable);
    engine::Vec3& saved = player->PlayerPosition;
    if (glm::dot(saved, saved) >= 1e-10f) saved = walkable;  // a zero keeps the start point
}

void LoadingSystem::FirstLauchEvent() {
    if (player->FirstLaunch) return;
    player->FirstLaunch = true;
    PelkinHelper::Instance(scene()).CustomEvent("first_game_launch");
    Corvel::Bootstrap::Instance()->SaveGame();
}
