#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/PrimitiveMesh.h"
#include "engine/platform/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/ui/UiDrawCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/gl/UiOverlay.h"

namespace engine {

class MeshDataRenderer;
class Scene;

// Describes what a scene shows as a RenderFrame for the Renderer: the switched-on renderers,
// grounds, blob shadows and particles of its GraphicsModule, its main light, the view through
// its camera (CameraBrain's, else the first in the scene), and the world-space and screen UI. It
// keeps the meshes, materials and text textures in its own RenderAssets, so one SceneRenderer
// serves the scenes of a run one after another. Needs no GL context itself.
class SceneRenderer {
  public:
    // Throws FontError naming the path when the UI font cannot be read.
    explicit SceneRenderer(std::string fontPath = kDefaultFontPath);

    // Refills `frame`. Its viewport becomes the scene's ScreenInfo size when it has one.
    // From the second frame of a scene on, a few frames rasterise the glyphs of its screen
    // texts, shown or not yet, and the digits at their sizes, then those of its world texts at
    // the sizes walking up to them takes, then its images' shapes: a window that opens mid-game
    // (a claimed quest, a shop) then adds none in the frame it opens, and the first frame shows
    // as soon as it would without. What was made ahead goes to the driver at once when the last
    // is made, so no later frame sends it.
    void Build(Scene& scene, RenderFrame& frame);

    const RenderAssets& assets() const { return assets_; }
    // The global shader values of the scene last built (none before the first Build); valid
    // while that scene lives.
    const ShaderGlobals& globals() const { return *globals_; }
    UiOverlay& overlay() { return overlay_; }
    // The canvases' kept draw items (which were built again in the last Build).
    const UiDrawCache& uiDraws() const { return uiDraws_; }
    // Texts not yet prepared (see Build).
    bool preparing() const { return !toPrepare_.empty(); }

  private:
    void SyncMaterials(const MaterialLibrary& library);
    MeshHandle KeyedMesh(const MeshDataRenderer& renderer);
    void AddCamera(Scene& scene, RenderFrame& frame);
    void QueueAhead(const Scene& scene);
    void PrepareSome();

    RenderAssets assets_;  // before the overlay, which frees its textures in it
    UiOverlay overlay_;
    UiShapeCache uiShapes_;
    UiDrawCache uiDraws_;
    std::array<MeshHandle, kPrimitiveMeshNames.size()> primitives_{};
    std::vector<MaterialHandle> materials_;  // by MaterialId of the library last built
    std::unordered_map<std::string, MeshHandle> keyedMeshes_;  // by MeshDataRenderer::meshKey
    ShaderGlobals noGlobals_;
    const ShaderGlobals* globals_ = &noGlobals_;
    // Texts of the scene last built whose glyphs are still to be rasterised, and shapes still
    // to be painted.
    struct ToPrepare {
        enum class Kind { ScreenText, WorldText, Shape };
        Kind kind = Kind::ScreenText;
        float fontSize = 0.0f;   // output pixels, for a screen text
        std::string characters;  // or the sprite's name
    };
    const Scene* queuedFrom_ = nullptr;
    std::vector<ToPrepare> toPrepare_;
};

}  // namespace engine
