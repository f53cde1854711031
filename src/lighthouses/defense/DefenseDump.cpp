/*
 * Adds the defence event and its side arrow to the JSON dump. Both sections only read state, and
 * each is left out when its source object is absent, so one can appear without the other.
 */
#include "lighthouses/defense/DefenseDump.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/units/Enemy.h"
#include "data/world/Lighthouse.h"
#include "data/world/SideArrowScreen.h"
#include "engine/ui/RectTransform.h"
#include "framework/area/DumpValues.h"
#include "lighthouses/defense/DefenseLighthouseEventSystem.h"

nlohmann::json DefenseSection(const DefenseLighthouseEventSystem& system,
                              const Corvel::GameData& game) {
    const auto& wave = game.EnemiesInAttackLighthouseEvent;
    // Enemies already marked for destruction can still be on the list. Five entries with one empty
    // and one marked count as 3.
    const auto alive = std::count_if(wave.begin(), wave.end(), [](const engine::Ref<Enemy>& e) {
        return e && !e->gameObject().destroyRequested();
    });
    const auto& attacked = system.attacked();
    const auto left = system.secondsToNext();
    // A null lighthouse means no attack is running, and a null secondsToNext means the system gave
    // no time.
    return {{"running", static_cast<bool>(attacked)},
            {"lighthouse", attacked ? nlohmann::json(attacked->gameObject().name()) : nullptr},
            {"wave", alive},
            {"secondsToNext", left ? nlohmann::json(Corvel::DumpNumber(*left)) : nullptr}};
}

nlohmann::json ArrowSection(const SideArrowScreen& arrow) {
    engine::Vec2 at(0.0f);
    // Reports the centre of the arrow's rectangle: a minimum of (100, 40) and a size of (60, 20)
    // give (130, 50). Without a rectangle it stays at (0, 0).
    if (const auto* rect = arrow.gameObject().GetComponent<engine::RectTransform>())
        if (const auto bounds = rect->screenRect()) at = bounds->min + bounds->size * 0.5f;
    const float angle = arrow.arrow ? arrow.arrow->transform().eulerAngles().z : 0.0f;
    return {{"shown", arrow.active},
            {"position", {Corvel::DumpNumber(at.x), Corvel::DumpNumber(at.y)}},
            {"angle", Corvel::DumpNumber(angle)}};
}

void AddDefenseSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    if (!context.game) return;
    const auto systems = context.scene.FindObjectsOfType<DefenseLighthouseEventSystem>();
    // Only the first system found is reported.
    if (!systems.empty()) dump["Defense"] = DefenseSection(*systems.front(), *context.game);
    if (const auto& arrow = context.game->DefenseArrow) dump["Arrow"] = ArrowSection(*arrow);
}
