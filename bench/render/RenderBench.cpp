// Cost of one frame of 2,000 primitives in 20 materials, drawn offscreen (Mesa software GL):
// CPU time in this thread to build the frame description and submit it, and the draw calls.
//
// Mesa's software driver runs the vertex pipeline inside each draw call unless its GL thread
// is on; that is GPU work, so by default the benchmark turns the GL thread on, as a GPU driver
// would take that work off the game's thread. Run with mesa_glthread=false to see the cost with
// the vertex work on this thread.
#include <GLES3/gl3.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include "support/ThreadClock.h"

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderBatches.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int kPrimitives = 2000;
constexpr int kMaterials = 20;

// Scene objects as the game keeps them: a transform and what to draw.
struct Placed {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    MeshHandle mesh;
    MaterialHandle material;
};

struct Scene {
    RenderAssets assets;
    ShaderGlobals globals;
    std::vector<Placed> objects;
    RenderFrame frame;
    bool extras = false;  // shadows, particles and overlay as well
};

// Each material is worn by two primitive kinds (bark on trunks and logs, stone on rocks and
// walls...), so the frame has 40 mesh + material pairs: twice the material count.
Scene makeScene(glm::ivec2 viewport, bool extras) {
    Scene s;
    s.extras = extras;
    const MeshHandle meshes[] = {
        s.assets.addMesh("box", makeBox()),           s.assets.addMesh("sphere", makeSphere()),
        s.assets.addMesh("cylinder", makeCylinder()), s.assets.addMesh("cone", makeCone()),
        s.assets.addMesh("capsule", makeCapsule()),   s.assets.addMesh("plane", makePlane()),
        s.assets.addMesh("disc", makeDisc())};
    std::vector<MaterialHandle> materials;
    for (int m = 0; m < kMaterials; ++m) {
        materials.push_back(s.assets.addMaterial(
            {"m" + std::to_string(m), {0.3f + 0.03f * m, 0.6f, 0.9f - 0.03f * m, 1.0f}}));
    }
    for (int i = 0; i < kPrimitives; ++i) {
        const int m = i % kMaterials;
        const int kind = (m + (i / kMaterials) % 2 * 3) % 7;
        const glm::vec3 p{(i % 50) * 0.6f - 15.0f, 0.5f, (i / 50) * 0.6f - 6.0f};
        s.objects.push_back({p, glm::angleAxis(0.1f * i, glm::vec3(0, 1, 0)),
                             glm::vec3(0.4f, 0.5f + 0.01f * (i % 30), 0.4f), meshes[kind],
                             materials[m]});
    }
    for (int n = 1; n <= 16; ++n) {
        s.globals.setVector("_ObjPos" + std::to_string(n), {n * 2.0f - 16.0f, 0, 4, 0});
        s.globals.setFloat("_Radius" + std::to_string(n), 3.0f);
    }
    s.frame.viewport = viewport;
    s.frame.view = lookAtView({0, 18, -14}, {0, 0, 4});
    s.frame.projection = perspectiveProjection(
        50.0f, static_cast<float>(viewport.x) / static_cast<float>(viewport.y), 0.1f, 200.0f);
    return s;
}

void buildFrame(Scene& s) {
    s.frame.clearLists();
    for (const Placed& o : s.objects) {
        const glm::mat4 world = glm::scale(
            glm::translate(glm::mat4(1.0f), o.position) * glm::mat4_cast(o.rotation), o.scale);
        s.frame.items.push_back({o.mesh, o.material, world});
    }
    if (!s.extras) return;
    for (int i = 0; i < 200; ++i)
        s.frame.shadows.push_back({s.objects[i * 10].position, 0.4f});
    for (int i = 0; i < 500; ++i) {
        s.frame.particles.push_back({{(i % 25) * 0.5f - 6.0f, 1.0f + (i / 25) * 0.1f, 2.0f},
                                     0.15f,
                                     {1.0f, 0.8f, 0.3f, 0.8f}});
    }
    for (int i = 0; i < 40; ++i) {
        s.frame.overlay.push_back(
            {.position = {10.0f * i, 20.0f}, .size = {60.0f, 60.0f}, .cornerRadius = 8.0f});
    }
}

const char* driverThreading() {
    const char* glthread = std::getenv("mesa_glthread");
    return glthread != nullptr && std::string(glthread) == "true" ? "mesa_glthread"
                                                                  : "single-threaded GL";
}

void frameBench(benchmark::State& state, Window& window, Renderer& renderer, bool extras) {
    Scene scene = makeScene(window.drawableSize(), extras);
    state.SetLabel(driverThreading());
    for (auto _ : state) {
        const double start = ThreadSeconds();
        buildFrame(scene);
        renderer.render(scene.frame, scene.assets, scene.globals);
        state.SetIterationTime(ThreadSeconds() - start);
        glFinish();  // the software rasteriser's own work stays outside the measured time
        window.swap();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
}

// Our share alone: the frame description and its grouping into instanced batches, no GL.
void buildAndBatchBench(benchmark::State& state) {
    Scene scene = makeScene({540, 960}, false);
    BatchBuilder batcher;
    BatchPlan plan;
    const BatchView view{cameraPosition(scene.frame.view),
                         Frustum::FromViewProjection(scene.frame.projection * scene.frame.view)};
    for (auto _ : state) {
        buildFrame(scene);
        batcher.build(scene.frame.items, scene.assets, view, plan);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    state.counters["batches"] = static_cast<double>(plan.opaque.size() + plan.transparent.size());
}

void frameToScreenBench(benchmark::State& state, Window& window, Renderer& renderer) {
    Scene scene = makeScene(window.drawableSize(), false);
    state.SetLabel(driverThreading());
    for (auto _ : state) {
        buildFrame(scene);
        renderer.render(scene.frame, scene.assets, scene.globals);
        glFinish();
        window.swap();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("mesa_glthread", "true", 0);
    Window window(WindowOptions{.title = "bench", .vsync = false});
    Renderer renderer;
    benchmark::RegisterBenchmark(
        "BuildAndSubmit/2000_primitives_20_materials",
        [&](benchmark::State& s) { frameBench(s, window, renderer, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "BuildAndSubmit/with_200_shadows_500_particles_40_quads",
        [&](benchmark::State& s) { frameBench(s, window, renderer, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BuildAndBatch/2000_primitives_20_materials_no_gl",
                                 buildAndBatchBench)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "WholeFrameInSoftwareGl/2000_primitives_20_materials",
        [&](benchmark::State& s) { frameToScreenBench(s, window, renderer); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
