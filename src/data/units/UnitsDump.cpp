/*
 * Writes enemies, helpers and trolleys into the dump as three JSON sections. AddUnitsSections
 * finds the game and its level, then passes each builder only what it reads: the scene and the
 * wave list for enemies, the level's own lists for the other two. Nothing in the game is changed.
 */
#include "data/units/UnitsDump.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/Helper.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "framework/area/DumpValues.h"

namespace {

using Corvel::DumpNumber;
using Corvel::DumpPositionOf;

nlohmann::json EnemiesSection(const engine::Scene& scene, const Corvel::GameData& game) {
    const auto& wave = game.EnemiesInAttackLighthouseEvent;
    nlohmann::json enemies = nlohmann::json::array();
    for (const Enemy* enemy : scene.FindObjectsOfType<Enemy>()) {
        const Damageble* health = enemy->Damageble().get();
        // Wave membership is decided by object identity, so two enemies with the same name are
        // still told apart.
        const bool inWave = std::any_of(wave.begin(), wave.end(),
                                        [enemy](const auto& e) { return e.get() == enemy; });
        // An enemy without a Damageble is still listed, with both health values 0, so every entry
        // has the same keys.
        enemies.push_back({{"name", enemy->gameObject().name()},
                           {"position", DumpPositionOf(enemy->gameObject())},
                           {"Health", health ? DumpNumber(health->Health) : 0.0},
                           {"HealthMaximum", health ? DumpNumber(health->HealthMaximum) : 0.0},
                           {"wave", inWave}});
    }
    return enemies;
}

nlohmann::json HelpersSection(const Level& level, const engine::TypeRegistry& registry) {
    nlohmann::json helpers = nlohmann::json::array();
    for (const auto& helper : level.Helpers()) {
        // An empty reference is skipped, so the array can be shorter than the level's list and
        // positions in the two need not match.
        if (!helper) continue;
        // A helper without a house gets an empty string, not null.
        helpers.push_back(
            {{"name", helper->gameObject().name()},
             {"ID", helper->ID},
             {"HelperState", registry.EnumName(helper->HelperState)},
             {"position", DumpPositionOf(helper->gameObject())},
             {"carried", helper->ResourceInStack().size()},
             {"house", helper->HelperBuilding() ? helper->HelperBuilding()->gameObject().name()
                                                : std::string()}});
    }
    return helpers;
}

nlohmann::json TrolleysSection(const Level& level) {
    nlohmann::json trolleys = nlohmann::json::array();
    for (const auto& trolley : level.Trolleys()) {
        if (!trolley) continue;
        // Where the player steps on.
        const auto& zone = trolley->TrolleyFillZoneComponent();
        // Without a boarding zone the trolley's own position stands in.
        trolleys.push_back(
            {{"name", trolley->gameObject().name()},
             {"position", DumpPositionOf(zone ? zone->gameObject() : trolley->gameObject())}});
    }
    return trolleys;
}

}  // namespace

void AddUnitsSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    const Corvel::GameData* game = context.game;
    const Level* level = game ? game->Level.get() : nullptr;
    // A default json value is null, while a builder with nothing to list returns an empty array,
    // so readers can tell the two cases apart. With a game but no level, only Enemies is an array.
    dump["Enemies"] = game ? EnemiesSection(context.scene, *game) : nlohmann::json();
    dump["Helpers"] = level ? HelpersSection(*level, context.registry) : nlohmann::json();
    dump["Trolleys"] = level ? TrolleysSection(*level) : nlohmann::json();
}
