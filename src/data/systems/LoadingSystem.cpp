#include "data/systems/LoadingSystem.h"

#include <stdexcept>

#include "analytics/PelkinHelper.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/Level.h"
#include "engine/core/Scene.h"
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
    FirstLauchEvent();
}

void LoadingSystem::FirstLauchEvent() {
    if (player->FirstLaunch) return;
    player->FirstLaunch = true;
    PelkinHelper::Instance(scene()).CustomEvent("first_game_launch");
    Corvel::Bootstrap::Instance()->SaveGame();
}
