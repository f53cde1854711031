/*
 * Turns content names into parsed files, typed assets and live trees. LoadShared reads and caches
 * JSON by name; LoadAny caches finished assets by kind and name, and builds templates on top of
 * LoadShared. Instantiate either loads a tree from cached JSON or clones a live one.
 */
#include "engine/content/Resources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/content/TreeCloner.h"
#include "engine/content/TreeLoader.h"

namespace engine {

Resources::Resources(const TypeRegistry& registry, std::filesystem::path root)
    : registry_(registry), root_(std::move(root)) {}

std::string Resources::FilePath(const std::string& name) const {
    return (root_ / (name + ".json")).string();
}

bool Resources::Exists(const std::string& name) const {
    // A cached name counts as existing without another look at the disk. Below, the error_code
    // overload makes a failed query return false instead of throwing.
    if (files_.contains(name)) return true;
    std::error_code error;
    return std::filesystem::is_regular_file(root_ / (name + ".json"), error);
}

std::shared_ptr<const Json> Resources::LoadShared(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    const std::string file = FilePath(name);
    std::ifstream in(root_ / (name + ".json"), std::ios::binary);
    // Opening may succeed on a directory on some platforms, so Exists also requires a regular
    // file.
    if (!in || !Exists(name)) throw ContentError(file, "", "file not found");
    std::stringstream text;
    text << in.rdbuf();
    if (NestsDeeperThan(text.view(), kDeepestJson))
        throw ContentError(file, "", "nested more than " + std::to_string(kDeepestJson) + " deep");
    std::shared_ptr<const Json> parsed;
    try {
        parsed = std::make_shared<const Json>(Json::parse(text.str()));
    } catch (const Json::exception& e) {  // a syntax fault, or a number past a double
        throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
    }

    // Reached only after a successful parse, so a failed file is not cached and the next call
    // reads it again.
    files_.emplace(name, parsed);
    return parsed;
}

const Json& Resources::Load(const std::string& name) {
    // The reference stays valid as long as this object lives, because entries are not removed from
    // files_.
    return *LoadShared(name);
}

std::shared_ptr<const Template> Resources::MakeTemplate(const std::string& name) {
    return std::make_shared<const Template>(Template{name, FilePath(name), LoadShared(name)});
}

std::shared_ptr<const void> Resources::LoadAny(std::type_index type, const std::string& name) {
    // The kind is part of the key, so one name can be cached once as a Template and once as
    // another asset.
    const auto key = std::make_pair(type, name);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    std::shared_ptr<const void> asset;
    // A registered loader is tried first, so one registered for Template replaces the built-in
    // way.
    if (auto loader = loaders_.find(type); loader != loaders_.end()) {
        asset = loader->second(*this, name);
    } else if (type == std::type_index(typeid(Template))) {
        asset = MakeTemplate(name);
    } else {
        throw std::logic_error(std::string("no asset loader registered for ") + type.name());
    }
    // A null result throws before the cache is touched, so a later call runs the loader again.
    if (!asset) throw ContentError(FilePath(name), "", "asset could not be loaded");
    assets_.emplace(key, asset);
    return asset;
}

GameObject& Resources::Instantiate(Scene& scene, const std::string& name, GameObject* parent,
                                   const Placement& placement) {
    const std::shared_ptr<const Json> tree = LoadShared(name);
    TreeLoader loader(registry_, this);
    return loader.Load(scene, *tree, FilePath(name), parent, placement);
}

GameObject& Resources::Instantiate(Scene& scene, const GameObject& original, GameObject* parent,
                                   const Placement& placement) {
    return TreeCloner(registry_).Clone(scene, original, parent, placement);
}

}  // namespace engine
