/*
 * Keeps the materials in a deque whose index is the id, with a map from name to index beside it.
 * Resolve tries the map, then the source, and hands its own copy to Set, which overwrites in place
 * or appends. Nothing is ever erased, so an id once given stays valid.
 */
#include "engine/graphics/MaterialLibrary.h"

#include <stdexcept>

#include "engine/content/ContentError.h"
#include "engine/graphics/MaterialName.h"

namespace engine {

MaterialLibrary::MaterialLibrary(Source source) : source_(std::move(source)) {
    // Must be the first push, so that the default lands at index 0, which is kDefault.
    materials_.push_back(Material{});
    byName_.emplace("", kDefault);
}

std::optional<MaterialId> MaterialLibrary::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

MaterialId MaterialLibrary::Resolve(const std::string& name) {
    if (auto id = Find(name)) return *id;
    if (!source_)
        throw ContentError(MaterialAssetName(name), "", "no material named '" + name + "'");
    std::shared_ptr<const Material> authored = source_(name);
    if (!authored)
        throw ContentError(MaterialAssetName(name), "", "no material named '" + name + "'");
    Material copy = *authored;
    // Set files the material under its own name, so the copy has to carry the requested one, or
    // the next Resolve of it would miss the map.
    copy.name = name;
    return Set(std::move(copy));
}

MaterialId MaterialLibrary::Set(Material material) {
    if (auto id = Find(material.name)) {
        materials_[*id] = std::move(material);
        return *id;
    }
    const auto id = static_cast<MaterialId>(materials_.size());
    // The map takes its copy of the name before the material is moved from.
    byName_.emplace(material.name, id);
    materials_.push_back(std::move(material));
    return id;
}

Material& MaterialLibrary::Get(MaterialId id) {
    if (id >= materials_.size())
        throw std::out_of_range("unknown material id " + std::to_string(id));
    return materials_[id];
}

const Material& MaterialLibrary::Get(MaterialId id) const {
    if (id >= materials_.size())
        throw std::out_of_range("unknown material id " + std::to_string(id));
    return materials_[id];
}

}  // namespace engine
