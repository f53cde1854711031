// Start-up cost of the island, in one run and with the offscreen video driver:
//   - launch of the real game (the windowed game, one frame) until it reports its first drawn
//     frame, the frame in which the level is instanced and drawn, next to
//   - launch of a bare SDL2 + OpenGL ES window that clears once (this program, re-started with
//     --bare-window), the floor any SDL game pays;
//   - the peak resident memory of a headless run of the island (10 s of play) against its
//     64 MB budget: the program fails when the budget is exceeded;
//   - the same for a windowed run, for information: most of it is the GL driver's, and it shows
//     whether frames pile up in the driver (it would grow with the number of frames);
//   - the time of the windowed game's second frame (the first after the level's navmesh bake
//     started) next to its sixtieth, as the game logs them.
// Each launch is a fresh process, timed from fork to the child's "drawn" answer; the medians of
// several launches are printed.
//
// Usage: bench_startup [--game PATH] [--runs N]. Build Release for meaningful figures.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kMemoryBudgetMb = 64.0;
constexpr int kHeadlessFrames = 600;
constexpr const char* kBareDrawn = "{\"ok\":true}";
constexpr const char* kGameDrawn = "first frame drawn";

using Clock = std::chrono::steady_clock;

// The bare window: the least an SDL2 + GLES program does before its first frame.
int BareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          540, 960, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    std::puts(kBareDrawn);
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct Child {
    pid_t pid = -1;
    FILE* in = nullptr;   // its standard input
    FILE* out = nullptr;  // its standard output
};

Child Spawn(const std::vector<std::string>& args) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        // Both streams: the game reports its first frame in its log.
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(fromChild[1], STDERR_FILENO);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    child.in = fdopen(toChild[1], "w");
    child.out = fdopen(fromChild[0], "r");
    return child;
}

bool ReadLine(FILE* from, std::string& line) {
    line.clear();
    for (int c = std::fgetc(from); c != EOF; c = std::fgetc(from)) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

int Finish(Child& child, rusage* usage = nullptr) {
    if (child.in) std::fclose(child.in);
    if (child.out) std::fclose(child.out);
    int status = 0;
    rusage ignored{};
    wait4(child.pid, &status, 0, usage ? usage : &ignored);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds from fork to the first output line that holds `marker`.
double TimeToFirstFrame(const std::vector<std::string>& args, const char* marker) {
    const auto start = Clock::now();
    Child child = Spawn(args);
    std::string line;
    bool drawn = false;
    while (ReadLine(child.out, line))
        if (line.find(marker) != std::string::npos) {
            drawn = true;
            break;
        }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    while (ReadLine(child.out, line)) {
    }
    // The exit code is not looked at: a sanitizer build reports the GL driver's own leaks.
    const int code = Finish(child);
    if (!drawn) {
        std::fprintf(stderr, "%s did not draw a frame (exit %d)\n", args[0].c_str(), code);
        std::exit(1);
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string FreshSaveDir(const char* tag) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lk-startup-" + std::string(tag) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Of a run of the island for kHeadlessFrames frames, with `mode` among its arguments.
double PeakMemoryMb(const std::string& game, const std::vector<std::string>& mode) {
    const std::string saves = FreshSaveDir("memory");
    std::vector<std::string> args = {game, "--frames", std::to_string(kHeadlessFrames),
                                     "--save-dir", saves};
    args.insert(args.end(), mode.begin(), mode.end());
    Child child = Spawn(args);
    std::string line;
    while (ReadLine(child.out, line)) {
    }
    rusage usage{};
    const int code = Finish(child, &usage);
    std::filesystem::remove_all(saves);
    if (code != 0) {
        std::fprintf(stderr, "the run of %d frames failed (exit %d)\n", kHeadlessFrames, code);
        std::exit(1);
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// Milliseconds the game logged for frames 2 and 60 of a windowed run.
std::pair<double, double> SecondAndSixtiethFrame(const std::string& game) {
    const std::string saves = FreshSaveDir("frames");
    Child child = Spawn({game, "--frames", "61", "--save-dir", saves});
    std::string line;
    double second = -1.0;
    double sixtieth = -1.0;
    while (ReadLine(child.out, line)) {
        const auto at = line.find("frame ");
        if (at == std::string::npos || line.find(" took ") == std::string::npos) continue;
        long frame = 0;
        double ms = 0.0;
        if (std::sscanf(line.c_str() + at, "frame %ld took %lf ms", &frame, &ms) != 2) continue;
        if (frame == 2) second = ms;
        if (frame == 60) sixtieth = ms;
    }
    Finish(child);
    std::filesystem::remove_all(saves);
    if (second < 0.0 || sixtieth < 0.0) {
        std::fprintf(stderr, "the windowed run did not report frames 2 and 60\n");
        std::exit(1);
    }
    return {second, sixtieth};
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = LK_GAME_BINARY;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare-window") == 0) return BareWindow();
        if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) game = argv[++i];
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::filesystem::exists(game)) {
        std::fprintf(stderr, "no game binary at %s (build the lightkeep target)\n", game.c_str());
        return 1;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> bare;
    std::vector<double> island;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(TimeToFirstFrame({self, "--bare-window"}, kBareDrawn));
        const std::string saves = FreshSaveDir("launch");
        island.push_back(
            TimeToFirstFrame({game, "--frames", "1", "--save-dir", saves}, kGameDrawn));
        std::filesystem::remove_all(saves);
    }
    std::vector<double> seconds;
    std::vector<double> sixtieths;
    for (int i = 0; i < runs; ++i) {
        const auto [second, sixtieth] = SecondAndSixtiethFrame(game);
        seconds.push_back(second);
        sixtieths.push_back(sixtieth);
    }
    const double peak = PeakMemoryMb(game, {"--headless"});
    const double windowedPeak = PeakMemoryMb(game, {});
    std::printf("launch to first frame, median of %d (offscreen):\n", runs);
    std::printf("  bare SDL2 + GLES window  %8.1f ms\n", Median(bare) * 1000.0);
    std::printf("  the island               %8.1f ms  (%.1fx the bare window)\n",
                Median(island) * 1000.0, Median(island) / Median(bare));
    std::printf("windowed frames, median of %d: frame 2 %.2f ms, frame 60 %.2f ms (%.1fx)\n", runs,
                Median(seconds), Median(sixtieths), Median(seconds) / Median(sixtieths));
    std::printf("headless run of %d frames: peak resident memory %.1f MB (budget %.0f MB)\n",
                kHeadlessFrames, peak, kMemoryBudgetMb);
    std::printf("windowed run of %d frames (offscreen): peak resident memory %.1f MB\n",
                kHeadlessFrames, windowedPeak);
    if (peak > kMemoryBudgetMb) {
        std::printf("over the memory budget\n");
        return 1;
    }
    return 0;
}
