#pragma once

// Object trees of the small levels the light and construction tests build. Paths are written
// from the level root's children ("Tower/Zone"), as content files write them.

#include <string>
#include <vector>

#include "lighthouses/support/IslandWorld.h"

namespace island {

struct Price {
    const char* type;  // "Wood", "Stone" or "Money"
    int count;
    int current = 0;
};
using Step = std::vector<Price>;

inline Json Hidden(Json node) {
    node["active"] = false;
    return node;
}

// The building's own holder: one step per entry of `steps`, step k showing "Visual L{k+1}".
inline Json Holder(const std::string& prefix, int level, const std::vector<Step>& steps,
                   float health = 0) {
    Json upgrades = Json::array();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        Json entries = Json::array();
        for (const Price& p : steps[k])
            entries.push_back(
                {{"ResourceType", p.type}, {"ResourceCount", p.count}, {"Current", p.current}});
        upgrades.push_back({{"BuildingVisual", Path(prefix + "/Visual L" + std::to_string(k + 1))},
                            {"ResourceTypeForBuildingUpgrade", entries}});
    }
    return {{"BuildingUpgradeLevelSave", {{"Level", level}, {"Health", health}}},
            {"BuildingUpgrads", upgrades}};
}

// A price panel with the three rows, authored hidden.
inline Json Panel(const std::string& prefix) {
    Json rows = Json::array();
    Json refs = Json::array();
    for (const char* type : {"Wood", "Stone", "Money"}) {
        const std::string row = std::string(type) + " Row";
        const std::string at = prefix + "/Panel/" + row;
        refs.push_back(Path(at));
        rows.push_back(Hidden(
            Node(row,
                 {{{"type", "ResourcePriceUIPrefab"},
                   {"Icon", Path(at + "/Icon")},
                   {"Price", Path(at + "/Price")},
                   {"ResourceType", type}}},
                 {Node("Icon", {{{"type", "Image"}}}), Node("Price", {{{"type", "Text"}}})})));
    }
    return Node("Panel", {{{"type", "BuildingUpgradeUICanvas"}, {"ResourcePriceUIPrefabs", refs}}},
                rows, {0, 2.5, 0});
}

// A delivery zone 4 units south of its building: a trigger of radius 1.5 that fills in a second.
inline Json Zone(const std::string& prefix, const char* zoneType = "FillZoneComponent") {
    return Node("Zone",
                {Sphere(1.5f, true),
                 {{"type", "Image"}, {"imageType", "Filled"}, {"fillAmount", 0}},
                 {{"type", zoneType}, {"fill", Path(prefix + "/Zone")}, {"timeToFill", 1}}},
                Json::array(), {0, 0, -4});
}

// Where the player stands to fill the zone of a building at `at`.
inline engine::Vec3 ZoneSpot(const engine::Vec3& at) {
    return at + engine::Vec3(0, 0, -4);
}

// The parts every building has: the site look, one visual per step, the broken look, its zone
// and price panel.
inline Json BuildingChildren(const std::string& name, int level, std::size_t steps) {
    Json children = Json::array();
    children.push_back(level == 0 ? Node("Site") : Hidden(Node("Site")));
    for (std::size_t k = 0; k < steps; ++k)
        children.push_back(Hidden(Node("Visual L" + std::to_string(k + 1))));
    children.push_back(Hidden(Node("Broken")));
    children.push_back(Zone(name));
    children.push_back(Panel(name));
    return children;
}

inline Json BuildingFields(const char* type, const std::string& name, int level,
                           const std::vector<Step>& steps) {
    return {{"type", type},
            {"BuildingUpgradsHolder", Holder(name, level, steps)},
            {"CurrentBuildingVisual", Path(name + "/Site")},
            {"BrokenBuildingVisual", Path(name + "/Broken")},
            {"BuildingUpgradeUICanvas", Path(name + "/Panel")},
            {"BuildZone", Path(name + "/Zone")}};
}

// A plain building (or one of its kinds by `type`), with a body for the lit-building query.
inline Json BuildingNode(const std::string& name, engine::Vec3 at, int level,
                         const std::vector<Step>& steps, const char* type = "Building",
                         Json extra = Json::array()) {
    Json components = {BuildingFields(type, name, level, steps), Sphere(1.0f, false)};
    for (const Json& c : extra)
        components.push_back(c);
    return Node(name, components, BuildingChildren(name, level, steps.size()), {at.x, at.y, at.z});
}

// A lighthouse building: zone trigger "Light", light column "Column", smoke, PosChecker.
inline Json LighthouseNode(const std::string& name, engine::Vec3 at, int level,
                           const std::vector<Step>& steps, std::vector<std::string> hide = {}) {
    Json hidden = Json::array();
    for (const auto& h : hide)
        hidden.push_back(Path(h));
    Json node = BuildingNode(name, at, level, steps, "Building",
                             {{{"type", "Lighthouse"},
                               {"Building", Path(name)},
                               {"HideOtherBuildings", hidden},
                               {"SmokeEffect", Path(name + "/Smoke")},
                               {"cylinder", Path(name + "/Column")},
                               {"posChecker", Path(name)},
                               {"collider", Path(name + "/Light")}},
                              {{"type", "PosChecker"}}});
    node["children"].push_back(
        Node("Light", {{{"type", "CollisionListener"}}, Sphere(0.5f, true)}));
    node["children"].push_back(Node("Column"));
    node["children"].push_back(Hidden(Node("Smoke")));
    return node;
}

// Prices of a lighthouse with `steps` steps of 5 wood each.
inline std::vector<Step> WoodSteps(std::size_t steps, int wood = 5) {
    return std::vector<Step>(steps, Step{{"Wood", wood}});
}

}  // namespace island
