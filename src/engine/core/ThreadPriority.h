#pragma once

namespace engine {

// Where threads have nice values: well below the frame's threads, yet not the lowest, so that a
// bake the next frame waits for still gets the cores once the frame is done.
inline constexpr int kBackgroundNice = 10;

// For a thread doing background work (a navmesh bake): the scheduler then gives the cores to
// the frame first, which matters on a phone's few cores. Threads this one starts inherit it.
// Where the platform has no per-thread priority, it does nothing.
void LowerThisThreadPriority();

}  // namespace engine
