/*
 * Writes the economy's state as JSON for the game's dump. AddEconomySections asks the three Dump
 * functions for their sections, then lets the loot code add its own. The functions read from the
 * context and tolerate a game that has not started by returning null.
 */
#include "economy/EconomyDump.h"

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Level.h"
#include "data/world/UpgradeShop.h"
#include "economy/LootDump.h"
#include "economy/QuestSystem.h"
#include "engine/core/Scene.h"
#include "framework/area/DumpValues.h"

nlohmann::json DumpUpgradeShops(const Corvel::DumpContext& context) {
    const Corvel::GameData* game = context.game;
    if (!game || !game->Level) return nullptr;
    // Starting from an explicit array makes a level without shops give [], which stays distinct
    // from the null given when there is no level.
    nlohmann::json shops = nlohmann::json::array();
    for (const auto& shop : game->Level->UpgradeShops()) {
        if (!shop) continue;
        // Where the player stands to open the upgrade screen.
        const engine::GameObject& zone = shop->FillZoneComponent()
                                             ? shop->FillZoneComponent()->gameObject()
                                             : shop->gameObject();
        shops.push_back({{"name", shop->gameObject().name()},
                         {"position", Corvel::DumpPosition(zone.transform().position())}});
    }
    return shops;
}

nlohmann::json DumpMarket(const Corvel::DumpContext& context) {
    const Corvel::GameData* game = context.game;
    if (!game) return nullptr;
    // The double braces build an object with one key. A market window that is not set counts as
    // closed.
    return {{"open", game->ShopWindow && game->ShopWindow->activeSelf()}};
}

nlohmann::json DumpQuest(const Corvel::DumpContext& context) {
    const Corvel::PlayerData* player = context.player;
    if (!player || !player->QuestSave) return nullptr;
    const Corvel::QuestSave& quest = *player->QuestSave;
    // Claimable lives in the quest system and not in the save, so the first system found is asked;
    // with none in the scene it is false.
    const auto systems = context.scene.FindObjectsOfType<QuestSystem>(true);
    const bool claimable = !systems.empty() && systems.front()->Claimable();
    return {{"Index", quest.Index},
            {"progress", quest.CollectedProgress},
            {"target", quest.CollectForCompletedQuest},
            {"IsActive", quest.IsActive},
            {"claimable", claimable}};
}

void AddEconomySections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    dump["UpgradeShops"] = DumpUpgradeShops(context);
    dump["Market"] = DumpMarket(context);
    dump["Quest"] = DumpQuest(context);
    AddLootSections(dump, context);
}
