#include "app/dump/EconomyDump.h"

#include "data/GameData.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Level.h"
#include "data/world/UpgradeShop.h"
#include "framework/boot/Bootstrap.h"

namespace app {

namespace {

const Corvel::GameData* Game() {
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    return root && root->GameData() ? root->GameData().get() : nullptr;
}

nlohmann::json Position(const engine::Vec3& p) {
    return nlohmann::json::array({p.x, p.y, p.z});
}

}  // namespace

nlohmann::json DumpUpgradeShops(const engine::Scene&) {
    const Corvel::GameData* game = Game();
    if (!game || !game->Level) return nullptr;
    nlohmann::json shops = nlohmann::json::array();
    for (const auto& shop : game->Level->UpgradeShops()) {
        if (!shop) continue;
        // Where the player stands to open the upgrade screen.
        const engine::GameObject& zone = shop->FillZoneComponent()
                                             ? shop->FillZoneComponent()->gameObject()
                                             : shop->gameObject();
        shops.push_back({{"name", shop->gameObject().name()},
                         {"position", Position(zone.transform().position())}});
    }
    return shops;
}

nlohmann::json DumpMarket(const engine::Scene&) {
    const Corvel::GameData* game = Game();
    if (!game) return nullptr;
    return {{"open", game->ShopWindow && game->ShopWindow->activeSelf()}};
}

void AddEconomySections(nlohmann::json& dump, const engine::Scene& scene) {
    dump["UpgradeShops"] = DumpUpgradeShops(scene);
    dump["Market"] = DumpMarket(scene);
}

}  // namespace app
