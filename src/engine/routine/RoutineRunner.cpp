#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Summed frame times miss a round number by rounding noise (a hundred 0.01 s frames sum to a
// hair under 1 s); this much earlier still counts as reached.
constexpr double kTolerancePerSecond = 1e-6;
}  // namespace

struct RoutineRunner::Entry {
    Routine routine;
    detail::RoutineWait wait;
    Ref<Component> host;
    double due = 0.0;    // game time a seconds wait is reached at
    int firstFrame = 0;  // earliest frame the wait may resume in
    std::uint32_t slot = 0;
    std::uint64_t sequence = 0;  // start order
    bool running = false;        // its code is on the stack: its frame must not go yet
    bool ended = false;
};

namespace {
// A component of a destroyed object is not marked itself, yet it is going with the object.
bool Holds(const Component& host) {
    return host.isActiveAndEnabled() && !host.gameObject().destroyRequested();
}
}  // namespace

bool RoutineRunner::HostHolds(const Entry& entry) {
    const Component* host = entry.host.get();
    return host && Holds(*host);
}

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
    // Destructors inside the frames may still call Start or Stop; both find nothing now.
    tearingDown_ = true;
    order_.clear();
    endOfFrame_.clear();
    freeSlots_.clear();
    auto slots = std::move(slots_);
    slots_.clear();
    slots.clear();
}

RoutineHandle RoutineRunner::Start(Component& host, Routine routine) {
    if (!routine || tearingDown_) return {};
    Scene& scene = host.scene();
    if (!Holds(host)) {
        scene.log().Error("routine not started: '" + host.gameObject().name() +
                          "' is not active and enabled");
        return {};
    }
    Entry& entry = Allocate();
    entry.routine = std::move(routine);
    entry.host = Ref<Component>(host);
    entry.sequence = nextSequence_++;
    entry.routine.handle_.promise().wait = &entry.wait;
    entry.wait.resumePoint = entry.routine.handle_;
    order_.push_back(&entry);
    const RoutineHandle handle{entry.slot, slots_[entry.slot].generation};
    Resume(scene, entry);
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* entry = Find(handle)) End(*entry);
}

void RoutineRunner::StopAll(Component& host) {
    // Frames destroyed here may start routines; those join behind and are kept.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *order_[i];
        if (!entry.ended && entry.host.get() == &host) End(entry);
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

std::size_t RoutineRunner::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [](const Entry* e) { return !e->ended; }));
}

void RoutineRunner::BeginFrame(Scene& scene) {
    clock_ += scene.time().deltaTime;
}

void RoutineRunner::AfterUpdate(Scene& scene, float) {
    // Routines started during the pass join behind the count and wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *order_[i];
        if (entry.ended) continue;
        if (!HostHolds(entry)) {
            End(entry);
            continue;
        }
        if (Due(scene, entry)) Resume(scene, entry);
    }
    Compact();
}

void RoutineRunner::EndOfFrame(Scene& scene) {
    // Only the routines that asked; those asking again from here are next frame's.
    std::vector<RoutineHandle> taken = std::move(endOfFrameTaken_);
    taken.swap(endOfFrame_);
    std::vector<Entry*> waiting = std::move(endOfFrameDue_);
    for (const RoutineHandle handle : taken)
        if (Entry* entry = Find(handle)) waiting.push_back(entry);
    taken.clear();
    endOfFrameTaken_ = std::move(taken);
    std::sort(waiting.begin(), waiting.end(),
              [](const Entry* a, const Entry* b) { return a->sequence < b->sequence; });
    for (Entry* entry : waiting) {
        if (entry->ended) continue;
        if (!HostHolds(*entry)) {
            End(*entry);
            continue;
        }
        Resume(scene, *entry);
    }
    waiting.clear();
    endOfFrameDue_ = std::move(waiting);
    Compact();
}

RoutineRunner::Entry& RoutineRunner::Allocate() {
    std::uint32_t index;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[index].entry = std::make_unique<Entry>();
    slots_[index].entry->slot = index;
    return *slots_[index].entry;
}

RoutineRunner::Entry* RoutineRunner::Find(RoutineHandle handle) const {
    if (!handle || handle.slot >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.slot];
    return slot.generation == handle.generation ? slot.entry.get() : nullptr;
}

bool RoutineRunner::Due(Scene& scene, Entry& entry) {
    if (scene.time().frameCount < entry.firstFrame) return false;
    switch (entry.wait.kind) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::Seconds:
            return clock_ >= entry.due;
        case detail::WaitKind::Until:
            break;
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::None:
            return false;
    }
    // The condition may read the routine's locals: its frame stays while it runs.
    bool ready = false;
    entry.running = true;
    try {
        ready = entry.wait.condition();
    } catch (...) {
        entry.running = false;
        Fail(scene, entry, std::current_exception());
        End(entry);
        return false;
    }
    entry.running = false;
    if (entry.ended) {
        End(entry);
        return false;
    }
    return ready;
}

void RoutineRunner::Resume(Scene& scene, Entry& entry) {
    entry.wait.kind = detail::WaitKind::None;
    entry.wait.condition = nullptr;
    entry.running = true;
    entry.wait.resumePoint.resume();
    entry.running = false;
    const Routine::promise_type& promise = entry.routine.handle_.promise();
    const bool finished = entry.routine.handle_.done();
    if (finished && promise.error) Fail(scene, entry, promise.error);
    if (finished || entry.ended) {
        End(entry);
        return;
    }
    Schedule(scene, entry);
}

void RoutineRunner::Schedule(Scene& scene, Entry& entry) {
    const int frame = scene.time().frameCount;
    switch (entry.wait.kind) {
        case detail::WaitKind::Seconds: {
            const double seconds = std::max(0.0, static_cast<double>(entry.wait.seconds));
            entry.due = clock_ + seconds - kTolerancePerSecond * (1.0 + seconds);
            entry.firstFrame = frame + 1;
            break;
        }
        case detail::WaitKind::EndOfFrame:
            endOfFrame_.push_back({entry.slot, slots_[entry.slot].generation});
            break;
        default:
            entry.firstFrame = frame + 1;
            break;
    }
}

void RoutineRunner::End(Entry& entry) {
    if (!entry.ended) {
        entry.ended = true;
        std::uint32_t& generation = slots_[entry.slot].generation;
        if (++generation == 0) generation = 1;
        ++endedSinceCompact_;
    }
    // A running frame goes when its code hands back to us (Resume and Due call End again).
    if (!entry.running) entry.routine = Routine();
}

void RoutineRunner::Fail(Scene& scene, Entry& entry, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const Component* host = entry.host.get();
    const std::string where = host ? "'" + host->gameObject().name() + "'" : "a removed object";
    scene.log().Error("routine on " + where + " ended by an exception: " + what);
}

void RoutineRunner::Compact() {
    if (endedSinceCompact_ == 0) return;
    endedSinceCompact_ = 0;
    std::size_t kept = 0;
    for (Entry* entry : order_) {
        if (entry->ended) {
            freeSlots_.push_back(entry->slot);
            slots_[entry->slot].entry.reset();
        } else {
            order_[kept++] = entry;
        }
    }
    order_.resize(kept);
}

RoutineRunner& Routines(const Component& component) {
    return component.scene().Module<RoutineRunner>();
}

RoutineHandle StartRoutine(Component& host, Routine routine) {
    return Routines(host).Start(host, std::move(routine));
}

}  // namespace engine
