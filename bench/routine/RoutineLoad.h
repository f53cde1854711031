#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"

namespace bench_load {

// Hosts a routine and holds what its wait reads and what it counts.
struct Waiter : engine::Component {
    bool open = false;
    long resumes = 0;
};

namespace routines {

// The host outlives its routine, so the condition may read it by reference.
inline engine::Routine PendingSeconds(Waiter& host) {
    co_await engine::WaitSeconds{1e9f};
    ++host.resumes;
}

inline engine::Routine PendingCondition(Waiter& host) {
    co_await engine::WaitUntil{[&host] { return host.open; }};
    ++host.resumes;
}

inline engine::Routine EveryFrameSeconds(Waiter& host) {
    for (;;) {
        co_await engine::WaitSeconds{0.0f};
        ++host.resumes;
    }
}

inline engine::Routine EveryFrameCondition(Waiter& host) {
    for (;;) {
        const int asked = host.scene().time().frameCount;
        co_await engine::WaitUntil{
            [&host, &asked] { return host.scene().time().frameCount > asked; }};
        ++host.resumes;
    }
}

}  // namespace routines

// `count` objects, each with a Waiter and no routine yet.
inline std::vector<Waiter*> AddRoutineHosts(engine::Scene& scene, int count) {
    std::vector<Waiter*> hosts;
    for (int i = 0; i < count; ++i)
        hosts.push_back(&scene.CreateObject("waiter " + std::to_string(i)).AddComponent<Waiter>());
    return hosts;
}

// One routine per host, even hosts waiting on seconds, odd ones on a condition. `everyFrame`:
// the waits are met every frame; otherwise they never are.
inline void StartWaitingRoutines(engine::RoutineRunner& runner, const std::vector<Waiter*>& hosts,
                                 bool everyFrame) {
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        Waiter& host = *hosts[i];
        const bool seconds = i % 2 == 0;
        engine::Routine r = everyFrame ? (seconds ? routines::EveryFrameSeconds(host)
                                                  : routines::EveryFrameCondition(host))
                                       : (seconds ? routines::PendingSeconds(host)
                                                  : routines::PendingCondition(host));
        runner.Start(host, std::move(r));
    }
}

inline long Resumes(const std::vector<Waiter*>& hosts) {
    long total = 0;
    for (const Waiter* host : hosts)
        total += host->resumes;
    return total;
}

}  // namespace bench_load
