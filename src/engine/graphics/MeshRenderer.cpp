/*
 * Lists the renderer with the GraphicsModule while it is enabled and turns its material's name
 * into an id. Without that module SetMaterial only stores the name, which OnEnable resolves later.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

void MeshRenderer::OnEnable() {
    GraphicsModule* graphics = scene().GetModule<GraphicsModule>();
    if (!graphics) return;
    // Resolved before the renderer is listed, so an unknown material throws without leaving it in
    // the list.
    materialId_ = graphics->materials().Resolve(material.name);
    graphics->meshRenderers().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->meshRenderers().Remove(*this);
}

void MeshRenderer::SetMaterial(const std::string& name) {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        materialId_ = graphics->materials().Resolve(name);
    material.name = name;
}

Mat4 MeshRenderer::worldMatrix() const {
    return transform().localToWorld();
}

void SetMaterialInChildren(GameObject& root, const std::string& name) {
    // An unknown name throws at the first renderer, before any has changed.
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true))
        renderer->SetMaterial(name);
}

}  // namespace engine
