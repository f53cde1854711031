#include "engine/graphics/gl/SceneRenderer.h"

#include <algorithm>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/CameraView.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MainCamera.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/MeshDataRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ShadowCaster.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

SceneRenderer::SceneRenderer(std::string fontPath) : overlay_(assets_, std::move(fontPath)) {
    // The sphere is what trees and rocks are made of, dozens to a view: ten sides and six rings
    // keep its outline round at the size they show for three fifths of the triangles of 12 by 8.
    const MeshData meshes[] = {makeBox(),  makeSphere(0.5f, 10, 6), makeCylinder(),
                               makeCone(), makeCapsule(),           makePlane(),
                               makeDisc()};
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        primitives_[i] = assets_.addMesh(kPrimitiveMeshNames[i], meshes[i]);
}

void SceneRenderer::SyncMaterials(const MaterialLibrary& library) {
    materials_.resize(library.size());
    for (MaterialId id = 0; id < library.size(); ++id) {
        const Material& source = library.Get(id);
        MaterialHandle& handle = materials_[id];
        // Ids are per scene: after a reload the same id may name another material.
        if (!handle || assets_.material(handle).name != source.name) {
            auto found = assets_.findMaterial(source.name);
            handle = found ? *found : assets_.addMaterial(source);
        }
        Material& target = assets_.material(handle);
        target.color = source.color;
        target.emissive = source.emissive;
        target.lit = source.lit;
        target.transparent = source.transparent;
    }
}

MeshHandle SceneRenderer::KeyedMesh(const MeshDataRenderer& renderer) {
    auto it = keyedMeshes_.find(renderer.meshKey());
    if (it != keyedMeshes_.end()) return it->second;
    const MeshHandle handle = assets_.addMesh(renderer.meshKey(), *renderer.meshData());
    keyedMeshes_.emplace(renderer.meshKey(), handle);
    return handle;
}

void SceneRenderer::AddCamera(Scene& scene, RenderFrame& frame) {
    CameraBrain* brain = scene.GetModule<CameraBrain>();
    Camera* camera = brain ? brain->camera(scene) : scene.FindObjectOfType<Camera>();
    if (!camera) {
        // Nothing to look through: a plain view from above and behind the origin.
        frame.view = lookAtView({0.0f, 12.0f, -9.0f}, {0.0f, 0.0f, 0.0f});
        frame.projection = perspectiveProjection(
            60.0f, static_cast<float>(frame.viewport.x) / static_cast<float>(frame.viewport.y),
            0.3f, 500.0f);
        return;
    }
    const CameraMatrices m = CameraMatricesFor(*camera, Vec2(frame.viewport));
    frame.view = m.view;
    frame.projection = m.projection;
    const MainCamera* marker = camera->gameObject().GetComponent<MainCamera>();
    if (!marker && brain) marker = brain->mainCameraMarker();
    if (marker) frame.clearColor = marker->backgroundColor;
}

namespace {

const Canvas* RootCanvas(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

}  // namespace

void SceneRenderer::QueueAhead(const Scene& scene) {
    using Kind = ToPrepare::Kind;
    toPrepare_.clear();
    std::vector<ToPrepare> world;
    for (const UiText* text : scene.FindObjectsOfType<UiText>(true)) {
        const Canvas* root = RootCanvas(text->gameObject());
        if (!root) continue;
        // Counts and prices change their digits as the game goes on.
        std::string characters = text->text + "0123456789/";
        if (root->renderMode == RenderMode::WorldSpace)
            world.push_back({Kind::WorldText, 0.0f, std::move(characters)});
        else
            toPrepare_.push_back(
                {Kind::ScreenText, text->fontSize * root->scaleFactor(), std::move(characters)});
    }
    // The screen's first, as a window may open any moment; the shapes last, as each takes a
    // frame's budget. Taken from the back, in scene order.
    toPrepare_.insert(toPrepare_.end(), world.begin(), world.end());
    std::set<std::string> shapes;
    for (const UiImage* image : scene.FindObjectsOfType<UiImage>(true))
        if (RootCanvas(image->gameObject()) && shapes.insert(image->sprite).second)
            toPrepare_.push_back({Kind::Shape, 0.0f, image->sprite});
    std::reverse(toPrepare_.begin(), toPrepare_.end());
}

// A few glyphs a frame: one takes some twenty microseconds, a whole scene's texts some hundreds.
void SceneRenderer::PrepareSome() {
    constexpr int kGlyphsPerFrame = 4;
    if (toPrepare_.empty()) return;
    int budget = kGlyphsPerFrame;
    while (!toPrepare_.empty()) {
        const ToPrepare& next = toPrepare_.back();
        UiOverlay::Prepared done = UiOverlay::Prepared::All;
        switch (next.kind) {
            case ToPrepare::Kind::ScreenText:
                done = overlay_.Prepare(next.fontSize, next.characters, budget);
                break;
            case ToPrepare::Kind::WorldText:
                done = overlay_.PrepareWorld(next.characters, budget);
                break;
            case ToPrepare::Kind::Shape:
                done = overlay_.PrepareShape(next.characters, budget);
                break;
        }
        if (done == UiOverlay::Prepared::OutOfBudget) return;
        toPrepare_.pop_back();
        // A full atlas would start over for them: the rest is left to when they show.
        if (done == UiOverlay::Prepared::AtlasFull) toPrepare_.clear();
    }
    overlay_.PublishPrepared();
}

void SceneRenderer::Build(Scene& scene, RenderFrame& frame) {
    frame.clearLists();
    if (const auto* screen = scene.GetModule<ScreenInfo>())
        frame.viewport = {screen->width(), screen->height()};
    frame.viewport = glm::max(frame.viewport, glm::ivec2(1));
    AddCamera(scene, frame);

    globals_ = &noGlobals_;
    if (GraphicsModule* graphics = scene.GetModule<GraphicsModule>()) {
        globals_ = &graphics->globals();
        SyncMaterials(graphics->materials());
        for (const MeshRenderer* r : graphics->meshRenderers())
            if (!r->drawnElsewhere())
                frame.items.push_back({primitives_[static_cast<std::size_t>(r->mesh)],
                                       materials_[r->materialId()], r->worldMatrix()});
        for (const MeshDataRenderer* m : graphics->meshDataRenderers())
            if (m->meshData() && !m->drawnElsewhere())
                frame.items.push_back({KeyedMesh(*m), materials_[m->materialId()], m->worldMatrix(),
                                       m->background()});
        for (const ShadowCaster* s : graphics->shadowCasters())
            frame.shadows.push_back(s->shadow());
        for (const ParticleEmitter* e : graphics->emitters())
            e->AppendParticles(frame.particles);
        if (const MainLight* light = graphics->mainLight()) {
            frame.light = light->light();
            frame.ambient = light->ambient;
        }
    }

    if (queuedFrom_ != &scene) {
        queuedFrom_ = &scene;
        QueueAhead(scene);
    } else {
        PrepareSome();
    }
    // The overlay draws from the quads: no triangles.
    const auto& canvases = uiDraws_.Update(scene, {.triangles = false, .shapes = &uiShapes_});
    overlay_.Append(canvases, frame.projection * frame.view, Vec2(frame.viewport), frame.overlay);
}

}  // namespace engine
