/*
 * Writes the upgrade shops and the market window into the state dump. Both sections start from the
 * shared game data and ignore the scene they are given.
 */
#include "app/dump/EconomyDump.h"

#include "app/dump/DumpValues.h"

#include "data/GameData.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Level.h"
#include "data/world/UpgradeShop.h"
#include "framework/boot/Bootstrap.h"

namespace app {

namespace {}  // namespace

// Null means there is no game data or level, while an empty array means the level has no shops to
// list. A shop without a fill zone reports its own position instead.
nlohmann::json DumpUpgradeShops(const engine::Scene&) {
    const Corvel::GameData* game = DumpGameData();
    if (!game || !game->Level) return nullptr;
    nlohmann::json shops = nlohmann::json::array();
    for (const auto& shop : game->Level->UpgradeShops()) {
        if (!shop) continue;
        // Where the player stands to open the upgrade screen.
        const engine::GameObject& zone = shop->FillZoneComponent()
                                             ? shop->FillZoneComponent()->gameObject()
                                             : shop->gameObject();
        shops.push_back({{"name", shop->gameObject().name()},
                         {"position", DumpPosition(zone.transform().position())}});
    }
    return shops;
}

nlohmann::json DumpMarket(const engine::Scene&) {
    const Corvel::GameData* game = DumpGameData();
    if (!game) return nullptr;
    // Needs the game data but no level; when no window is set, the market counts as closed.
    return {{"open", game->ShopWindow && game->ShopWindow->activeSelf()}};
}

void AddEconomySections(nlohmann::json& dump, const engine::Scene& scene) {
    dump["UpgradeShops"] = DumpUpgradeShops(scene);
    dump["Market"] = DumpMarket(scene);
}

}  // namespace app
