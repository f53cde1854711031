#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/routine/Routine.h"

namespace engine {

class Scene;

// Names one started routine. Stays valid to hold after the routine ended: it then reads as
// not running, and never names a routine started later.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: names nothing

    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the scene's routines. Waits for seconds, conditions and the next frame resume after
// Update (AfterUpdate), end-of-frame waits after LateUpdate (EndOfFrame), each pass in the
// order the routines were started. A routine ends with its host: every frame after Update the
// host of every routine is checked, and again before an end-of-frame resume; a routine whose
// host is destroyed, disabled or inactive is ended there and then (its frame destroyed, never
// resumed again, even if the host comes back).
//
// Game time is the sum of the frames' scaled delta times, kept in double precision, and a
// wait compares against it with a tolerance far below a frame, so that a hundred frames of
// 0.01 s reach a one-second wait on the hundredth frame.
//
// Reach it from a component with Routines(*this), or start on it with StartRoutine(*this, r).
class RoutineRunner final : public SceneModule {
  public:
    RoutineRunner();
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs `routine` at once up to its first wait. A host that is not active and enabled is an
    // error: it is logged and the routine is dropped unrun (the handle names nothing). A
    // routine that ends before its first wait returns a handle that is not running.
    RoutineHandle Start(Component& host, Routine routine);

    // Safe from anywhere, a routine itself included: a routine that stops itself runs on to
    // its next wait and ends there. Stopping an ended or empty handle does nothing.
    void Stop(RoutineHandle handle);
    void StopAll(Component& host);
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    std::size_t runningCount() const;

    void BeginFrame(Scene& scene) override;
    void AfterUpdate(Scene& scene, float deltaTime) override;
    void EndOfFrame(Scene& scene) override;

  private:
    struct Entry;
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<Entry> entry;
    };

    static bool HostHolds(const Entry& entry);
    Entry& Allocate();
    Entry* Find(RoutineHandle handle) const;
    bool Due(Scene& scene, Entry& entry);
    void Resume(Scene& scene, Entry& entry);
    void Schedule(Scene& scene, Entry& entry);
    void End(Entry& entry);
    void Fail(Scene& scene, Entry& entry, const std::exception_ptr& error);
    void Compact();

    // Slots keep their entry where it is while the vector grows under a running routine.
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry*> order_;              // start order; ended entries leave after a pass
    std::vector<RoutineHandle> endOfFrame_;  // waiting for the end of the frame, as they asked
    // The lists an end of frame works through, kept so that a frame allocates nothing.
    std::vector<RoutineHandle> endOfFrameTaken_;
    std::vector<Entry*> endOfFrameDue_;
    std::size_t endedSinceCompact_ = 0;
    std::uint64_t nextSequence_ = 0;
    double clock_ = 0.0;
    bool tearingDown_ = false;
};

// The runner of the component's scene (which must have one).
RoutineRunner& Routines(const Component& component);
// Starts a routine hosted by `host`: StartRoutine(*this, Blink(light)).
RoutineHandle StartRoutine(Component& host, Routine routine);

}  // namespace engine
