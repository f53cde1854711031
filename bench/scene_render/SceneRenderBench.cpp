// One frame of a scene of 2,000 primitives in 20 materials, each a scene object with a
// MeshRenderer, seen through a scene camera with a small screen UI: CPU time in this thread to
// describe the frame from the scene (SceneRenderer::Build) and to submit it (Renderer::render),
// and the draw calls it took. Drawn offscreen with Mesa's software GL.
//
// Mesa's software driver runs the vertex pipeline inside each draw call unless its GL thread
// is on; that is GPU work, so by default the benchmark turns the GL thread on, as a GPU driver
// would take that work off the game's thread. Run with mesa_glthread=false to see the cost with
// the vertex work on this thread.
#include <GLES3/gl3.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <benchmark/benchmark.h>

#include "support/ThreadClock.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/LitCircle.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

using namespace engine;

constexpr int kPrimitives = 2000;
constexpr int kMaterials = 20;

void addUi(Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject& item = scene.CreateObject("Item" + std::to_string(i), &canvas);
        RectTransform& rect = item.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
        rect.anchoredPosition = {0.0f, -100.0f - 150.0f * i};
        rect.sizeDelta = {600.0f, 120.0f};
        item.AddComponent<UiImage>().sprite = "panel";
        GameObject& label = scene.CreateObject("Label", &item);
        label.AddComponent<UiText>().text = "Wood " + std::to_string(i * 7);
    }
}

// Each material is worn by two primitive kinds (bark on trunks and logs, stone on rocks and
// walls...), so the frame has 40 mesh + material pairs: twice the material count. Objects hang in
// groups of 10 under 200 parents, as the pieces of the low-poly models do.
void fillScene(Scene& scene, glm::ivec2 screen, bool ui) {
    scene.AddModule<ScreenInfo>(screen.x, screen.y);
    GraphicsModule& graphics = scene.AddModule<GraphicsModule>();
    scene.AddModule<CameraBrain>();
    for (int m = 0; m < kMaterials; ++m) {
        Material material;
        material.name = "m" + std::to_string(m);
        material.color = {0.3f + 0.03f * m, 0.6f, 0.9f - 0.03f * m, 1.0f};
        graphics.materials().Set(material);
    }
    GameObject* group = nullptr;
    for (int i = 0; i < kPrimitives; ++i) {
        if (i % 10 == 0) {
            group = &scene.CreateObject("Group" + std::to_string(i / 10));
            group->transform().SetLocalPosition(
                {(i % 50) * 0.6f - 15.0f, 0.0f, (i / 50) * 0.6f - 6.0f});
        }
        const int m = i % kMaterials;
        const int kind = (m + (i / kMaterials) % 2 * 3) % 7;
        GameObject& o = scene.CreateObject("Piece", group);
        o.transform().SetLocalPosition({(i % 10) * 0.06f, 0.5f, 0.0f});
        o.transform().SetLocalEulerAngles({0.0f, 5.7f * i, 0.0f});
        o.transform().SetLocalScale({0.4f, 0.5f + 0.01f * (i % 30), 0.4f});
        scene.BeginLoad();
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = static_cast<PrimitiveMesh>(kind);
        r.material.name = "m" + std::to_string(m);
        scene.EndLoad();
        scene.Awaken(o);
    }
    for (int n = 1; n <= 16; ++n) {
        GameObject& lamp = scene.CreateObject("Lamp");
        lamp.transform().SetPosition({n * 2.0f - 16.0f, 0.0f, 4.0f});
        lamp.AddComponent<LitCircle>().slot = n;
    }
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<MainLight>();
    GameObject& eye = scene.CreateObject("Camera");
    eye.transform().SetPosition({0.0f, 18.0f, -14.0f});
    eye.transform().SetRotation(LookRotation(Vec3(0.0f, -18.0f, 18.0f)));
    eye.AddComponent<Camera>().fieldOfView = 50.0f;
    if (ui) addUi(scene);
    scene.Step(1.0f / 60.0f);
}

const char* driverThreading() {
    const char* glthread = std::getenv("mesa_glthread");
    return glthread != nullptr && std::string(glthread) == "true" ? "mesa_glthread"
                                                                  : "single-threaded GL";
}

void buildAndSubmitBench(benchmark::State& state, Window& window, Renderer& renderer,
                         SceneRenderer& scenes, bool ui) {
    Scene scene;
    fillScene(scene, window.drawableSize(), ui);
    RenderFrame frame;
    state.SetLabel(driverThreading());
    for (auto _ : state) {
        const double start = ThreadSeconds();
        scenes.Build(scene, frame);
        renderer.render(frame, scenes.assets(), scenes.globals());
        state.SetIterationTime(ThreadSeconds() - start);
        glFinish();  // the software rasteriser's own work stays outside the measured time
        window.swap();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["overlay_quads"] = renderer.stats().overlayQuads;
}

// Our share alone: walking the registered renderers into a frame description, no GL.
void buildBench(benchmark::State& state, SceneRenderer& scenes) {
    Scene scene;
    fillScene(scene, {540, 960}, true);
    RenderFrame frame;
    for (auto _ : state) {
        scenes.Build(scene, frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("mesa_glthread", "true", 0);
    Window window(WindowOptions{.title = "bench", .vsync = false});
    Renderer renderer;
    SceneRenderer scenes;
    benchmark::RegisterBenchmark(
        "SceneBuildAndSubmit/2000_mesh_renderers_20_materials_6_panels_6_texts",
        [&](benchmark::State& s) { buildAndSubmitBench(s, window, renderer, scenes, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "SceneBuildAndSubmit/2000_mesh_renderers_20_materials_no_ui",
        [&](benchmark::State& s) { buildAndSubmitBench(s, window, renderer, scenes, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SceneBuild/2000_mesh_renderers_20_materials_no_gl",
                                 [&](benchmark::State& s) { buildBench(s, scenes); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
