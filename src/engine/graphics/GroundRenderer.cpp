#include "engine/graphics/GroundRenderer.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

namespace {

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// The bits of the outline and the thickness, hashed: the same island twice is one mesh.
std::string ShapeKey(const std::vector<Vec2>& outline, float thickness) {
    std::string bytes(outline.size() * sizeof(Vec2) + sizeof thickness, '\0');
    if (!outline.empty()) std::memcpy(bytes.data(), outline.data(), outline.size() * sizeof(Vec2));
    std::memcpy(bytes.data() + outline.size() * sizeof(Vec2), &thickness, sizeof thickness);
    return "Ground/" + std::to_string(outline.size()) + "/" +
           std::to_string(std::hash<std::string_view>{}(bytes));
}

}  // namespace

void GroundRenderer::Rebuild() {
    if (outline.empty()) {  // nothing to draw yet (a ground made by code, filled in later)
        ClearMesh();
        return;
    }
    try {
        SetMesh(std::make_shared<const MeshData>(makeGround(outline, thickness)),
                ShapeKey(outline, thickness));
    } catch (const std::invalid_argument& e) {
        throw ContentError("ground '" + ObjectPath(gameObject()) + "'", "/outline", e.what());
    }
}

}  // namespace engine
