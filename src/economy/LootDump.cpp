/*
 * Adds the loot state of a scene to a JSON dump. AddLootSections builds three sections from the
 * live objects, which it only reads, and then rewrites one list already in the dump. The player's
 * record must therefore be in the dump before it runs, or its tool numbers stay unnamed.
 */
#include "economy/LootDump.h"

#include "data/DropItmes.h"
#include "data/units/DropItem.h"
#include "data/world/Backpack.h"
#include "economy/DropItemsSystem.h"
#include "engine/physics/Collider.h"
#include "framework/area/DumpValues.h"

namespace {

nlohmann::json PacksSection(const engine::Scene& scene) {
    nlohmann::json packs = nlohmann::json::array();
    for (const Backpack* pack : scene.FindObjectsOfType<Backpack>()) {
        // Taking a pack switches its collider off while it flies into the player.
        const bool collectable = !pack->Collider || pack->Collider->enabled();
        packs.push_back({{"position", Corvel::DumpPosition(pack->transform().position())},
                         {"Wood", pack->BackpackData.Wood},
                         {"Stone", pack->BackpackData.Stone},
                         {"Coin", pack->BackpackData.Coin},
                         {"collectable", collectable}});
    }
    return packs;
}

nlohmann::json DropItemsSection(const engine::Scene& scene, const engine::TypeRegistry& registry) {
    nlohmann::json items = nlohmann::json::array();
    for (const DropItem* item : scene.FindObjectsOfType<DropItem>()) {
        // The window's copy hangs under the window's point; world tools stand on their own.
        if (item->gameObject().parent()) continue;
        // A tool without its record is still listed, under the name of Sword1.
        const DropItmes type = item->ItemData() ? item->ItemData()->ItemType : DropItmes::Sword1;
        items.push_back({{"ItemType", registry.EnumName(type)},
                         {"position", Corvel::DumpPosition(item->transform().position())},
                         {"Available", item->Available}});
    }
    return items;
}

nlohmann::json ItemWindowSection(const engine::Scene& scene) {
    const auto systems = scene.FindObjectsOfType<DropItemsSystem>();
    // The nullptr becomes a JSON null, which tells a scene without the system from one with a
    // closed window.
    if (systems.empty()) return nullptr;
    const DropItemsSystem& drops = *systems.front();
    // An unset window counts as closed.
    return {{"open", drops.ItemWindow && drops.ItemWindow->activeSelf()},
            {"takingItem", drops.takingItem}};
}

void NameToolsDropped(nlohmann::json& dump, const engine::TypeRegistry& registry) {
    // Tested with contains first, because operator[] on a mutable json object would insert a
    // missing key as null.
    if (!dump.contains("PlayerData") || !dump["PlayerData"].contains("ToolsDropped")) return;
    nlohmann::json& dropped = dump["PlayerData"]["ToolsDropped"];
    if (!dropped.is_array()) return;
    // Each integer is replaced in place; other entries stay as they are.
    for (auto& value : dropped)
        if (value.is_number_integer())
            value = registry.EnumName(static_cast<DropItmes>(value.get<std::int32_t>()));
}

}  // namespace

void AddLootSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    dump["Packs"] = PacksSection(context.scene);
    dump["DropItems"] = DropItemsSection(context.scene, context.registry);
    dump["ItemWindow"] = ItemWindowSection(context.scene);
    NameToolsDropped(dump, context.registry);
}
