#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Material.h"

namespace engine {

using MaterialId = std::uint32_t;

// The materials of one scene by name, writable: a colour tween or a changed look applies to
// every renderer wearing the material. A name is read through the source (the content folder)
// the first time it is asked for and copied, so the scene's changes never reach the cached asset
// or the next scene. Id 0 is the built-in default (white, lit), named "". References returned
// by Get stay valid for the library's life.
class MaterialLibrary {
  public:
    // Gives the authored material for a name; throws ContentError when there is none.
    using Source = std::function<std::shared_ptr<const Material>(const std::string& name)>;

    static constexpr MaterialId kDefault = 0;

    explicit MaterialLibrary(Source source = nullptr);

    // Throws ContentError naming the material when neither the library nor the source has it.
    MaterialId Resolve(const std::string& name);
    // Only what is already in the library.
    std::optional<MaterialId> Find(std::string_view name) const;
    // Adds a material under its name, or replaces the values of the one there.
    MaterialId Set(Material material);

    Material& Get(MaterialId id);
    const Material& Get(MaterialId id) const;
    Material& Get(const std::string& name) { return Get(Resolve(name)); }

    std::size_t size() const { return materials_.size(); }

  private:
    Source source_;
    std::deque<Material> materials_;
    std::unordered_map<std::string, MaterialId> byName_;
};

}  // namespace engine
