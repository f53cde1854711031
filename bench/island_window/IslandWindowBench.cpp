// Windowed frames of the real island (540 x 960, offscreen Mesa software GL) as the game's window
// loop draws them: a step, the frame described, the swap that shows the frame before it (and
// waits for the one before that to be drawn), and the frame submitted; next to a bare window that
// only clears and swaps, in the same run and window:
//   - real time per frame, and CPU time of the whole process per frame (the rasteriser's
//     threads included), and for the bare window and the start view that of the driver's GL
//     thread and of its rasteriser threads;
//   - draw calls and triangles of the last frame, those of the overlay, and the texture uploads
//     over the run; uploads in frames where no shown text or sprite changed are counted apart
//     (and the first few named on standard error);
//   - at the start view, fragments shaded per pixel (a counting pass of the same frame): the
//     world's opaque pass, what blends over it, the overlay, and the ground layers alone.
// The start view stands still; the walk drags the joystick round circles across the island.
// The play run is a first play by a bot (chopping, mining, two deliveries), each frame timed on
// its own: its median and worst frame, next to those of the bare window and the start view over
// as many frames (their work never changes, so their spread is the machine's), and how many rows
// of the UI atlas it fills. The long walk goes
// round the island's lighthouses for ten minutes of game time and reports the memory held at its
// start and end. The GL is set up as the game's window sets it up (Mesa's GL thread on unless the
// environment says otherwise). Build Release for meaningful figures.
#include <GLES3/gl3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameHost.h"
#include "data/units/Player.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSnapshot.h"
#include "support/PlayBot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
// About as many frames as the play run draws, so that the spreads compare like with like.
constexpr int kSpreadFrames = 3600;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// CPU seconds the driver's threads have run so far, by kind: the thread the GL calls are handed
// to (vertex work, triangle set-up and binning) and the rasteriser's. Read from the kernel's
// per-thread run times, by the names Mesa gives its threads; zero where there are none.
struct DriverSeconds {
    double gl = 0.0, raster = 0.0;
};

DriverSeconds DriverThreadSeconds() {
    DriverSeconds seconds;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        double ns = 0.0;
        std::ifstream(task.path() / "schedstat") >> ns;
        if (name.ends_with(":gl0")) seconds.gl += ns * 1e-9;
        if (name.starts_with("llvmpipe-")) seconds.raster += ns * 1e-9;
    }
    return seconds;
}

struct Gl {
    engine::Window window{engine::WindowOptions{.title = "bench", .vsync = false}};
    engine::Renderer renderer;
    // As the game's window: the driver readies its shaders before the first frame.
    Gl() { renderer.warmUp(); }
};

// The sea, the shallows and every ground mesh: the layers under everything else.
bool IsGround(const engine::DrawItem& item, const engine::RenderAssets& assets) {
    if (!item.mesh || !item.material) return false;
    const std::string& material = assets.material(item.material).name;
    return assets.meshName(item.mesh).starts_with("Ground") || material == "DeepWater" ||
           material == "Water";
}

// Real time spent in each stage of the frames drawn, in seconds.
struct Stages {
    double step = 0.0, build = 0.0, submit = 0.0, swap = 0.0;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Island {
    std::filesystem::path saves;
    std::unique_ptr<app::GameHost> host;
    engine::SceneRenderer scenes;
    engine::RenderFrame frame;
    Stages stages;
    Gl& gl;
    bool handedOver = false;  // a frame is drawing that is not shown yet

    explicit Island(Gl& window) : gl(window) {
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
        if (handedOver) gl.window.swap();
        host.reset();
        std::filesystem::remove_all(saves);
    }
    // One frame as the game's window loop draws it (WindowShell): step, describe, show the
    // frame handed to the driver before, hand this one over.
    void Draw(Gl& gl) {
        const double t0 = Now();
        host->Step(kFrame);
        const double t1 = Now();
        scenes.Build(host->scene(), frame);
        const double t2 = Now();
        if (handedOver) gl.window.swap();
        const double t3 = Now();
        gl.renderer.render(frame, scenes.assets(), scenes.globals());
        gl.renderer.flush();
        handedOver = true;
        const double t4 = Now();
        stages.step += t1 - t0;
        stages.build += t2 - t1;
        stages.swap += t3 - t2;
        stages.submit += t4 - t3;
    }
};

// What the UI shows that a texture upload may follow from: each shown text and sprite.
std::set<std::string> UiLook(const engine::Scene& scene) {
    std::set<std::string> look;
    for (const auto& t : engine::CollectUiSnapshot(scene).texts)
        look.insert("text " + t.path + " = " + t.text);
    for (const engine::Canvas* canvas : engine::RootCanvases(scene))
        engine::WalkCanvas(*canvas, [&](engine::GameObject& object, const engine::UiFrame&) {
            for (const engine::UiImage* image : object.GetComponents<engine::UiImage>())
                if (image->enabled() && !image->sprite.empty())
                    look.insert("sprite " + image->sprite);
        });
    return look;
}

// Texture uploads, and those in frames where the UI shows nothing it did not show the frame
// before (no new text, no new sprite).
struct UploadWatch {
    long uploads = 0;
    long unexplained = 0;
    int named = 0;
    std::set<std::string> last;

    void After(long frame, const engine::Scene& scene, int uploadsNow) {
        std::set<std::string> look = UiLook(scene);
        std::vector<std::string> fresh;
        for (const std::string& entry : look)
            if (!last.contains(entry)) fresh.push_back(entry);
        uploads += uploadsNow;
        if (uploadsNow > 0 && fresh.empty()) unexplained += uploadsNow;
        if (uploadsNow > 0 && named < 20) {
            ++named;
            std::fprintf(stderr, "[upload] frame %ld: %d upload(s)%s", frame, uploadsNow,
                         fresh.empty() ? ", nothing new shown\n" : ", newly shown:\n");
            for (std::size_t i = 0; i < fresh.size() && i < 6; ++i)
                std::fprintf(stderr, "           %s\n", fresh[i].c_str());
        }
        last = std::move(look);
    }
};

// Each frame's real time in milliseconds, and how they spread: a frame whose work never changes
// (the bare window, the start view) shows how far the machine alone moves a frame, next to the
// play run's spread.
struct FrameSpread {
    std::vector<double> ms;
    double started = 0.0;

    void Start() { started = Now(); }
    void Stop() { ms.push_back((Now() - started) * 1e3); }
    void Report(benchmark::State& state) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return;
        const double median = sorted[sorted.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["worst_ms"] = sorted.back();
        state.counters["worst_over_median"] = median > 0.0 ? sorted.back() / median : 0.0;
    }
};

void ReportStages(benchmark::State& state, const Stages& stages) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["step_ms"] = stages.step / frames * 1e3;
    state.counters["build_ms"] = stages.build / frames * 1e3;
    state.counters["submit_ms"] = stages.submit / frames * 1e3;
    state.counters["swap_ms"] = stages.swap / frames * 1e3;
}

void ReportDriver(benchmark::State& state, const DriverSeconds& before) {
    const DriverSeconds after = DriverThreadSeconds();
    const double frames = static_cast<double>(state.iterations());
    state.counters["gl_thread_ms"] = (after.gl - before.gl) / frames * 1e3;
    state.counters["raster_ms"] = (after.raster - before.raster) / frames * 1e3;
}

void Report(benchmark::State& state, double cpu, const UploadWatch& uploads,
            const engine::RenderStats& last) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu / frames * 1e3;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["overlay_draw_calls"] = last.overlayDrawCalls;
    state.counters["overlay_quads"] = last.overlayQuads;
    state.counters["texture_uploads"] = static_cast<double>(uploads.uploads);
    state.counters["uploads_nothing_new"] = static_cast<double>(uploads.unexplained);
}

void ReportFragments(benchmark::State& state, Gl& gl, Island& island) {
    const engine::RenderAssets& assets = island.scenes.assets();
    const engine::FragmentCounts all =
        gl.renderer.countFragments(island.frame, assets, island.scenes.globals());
    const engine::FragmentCounts covered =
        gl.renderer.countFragments(island.frame, assets, island.scenes.globals(), false);
    engine::RenderFrame ground = island.frame;
    ground.shadows.clear();
    ground.particles.clear();
    ground.overlay.clear();
    std::erase_if(ground.items, [&](const engine::DrawItem& i) { return !IsGround(i, assets); });
    const engine::FragmentCounts layers =
        gl.renderer.countFragments(ground, assets, island.scenes.globals(), false);
    // Shaded: passed the depth test. Covered: every fragment rasterised, hidden ones included.
    state.counters["shaded_opaque_px"] = all.opaque;
    state.counters["shaded_blended_px"] = all.blended;
    state.counters["covered_world_px"] = covered.opaque + covered.blended;
    state.counters["covered_overlay_px"] = covered.overlay;
    state.counters["covered_ground_px"] = layers.opaque + layers.blended;
}

void BM_BareWindowFrame(benchmark::State& state, Gl& gl) {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    // Warmed up as the island is, so that its spread counts no first frames.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.window.swap();
    }
    const DriverSeconds driver0 = DriverThreadSeconds();
    const double cpu0 = ProcessSeconds();
    FrameSpread spread;
    for (auto _ : state) {
        spread.Start();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.window.swap();
        spread.Stop();
    }
    Report(state, ProcessSeconds() - cpu0, {}, {});
    spread.Report(state);
    ReportDriver(state, driver0);
}

void BM_IslandStartViewFrame(benchmark::State& state, Gl& gl) {
    Island island(gl);
    UploadWatch uploads;
    island.stages = {};
    const DriverSeconds driver0 = DriverThreadSeconds();
    const double cpu0 = ProcessSeconds();
    FrameSpread spread;
    for (auto _ : state) {
        spread.Start();
        island.Draw(gl);
        spread.Stop();
        uploads.uploads += gl.renderer.stats().textureUploads;
    }
    Report(state, ProcessSeconds() - cpu0, uploads, gl.renderer.stats());
    spread.Report(state);
    ReportDriver(state, driver0);
    ReportStages(state, island.stages);
    ReportFragments(state, gl, island);
}

// Held for three seconds while the stick turns once round, let go for one.
void BM_IslandWalkFrame(benchmark::State& state, Gl& gl) {
    Island island(gl);
    const glm::ivec2 size = gl.window.drawableSize();
    const float cx = size.x * 0.5f;
    const float cy = size.y * 0.3f;
    const float reach = size.x * 0.2f;
    UploadWatch uploads;
    uploads.last = UiLook(island.host->scene());
    long frame = 0;
    double watching = 0.0;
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
        state.PauseTiming();
        const double watch0 = ProcessSeconds();
        uploads.After(frame, island.host->scene(), gl.renderer.stats().textureUploads);
        watching += ProcessSeconds() - watch0;
        state.ResumeTiming();
        ++frame;
    }
    Report(state, ProcessSeconds() - cpu0 - watching, uploads, gl.renderer.stats());
}

// The five frames that rank highest by `rank`, by stage, with what they and the frame before
// handed to the driver.
void ListSlowest(const std::vector<double>& times, const std::vector<Stages>& stages,
                 const std::vector<engine::RenderStats>& drawn,
                 const std::function<double(std::size_t)>& rank, const char* label) {
    std::vector<std::size_t> order(times.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return rank(a) > rank(b); });
    for (std::size_t k = 0; k < order.size() && k < 5; ++k) {
        const std::size_t i = order[k];
        const engine::RenderStats& now = drawn[i];
        const engine::RenderStats& before = drawn[i > 0 ? i - 1 : i];
        std::fprintf(stderr,
                     "[%s] frame %zu: %.2f ms (step %.2f, build %.2f, submit %.2f, swap %.2f); "
                     "drew %d calls, %d triangles, uploads %d texture %d mesh; the frame before "
                     "%d calls, %d triangles, uploads %d texture %d mesh\n",
                     label, i + 1, times[i], stages[i].step * 1e3, stages[i].build * 1e3,
                     stages[i].submit * 1e3, stages[i].swap * 1e3, now.drawCalls, now.triangles,
                     now.textureUploads, now.meshUploads, before.drawCalls, before.triangles,
                     before.textureUploads, before.meshUploads);
    }
}

// A first play from a fresh save as the guide leads it: wood, stone, then what the main
// lighthouse's next level and the main shop ask for (two deliveries), then chopping on until a
// minute of game time has passed. Each frame is timed on its own, the bot's looks excluded.
void BM_IslandPlayRun(benchmark::State& state, Gl& gl) {
    for (auto _ : state) {
        Island island(gl);
        FrameSpread spread;
        const std::vector<double>& times = spread.ms;
        std::vector<Stages> stages;
        std::vector<engine::RenderStats> drawn;  // what each frame handed to the driver
        UploadWatch uploads;
        uploads.last = UiLook(island.host->scene());
        auto frame = [&] {
            const Stages before = island.stages;
            spread.Start();
            island.Draw(gl);
            spread.Stop();
            const Stages& after = island.stages;
            stages.push_back({after.step - before.step, after.build - before.build,
                              after.submit - before.submit, after.swap - before.swap});
            drawn.push_back(gl.renderer.stats());
            uploads.After(static_cast<long>(times.size()), island.host->scene(),
                          gl.renderer.stats().textureUploads);
        };
        const glm::ivec2 size = gl.window.drawableSize();
        bench_support::PlayBot bot(*island.host, frame, size.x * 0.5f, size.y * 0.36f,
                                   size.y * 0.083f);
        bot.FollowGuidedGathering();
        int deliveries = 0;
        for (const char* building : {"Lighthouse Main", "Shop Main"})
            deliveries += bot.Deliver(building) ? 1 : 0;
        // A minute of play at the least: chopping on.
        bot.Gather("Wood", [](const nlohmann::json& s) { return s["time"].get<double>() >= 60.0; });
        const auto d = bot.Dump();
        spread.Report(state);
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["game_s"] = d["time"].get<double>();
        state.counters["deliveries"] = deliveries;
        state.counters["texture_uploads"] = static_cast<double>(uploads.uploads);
        state.counters["uploads_nothing_new"] = static_cast<double>(uploads.unexplained);
        state.counters["atlas_rows_used"] = island.scenes.overlay().atlas().rowsInUse();
        // The slowest frames, by stage, with what they and the frame before handed over (the
        // swap waits for the frame before that to be drawn); then those where the game's own work
        // (step, build, submit) took longest.
        const auto own = [&](std::size_t i) {
            return stages[i].step + stages[i].build + stages[i].submit;
        };
        ListSlowest(
            times, stages, drawn, [&](std::size_t i) { return times[i]; }, "play");
        ListSlowest(times, stages, drawn, own, "own work");
        double ownWorst = 0.0;
        for (std::size_t i = 0; i < times.size(); ++i)
            ownWorst = std::max(ownWorst, own(i) * 1e3);
        state.counters["own_worst_ms"] = ownWorst;
    }
}

// Round the lighthouses and back for ten minutes of game time: what the process holds at the
// start (after the island's first frames) and at the end. A window that holds the game still (a
// finished quest, a tool picked up) is claimed as it shows.
void BM_IslandLongWalkMemory(benchmark::State& state, Gl& gl) {
    constexpr double kGameSeconds = 10 * 60;
    constexpr long kFrameCap = 2 * 60 * 60 * 60;
    // The windows that hold the game still until claimed: a finished quest, a tool picked up.
    const std::set<std::string> claims = {"QuestClaimCanvas/ClaimWindow/Box/ClaimButton2",
                                          "ItemCanvas/ItemWindow/ClaimButton"};
    const float stops[][2] = {{0, -50}, {36, -24}, {-1, -8}, {-1, 16}, {40, 32},
                              {-1, 16}, {-16, 46}, {-40, 2}, {-1, -8}};
    for (auto _ : state) {
        Island island(gl);
        engine::Scene* scene = &island.host->scene();
        const double start = ResidentMegabytes();
        const double startTime = scene->time().time;
        const glm::ivec2 size = gl.window.drawableSize();
        const float padX = size.x * 0.5f, padY = size.y * 0.36f, reach = size.y * 0.083f;
        std::size_t stop = 0;
        double peak = start;
        bool held = false;
        long frame = 0;
        int claimed = 0;
        for (; frame < kFrameCap; ++frame) {
            scene = &island.host->scene();
            if (scene->time().time - startTime >= kGameSeconds) break;
            if (frame % 30 == 0) {
                std::string claim;
                // Held: a range over a temporary's member would outlive the temporary.
                const nlohmann::json report = island.host->UiReport();
                for (const auto& e : report["elements"])
                    if (claims.contains(e["path"].get<std::string>())) claim = e["path"];
                if (!claim.empty()) {
                    // The stick is let go first: a press held down keeps the click from landing.
                    if (held) {
                        app::InputAction up;
                        up.kind = app::InputAction::Kind::Up;
                        up.atPointer = true;
                        island.host->Queue(up);
                        island.Draw(gl);
                    }
                    app::InputAction click;
                    click.kind = app::InputAction::Kind::Click;
                    click.ui = claim;
                    island.host->Queue(click);
                    island.Draw(gl);
                    held = false;
                    ++claimed;
                    continue;
                }
            }
            app::InputAction action;
            action.x = padX;
            action.y = padY;
            if (held) {
                const Player* player = scene->FindObjectOfType<Player>();
                if (!player) {
                    island.Draw(gl);
                    continue;
                }
                const engine::Vec3 at = player->transform().position();
                float dx = stops[stop][0] - at.x, dz = stops[stop][1] - at.z;
                if (std::hypot(dx, dz) < 2.0f) {
                    stop = (stop + 1) % std::size(stops);
                    dx = stops[stop][0] - at.x, dz = stops[stop][1] - at.z;
                }
                const float length = std::max(std::hypot(dx, dz), 1e-3f);
                action.kind = app::InputAction::Kind::Move;
                // A little sideways now and then, round what stands in the way.
                const float wobble = std::sin(static_cast<float>(frame) * 0.01f) * 0.5f;
                action.x += (dx / length - wobble * dz / length) * reach;
                action.y += (dz / length + wobble * dx / length) * reach;
            }
            island.host->Queue(action);
            held = true;
            island.Draw(gl);
            if (frame % 600 == 0) peak = std::max(peak, ResidentMegabytes());
        }
        const double end = ResidentMegabytes();
        state.counters["rss_start_mb"] = start;
        state.counters["rss_end_mb"] = end;
        state.counters["rss_peak_mb"] = std::max(peak, end);
        state.counters["rss_growth_pct"] = (end - start) / start * 100.0;
        state.counters["game_s"] = island.host->scene().time().time - startTime;
        state.counters["frames"] = static_cast<double>(frame);
        state.counters["windows_claimed"] = claimed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // As the game's window has it (WindowShell): Mesa's software GL does its vertex work on a
    // thread of its own, as a GPU would; mesa_glthread=false in the environment shows it without.
    setenv("mesa_glthread", "true", 0);
    Gl gl;
    benchmark::RegisterBenchmark("BareWindowFrame",
                                 [&](benchmark::State& s) { BM_BareWindowFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kSpreadFrames);
    benchmark::RegisterBenchmark("IslandStartViewFrame",
                                 [&](benchmark::State& s) { BM_IslandStartViewFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kSpreadFrames);
    benchmark::RegisterBenchmark("IslandWalkFrame",
                                 [&](benchmark::State& s) { BM_IslandWalkFrame(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3600);
    benchmark::RegisterBenchmark("IslandPlayRun",
                                 [&](benchmark::State& s) { BM_IslandPlayRun(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("IslandLongWalkMemory",
                                 [&](benchmark::State& s) { BM_IslandLongWalkMemory(s, gl); })
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
