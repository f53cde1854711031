// Steps the real island under callgrind with only the frames after start-up counted:
//   valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no
//       build/release/bench/island_profile play 600 [factor]
// then `callgrind_annotate --inclusive=yes callgrind.out.<pid>`. Outside valgrind it just runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "island/IslandRun.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "idle";
    const long frames = argc > 2 ? std::atol(argv[2]) : 600;
    const int factor = argc > 3 ? std::atoi(argv[3]) : 1;
    // atol and atoi give 0 for text that is not a number, so a mistyped count or factor ends here
    // too.
    if ((mode != "idle" && mode != "play") || frames <= 0 || factor < 1) {
        std::fprintf(stderr, "usage: island_profile idle|play [frames] [spot factor]\n");
        return 2;
    }
    const auto dir = island_run::TempDir("profile");
    std::filesystem::path content = LK_DEFAULT_CONTENT_DIR;
    int spots = 0;
    // With factor 1 the stock content is used directly and spots stays 0, so the report then ends
    // in "x1 (0)".
    if (factor > 1) content = island_run::ContentWithMoreSpots(dir, factor, spots);
    {
        // The constructor runs the warm-up frames before counting is switched on. The enclosing
        // scope ends the island before the content folder is deleted below.
        island_run::Island island(content, "profile");
        CALLGRIND_START_INSTRUMENTATION;
        // This flips the collection state and does not set it, so it relies on
        // --collect-atstart=no: without that option it would switch collection off for the very
        // frames to be measured.
        CALLGRIND_TOGGLE_COLLECT;
        const auto start = std::chrono::steady_clock::now();
        for (long frame = 0; frame < frames; ++frame) {
            if (mode == "play")
                island_run::PlayFrame(*island.host, frame);
            else
                island.host->Step(island_run::kFrame);
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
        std::printf("%ld %s frames, %.1f us a frame, %zu objects, trees and rocks x%d (%d)\n",
                    frames, mode.c_str(), took.count() / static_cast<double>(frames),
                    island.host->scene().objectCount(), factor, spots);
    }
    // With factor 1 the folder was not created by this run; remove_all accepts a missing path.
    std::filesystem::remove_all(dir);
    return 0;
}
