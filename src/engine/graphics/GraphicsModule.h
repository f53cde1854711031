#pragma once

#include "engine/core/SceneModule.h"
#include "engine/graphics/ComponentList.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

class MeshDataRenderer;
class MainLight;
class MeshRenderer;
class ParticleEmitter;
class ShadowCaster;

// What the scene shows, kept for the renderer: the switched-on renderers, shadow casters,
// particle emitters and lights (each registers itself while active and enabled), the scene's
// materials and the global shader values the game writes ("_ObjPos1", "_Radius1", ...).
// Particles advance here, on game time, after Update. Without this module in the scene the
// graphics components are plain data.
class GraphicsModule : public SceneModule {
  public:
    explicit GraphicsModule(MaterialLibrary::Source materials = nullptr)
        : materials_(std::move(materials)) {}

    ShaderGlobals& globals() { return globals_; }
    const ShaderGlobals& globals() const { return globals_; }
    MaterialLibrary& materials() { return materials_; }
    const MaterialLibrary& materials() const { return materials_; }

    ComponentList<MeshRenderer>& meshRenderers() { return meshRenderers_; }
    ComponentList<MeshDataRenderer>& meshDataRenderers() { return meshData_; }
    ComponentList<ShadowCaster>& shadowCasters() { return shadowCasters_; }
    ComponentList<ParticleEmitter>& emitters() { return emitters_; }
    ComponentList<MainLight>& lights() { return lights_; }
    const ComponentList<MeshRenderer>& meshRenderers() const { return meshRenderers_; }
    const ComponentList<MeshDataRenderer>& meshDataRenderers() const { return meshData_; }
    const ComponentList<ShadowCaster>& shadowCasters() const { return shadowCasters_; }
    const ComponentList<ParticleEmitter>& emitters() const { return emitters_; }
    // The main light is the first switched on that is still on.
    MainLight* mainLight() const { return lights_.empty() ? nullptr : lights_.items().front(); }

    void AfterUpdate(Scene& scene, float deltaTime) override;

  private:
    ShaderGlobals globals_;
    MaterialLibrary materials_;
    ComponentList<MeshRenderer> meshRenderers_;
    ComponentList<MeshDataRenderer> meshData_;
    ComponentList<ShadowCaster> shadowCasters_;
    ComponentList<ParticleEmitter> emitters_;
    ComponentList<MainLight> lights_;
};

}  // namespace engine
