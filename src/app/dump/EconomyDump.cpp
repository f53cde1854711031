#include "app/dump/EconomyDump.h"

#include "data/GameData.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Level.h"
#include "data/world/UpgradeShop.h"
#include "framework/boot/Bootstrap.h"

namespace app {

namespace {

nlohmann::json Position(const engine::Vec3& p) {
    return nlohmann::json::array({p.x, p.y, p.z});
}

nlohmann::json UpgradeShops(const Corvel::GameData& game) {
    nlohmann::json shops = nlohmann::json::array();
    if (!game.Level) return shops;
    for (const auto& shop : game.Level->UpgradeShops()) {
        if (!shop) continue;
        // The zone is where the player stands to open the screen; the shop itself without one.
        const engine::GameObject& zone = shop->FillZoneComponent()
                                             ? shop->FillZoneComponent()->gameObject()
                                             : shop->gameObject();
        shops.push_back({{"name", shop->gameObject().name()},
                         {"position", Position(zone.transform().position())}});
    }
    return shops;
}

}  // namespace

nlohmann::json DumpEconomy(const engine::Scene&) {
    nlohmann::json out = {{"UpgradeShops", nlohmann::json::array()},
                          {"Market", {{"open", false}}}};
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    if (!root || !root->GameData()) return out;
    const Corvel::GameData& game = *root->GameData();
    out["UpgradeShops"] = UpgradeShops(game);
    out["Market"]["open"] = game.ShopWindow && game.ShopWindow->activeSelf();
    return out;
}

}  // namespace app
