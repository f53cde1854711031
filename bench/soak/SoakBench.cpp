// Two hours of game time on the real island, stepped headless at 1/60 s as `lightkeep
// --headless` steps it, while a scripted player gathers, sells and delivers the whole time
// (SoakPlay). A long play must not slow down or grow: the last ten minutes are held against
// the first ten, in frame time and in memory, and the run fails when either is more than 10 %
// worse.
//
// What is compared, and why that is fair:
//   - Frame time: the mean CPU time of one Step over ten minutes of game time. The first window
//     leaves out the start-up (the first 120 frames: the level is instanced and the navmesh baked
//     in them, and one such frame costs as much as thousands of played ones); it runs from frame
//     121 to ten minutes later. The last window is the last ten minutes.
//     The two are minutes of wall time apart, and on a shared machine the CPU time of the same
//     work drifts by more than the 10 % in that time. So the first ten minutes are played a
//     second time, in a fresh game in a child process (same seed, same script, the very same
//     frames: the run fails if that play does not do what the first did), side by side with the
//     soak's last ten minutes, so that both meet the same load. The ratio holds the last ten
//     minutes against that second timing; the first timing is reported beside it, and their
//     ratio ("frame_drift") says how far the machine moved meanwhile.
//   - Memory: the resident set at the end of the first ten minutes, when everything the game
//     loads and caches at start has been loaded and the play has used every system, against the
//     resident set at the end. Memory taken at start-up is not growth; what is added after
//     minute ten is. The heap in use and the counts of what could pile up (scene objects,
//     physics colliders and contacts, routines, tweens, signal listeners, analytics events kept)
//     are taken at the same two moments, so that growth can be traced to its kind.
// The player reads the state dump every few frames; that work is its own, not the game's, and
// is outside the timed Step.
//
// The play length is LK_SOAK_MINUTES minutes (default 120, at least 21) for a quicker check;
// LK_SOAK_LOG set prints a line per round of the player and one per game minute. Build Release for
// meaningful figures.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HostChannel.h"
#include "SoakPlay.h"
#include "app/GameHost.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "support/ContentCopy.h"
#include "support/GamePlayer.h"

namespace {

using testing_support::GamePlayer;

constexpr long kMinute = 60 * 60;
constexpr long kWindow = 10 * kMinute;
constexpr long kStartUp = 120;
constexpr double kAllowed = 1.10;

// What the process holds at one moment of the play.
struct Sample {
    double rssMiB = 0;
    double heapMiB = 0;
    double objects = 0;
    double colliders = 0;
    double contacts = 0;
    double routines = 0;
    double tweens = 0;
    double listeners = 0;
    double analytics = 0;
};

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

template <class M, class F>
double ModuleCount(const engine::Scene& scene, F count) {
    const M* module = scene.GetModule<M>();
    return module ? static_cast<double>(count(*module)) : 0.0;
}

Sample Take(const app::GameHost& host) {
    const engine::Scene& scene = host.scene();
    const struct mallinfo2 heap = mallinfo2();
    Sample s;
    s.rssMiB = ResidentMiB();
    s.heapMiB = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    s.objects = static_cast<double>(scene.objectCount());
    s.colliders = ModuleCount<engine::PhysicsWorld>(
        scene, [](const engine::PhysicsWorld& m) { return m.colliderCount(); });
    s.contacts = ModuleCount<engine::PhysicsWorld>(
        scene, [](const engine::PhysicsWorld& m) { return m.contactCount(); });
    s.routines = ModuleCount<engine::RoutineRunner>(
        scene, [](const engine::RoutineRunner& m) { return m.runningCount(); });
    s.tweens = ModuleCount<engine::TweenManager>(
        scene, [](const engine::TweenManager& m) { return m.activeCount(); });
    s.listeners = ModuleCount<engine::SignalHub>(
        scene, [](const engine::SignalHub& m) { return m.listenerCount(); });
    s.analytics = ModuleCount<engine::AnalyticsModule>(
        scene, [](const engine::AnalyticsModule& m) { return m.sent().size(); });
    return s;
}

// Frame times of one window of frames (first, last], by frame number from 1.
struct Window {
    long first;
    long last;
    double seconds = 0;
    long frames = 0;

    void Add(long frame, double cpu) {
        if (frame <= first || frame > last) return;
        seconds += cpu;
        ++frames;
    }
    double MeanMicroseconds() const { return frames ? seconds / frames * 1e6 : 0.0; }
};

// The real island without its guided first play: a returning player's game, with the market
// open from the start and every building the island offers free to build in any order.
struct SoakIsland {
    std::filesystem::path dir;
    std::unique_ptr<app::GameHost> host;

    SoakIsland() {
        dir =
            std::filesystem::temp_directory_path() / ("lk-soak-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::HostSettings settings;
        settings.saveDir = dir / "save";
        settings.contentDir = testing_support::ContentWithout(dir, {"Systems/Tutorial"});
        host = std::make_unique<app::GameHost>(settings);
    }
    ~SoakIsland() {
        host.reset();
        std::filesystem::remove_all(dir);
    }
};

// A line per round, to see where a play gets stuck.
void Log(const nlohmann::json& d, const SoakTally& t) {
    std::fprintf(stderr,
                 "%7.1f s at %5.1f %5.1f  wood %d stone %d coins %d  levels %ld repairs %ld "
                 "deaths %ld\n",
                 d["time"].get<double>(), GamePlayer::X(d), GamePlayer::Z(d),
                 GamePlayer::Held(d, "Wood"), GamePlayer::Held(d, "Stone"), GamePlayer::Money(d),
                 t.levels, t.repairs, t.deaths);
}

// A line per minute of game time: the mean frame and what the scene holds.
void LogMinute(long minute, double seconds, const Sample& s) {
    std::fprintf(stderr,
                 "minute %3ld: %6.1f us a frame, %.1f MiB resident, %.2f MiB heap, %.0f objects, "
                 "%.0f colliders, %.0f contacts, %.0f routines, %.0f tweens, %.0f listeners, %.0f "
                 "analytics\n",
                 minute, seconds / kMinute * 1e6, s.rssMiB, s.heapMiB, s.objects, s.colliders,
                 s.contacts, s.routines, s.tweens, s.listeners, s.analytics);
}

// What the player went through besides the tally.
struct PlayNotes {
    int complaints = 0;
    std::string firstComplaint;
    int claimed = 0;
    int tools = 0;
};

// Plays a fresh island from its start until its frame `last`.
PlayNotes Play(app::GameHost& host, long last, const HostChannel::FrameMeter& meter,
               SoakTally& tally) {
    PlayNotes notes;
    HostChannel channel(host, last, meter, [&](const nlohmann::json& dump) { tally.Watch(dump); });
    GamePlayer player([&channel](const nlohmann::json& command) { return channel.Send(command); },
                      [&](const std::string& what) {
                          if (notes.complaints++ == 0) notes.firstComplaint = what;
                      });
    player.route = [&channel](GamePlayer::Point from, GamePlayer::Point to) {
        return channel.Route(from, to);
    };
    SoakPlay play(player, tally);
    const bool log = std::getenv("LK_SOAK_LOG") != nullptr;
    try {
        player.Step(kStartUp);  // the island loads and its navmesh is baked
        for (;;) {
            play.Round();
            if (log) Log(channel.Send({{"cmd", "dump"}}), tally);
        }
    } catch (const HostChannel::Over&) {
    }
    notes.claimed = player.claimed();
    notes.tools = player.toolsTaken();
    return notes;
}

void Report(benchmark::State& state, const std::string& name, double first, double last) {
    state.counters[name + "_first"] = first;
    state.counters[name + "_last"] = last;
}

void ReportActivity(benchmark::State& state, const std::string& when, const SoakTally& t) {
    state.counters["wood" + when] = static_cast<double>(t.wood);
    state.counters["stone" + when] = static_cast<double>(t.stone);
    state.counters["sold" + when] = static_cast<double>(t.sold);
    state.counters["given" + when] = static_cast<double>(t.given);
    state.counters["visits" + when] = static_cast<double>(t.visits);
}

std::string Figures(double first, double last, const char* unit) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %s -> %.1f %s (x%.3f)", first, unit, last, unit,
                  first > 0 ? last / first : 0.0);
    return text;
}

// The first ten minutes of a fresh island played in a child process, started when the soak
// nears its last ten minutes so that the two are timed side by side, sharing whatever else the
// machine is doing: the same work measured minutes apart differs by more than the 10 % allowed.
// Forked before the soak's game starts its threads.
class SidePlay {
  public:
    struct Result {
        double frameMicroseconds = 0;
        SoakTally tally;
        bool ok = false;
    };

    SidePlay() {
        int go[2], result[2];
        if (pipe(go) != 0 || pipe(result) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(go[1]);
            close(result[0]);
            Run(go[0], result[1]);
            _exit(0);
        }
        close(go[0]);
        close(result[1]);
        go_ = go[1];
        result_ = result[0];
    }
    ~SidePlay() {
        if (go_ >= 0) close(go_);
        if (result_ >= 0) close(result_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    SidePlay(const SidePlay&) = delete;
    SidePlay& operator=(const SidePlay&) = delete;

    // Both plays then run on the processor the soak is on, taking turns: the same clock, the
    // same caches and the same neighbours on the core for both, which two processors side by
    // side do not give.
    void Start() {
        if (go_ < 0) return;
        const int cpu = sched_getcpu();
        if (cpu >= 0) PinTo(cpu);
        const char go = static_cast<char>(cpu >= 0 ? cpu : -1);
        if (write(go_, &go, 1) != 1) child_ = -1;
        close(go_);
        go_ = -1;
    }
    // Waits for the child's figures.
    Result Finish() {
        Result r;
        if (result_ < 0) return r;
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(result_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        SoakTally& t = r.tally;
        r.ok = std::sscanf(text.c_str(), "%lf %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld",
                           &r.frameMicroseconds, &t.wood, &t.stone, &t.sold, &t.coins, &t.given,
                           &t.givenCoins, &t.visits, &t.levels, &t.repairs, &t.upgrades,
                           &t.deaths) == 12;
        return r;
    }

  private:
    static void PinTo(int cpu) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }

    static void Run(int go, int result) {
        char cpu = 0;
        if (read(go, &cpu, 1) != 1) return;  // the soak ended without asking
        if (cpu >= 0) PinTo(cpu);
        Window window{kStartUp, kStartUp + kWindow};
        SoakTally playing, atTen;
        {
            SoakIsland island;
            Play(
                *island.host, kWindow,
                [&](long frame, double cpu) {
                    window.Add(frame, cpu);
                    if (frame == kWindow) atTen = playing;
                },
                playing);
        }
        const SoakTally& t = atTen;
        char text[256];
        const int n =
            std::snprintf(text, sizeof text, "%.6f %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld",
                          window.MeanMicroseconds(), t.wood, t.stone, t.sold, t.coins, t.given,
                          t.givenCoins, t.visits, t.levels, t.repairs, t.upgrades, t.deaths);
        if (n > 0 && write(result, text, static_cast<std::size_t>(n)) != n) return;
    }

    pid_t child_ = -1;
    int go_ = -1;
    int result_ = -1;
};

void BM_Soak(benchmark::State& state) {
    const long total = state.range(0) * kMinute;
    Window early{kStartUp, kStartUp + kWindow};
    Window late{total - kWindow, total};
    Sample afterFirst, atEnd;
    SoakTally tally, firstTen, beforeLast;
    SidePlay::Result again;
    PlayNotes notes;
    double gameMinutes = 0;

    const bool log = std::getenv("LK_SOAK_LOG") != nullptr;
    for (auto _ : state) {
        SidePlay side;
        {
            SoakIsland island;
            const app::GameHost& host = *island.host;
            double minute = 0;
            const auto meter = [&](long frame, double cpu) {
                early.Add(frame, cpu);
                late.Add(frame, cpu);
                if (frame == kWindow) afterFirst = Take(host), firstTen = tally;
                // The side play loads its island and steps its start-up meanwhile.
                if (frame == total - kWindow - kMinute) side.Start();
                if (frame == total - kWindow) beforeLast = tally;
                if (frame == total) atEnd = Take(host);
                minute += cpu;
                if (frame % kMinute == 0 && log) LogMinute(frame / kMinute, minute, Take(host));
                if (frame % kMinute == 0) minute = 0;
            };
            notes = Play(*island.host, total, meter, tally);
            gameMinutes = host.scene().time().time / 60.0;
        }
        again = side.Finish();
    }

    const double frameRatio =
        again.frameMicroseconds > 0 ? late.MeanMicroseconds() / again.frameMicroseconds : 0.0;
    const double memoryRatio = afterFirst.rssMiB > 0 ? atEnd.rssMiB / afterFirst.rssMiB : 0.0;
    state.counters["frame_us_first"] = again.frameMicroseconds;
    state.counters["frame_us_first_at_start"] = early.MeanMicroseconds();
    state.counters["frame_us_last"] = late.MeanMicroseconds();
    state.counters["frame_ratio"] = frameRatio;
    state.counters["frame_drift"] =
        early.MeanMicroseconds() > 0 ? again.frameMicroseconds / early.MeanMicroseconds() : 0.0;
    Report(state, "rss_MiB", afterFirst.rssMiB, atEnd.rssMiB);
    state.counters["rss_ratio"] = memoryRatio;
    Report(state, "heap_MiB", afterFirst.heapMiB, atEnd.heapMiB);
    Report(state, "objects", afterFirst.objects, atEnd.objects);
    Report(state, "colliders", afterFirst.colliders, atEnd.colliders);
    Report(state, "contacts", afterFirst.contacts, atEnd.contacts);
    Report(state, "routines", afterFirst.routines, atEnd.routines);
    Report(state, "tweens", afterFirst.tweens, atEnd.tweens);
    Report(state, "listeners", afterFirst.listeners, atEnd.listeners);
    Report(state, "analytics", afterFirst.analytics, atEnd.analytics);
    ReportActivity(state, "", tally);
    ReportActivity(state, "_first", firstTen);
    ReportActivity(state, "_last", tally.Since(beforeLast));
    state.counters["coins"] = static_cast<double>(tally.coins);
    state.counters["coins_given"] = static_cast<double>(tally.givenCoins);
    state.counters["levels"] = static_cast<double>(tally.levels);
    state.counters["repairs"] = static_cast<double>(tally.repairs);
    state.counters["upgrades"] = static_cast<double>(tally.upgrades);
    state.counters["deaths"] = static_cast<double>(tally.deaths);
    state.counters["quests"] = notes.claimed;
    state.counters["tools"] = notes.tools;
    state.counters["complaints"] = notes.complaints;
    state.counters["game_minutes"] = gameMinutes;

    const std::string frames = Figures(again.frameMicroseconds, late.MeanMicroseconds(), "us");
    const std::string memory = Figures(afterFirst.rssMiB, atEnd.rssMiB, "MiB");
    std::string error;
    if (!firstTen.Worked() || !tally.Since(beforeLast).Worked())
        error = "the player did no work in the first or the last ten minutes (first complaint: " +
                notes.firstComplaint + ")";
    else if (!again.ok)
        error = "the first ten minutes played beside the last ten gave no figures";
    else if (!again.tally.SamePlay(firstTen))
        error = "the first ten minutes played again did not play as the first time";
    else if (frameRatio > kAllowed)
        error = "the last ten minutes' frames take more than 10 % longer: " + frames;
    else if (memoryRatio > kAllowed)
        error = "the resident set grew by more than 10 % after minute ten: " + memory;
    if (!error.empty()) state.SkipWithError(error.c_str());
    // A failed run shows no counters: the main figures go to the error stream either way.
    std::fprintf(stderr,
                 "soak: frame time %s (first ten at the start %.1f us), resident set %s; %.0f game "
                 "minutes: %ld wood and %ld "
                 "stone gathered, %ld pieces and %ld coins given to buildings (%ld visits, %ld "
                 "levels, %ld repairs), %ld pieces sold for %ld coins, %ld upgrades, %ld falls\n",
                 frames.c_str(), early.MeanMicroseconds(), memory.c_str(), gameMinutes, tally.wood,
                 tally.stone, tally.given, tally.givenCoins, tally.visits, tally.levels,
                 tally.repairs, tally.sold, tally.coins, tally.upgrades, tally.deaths);
}

long SoakMinutes() {
    const char* text = std::getenv("LK_SOAK_MINUTES");
    const long minutes = text ? std::strtol(text, nullptr, 10) : 120;
    return minutes > 2 * kWindow / kMinute ? minutes : 120;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_Soak", BM_Soak)
        ->Arg(SoakMinutes())
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
