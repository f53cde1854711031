#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Handles into RenderAssets. Id 0 is "none": no mesh, no material, or the plain white texture.
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    auto operator<=>(const MeshHandle&) const = default;
};

struct MaterialHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    auto operator<=>(const MaterialHandle&) const = default;
};

struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    auto operator<=>(const TextureHandle&) const = default;
};

}  // namespace engine
