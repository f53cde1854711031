/*
 * Works out which resource a spot yields by reading the template data of its piece, without
 * building the piece. SpotResourceType obtains the tree, and FromNode searches it from the
 * outermost template towards its bases, taking the first readable answer. When nothing names a
 * type, the result is Wood.
 */
#include "gathering/mining/SpotResource.h"

#include <optional>
#include <string>

#include "data/world/ResourceSpot.h"
#include "engine/content/Resources.h"

namespace {

constexpr const char* kItemType = "PickUpItem";
constexpr const char* kField = "ResourceType";
// Templates nest only a few deep; a cycle is a content error reported when it is built.
constexpr int kMaxNesting = 16;

// Names must match exactly, including case. Anything else gives no answer instead of a default, so
// the search can go on.
std::optional<ResourceType> Parse(const engine::Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    if (name == "Wood") return ResourceType::Wood;
    if (name == "Stone") return ResourceType::Stone;
    if (name == "Money") return ResourceType::Money;
    return std::nullopt;
}

// Checks each level before stepping into it, so a missing or misshapen entry counts as no
// override.
std::optional<ResourceType> FromRootOverride(const engine::Json& node) {
    const auto overrides = node.find("overrides");
    if (overrides == node.end() || !overrides->is_object()) return std::nullopt;
    const auto root = overrides->find("");
    if (root == overrides->end() || !root->is_object()) return std::nullopt;
    const auto item = root->find(kItemType);
    if (item == root->end() || !item->is_object() || !item->contains(kField)) return std::nullopt;
    return Parse(item->at(kField));
}

std::optional<ResourceType> FromComponents(const engine::Json& node) {
    const auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return std::nullopt;
    for (const engine::Json& component : *components) {
        if (!component.is_object() || component.value("type", "") != kItemType) continue;
        // A component without the field settles the search as Wood, and bases are not asked. A
        // field with an unreadable value gives no answer, and the search moves on to the base.
        if (!component.contains(kField)) return ResourceType::Wood;
        return Parse(component.at(kField));
    }
    return std::nullopt;
}

std::optional<ResourceType> FromNode(const engine::Json& node, engine::Resources& resources,
                                     int depth) {
    // Depth starts at 0, so at most 17 nodes are read, from 0 to 16; this also ends a chain of
    // templates that refers back to itself.
    if (depth > kMaxNesting || !node.is_object()) return std::nullopt;
    // The override comes before the components and the base, so a template that overrides a wood
    // base with Stone yields Stone.
    if (auto type = FromRootOverride(node)) return type;
    if (auto type = FromComponents(node)) return type;
    const auto base = node.find("template");
    if (base == node.end() || !base->is_string()) return std::nullopt;
    return FromNode(resources.Load(base->get<std::string>()), resources, depth + 1);
}

}  // namespace

namespace gathering {

::ResourceType SpotResourceType(const ResourceSpot& spot, engine::Resources* resources) {
    const engine::TemplateRef& ref = spot.PickUpItem();
    if (ref.empty() || !resources) return ResourceType::Wood;
    // Uses the template the reference already holds, and loads it by name only when there is none.
    const auto tree = ref.get() ? ref->tree : resources->LoadTemplate(ref.name())->tree;
    if (!tree) return ResourceType::Wood;
    return FromNode(*tree, *resources, 0).value_or(ResourceType::Wood);
}

}  // namespace gathering
