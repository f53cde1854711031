// Windowed frames of the real island (540 x 960, offscreen Mesa software GL), each a step, the
// frame described and submitted, and the swap that waits for it to be drawn; next to a bare
// window that only clears and swaps, in the same run and window:
//   - real time per frame, and CPU time of the whole process per frame (the rasteriser's
//     threads included);
//   - draw calls of the last frame, those of the overlay, and the texture uploads over the run.
// The start view stands still; the walk drags the joystick round circles across the island.
// Build Release for meaningful figures.
#include <GLES3/gl3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameHost.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Gl {
    engine::Window window{engine::WindowOptions{.title = "bench", .vsync = false}};
    engine::Renderer renderer;
};

struct Island {
    std::filesystem::path saves;
    std::unique_ptr<app::GameHost> host;
    engine::SceneRenderer scenes;
    engine::RenderFrame frame;

    explicit Island(Gl& gl) {
        saves = std::filesystem::temp_directory_path() /
                ("lk-island-window-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(saves);
        app::HostSettings settings;
        settings.saveDir = saves;
        settings.contentDir = LK_DEFAULT_CONTENT_DIR;
        const glm::ivec2 size = gl.window.drawableSize();
        settings.width = size.x;
        settings.height = size.y;
        host = std::make_unique<app::GameHost>(settings);
        for (int i = 0; i < kWarmUpFrames; ++i)
            Draw(gl);
    }
    ~Island() {
        host.reset();
        std::filesystem::remove_all(saves);
    }
    void Draw(Gl& gl) {
        host->Step(kFrame);
        scenes.Build(host->scene(), frame);
        gl.renderer.render(frame, scenes.assets(), scenes.globals());
        gl.window.swap();
    }
};

void Report(benchmark::State& state, double cpu, long uploads, const engine::RenderStats& last) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu / frames * 1e3;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["overlay_draw_calls"] = last.overlayDrawCalls;
    state.counters["overlay_quads"] = last.overlayQuads;
    state.counters["texture_uploads"] = static_cast<double>(uploads);
}

void BM_BareWindowFrame(benchmark::State& state, Gl& gl) {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    const double cpu0 = ProcessSeconds();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.window.swap();
    }
    Report(state, ProcessSeconds() - cpu0, 0, {});
}

void BM_IslandStartViewFrame(benchmark::State& state, Gl& gl) {
    Island island(gl);
    long uploads = 0;
    const double cpu0 = ProcessSeconds();
    for (auto _ : state) {
        island.Draw(gl);
        uploads += gl.renderer.stats().textureUploads;
    }
    Report(state, ProcessSeconds() - cpu0, uploads, gl.renderer.stats());
}

// Held for three seconds while the stick turns once round, let go for one.
void BM_IslandWalkFrame(benchmark::State& state, Gl& gl) {
    Island island(gl);
    const glm::ivec2 size = gl.window.drawableSize();
    const float cx = size.x * 0.5f;
    const float cy = size.y * 0.3f;
    const float reach = size.x * 0.2f;
    long uploads = 0;
    long frame = 0;
    const double cpu0 = ProcessSeconds();
    for (auto _ : state) {
        const long at = frame % 240;
        app::InputAction action;
        action.x = cx;
        action.y = cy;
        if (at > 0 && at < 180) {
            const float angle =
                static_cast<float>(at) / 180.0f * 6.2831853f + static_cast<float>(frame / 240);
            action.kind = app::InputAction::Kind::Move;
            action.x += reach * std::cos(angle);
            action.y += reach * std::sin(angle);
        } else if (at == 180) {
            action.kind = app::InputAction::Kind::Up;
        }
        if (at <= 180) island.host->Queue(action);
        island.Draw(gl);
        uploads += gl.renderer.stats().textureUploads;
        ++frame;
    }
    Report(state, ProcessSeconds() - cpu0, uploads, gl.renderer.stats());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Gl gl;
    benchmark::RegisterBenchmark("BareWindowFrame",
                                 [&](benchmark::State& s) { BM_BareWindowFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IslandStartViewFrame",
                                 [&](benchmark::State& s) { BM_IslandStartViewFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IslandWalkFrame",
                                 [&](benchmark::State& s) { BM_IslandWalkFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3600);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
