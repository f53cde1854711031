#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"

namespace routine_test {

using namespace engine;

class Host : public Component {};

// Journals Update and LateUpdate with the frame number and runs a hook in each.
class Journaling : public Component {
  public:
    explicit Journaling(std::vector<std::string>& journal) : journal_(journal) {}
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

  protected:
    void Update() override {
        journal_.push_back("Update " + std::to_string(scene().time().frameCount));
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        journal_.push_back("LateUpdate " + std::to_string(scene().time().frameCount));
        if (onLateUpdate) onLateUpdate();
    }

  private:
    std::vector<std::string>& journal_;
};

// Counts the routine frames alive: one lives inside each routine under test.
struct Alive {
    explicit Alive(int& count) : count(count) { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    int& count;
};

// Counts every frame it is resumed in, forever.
inline Routine Tick(int& ticks, int& live) {
    Alive alive(live);
    for (;;) {
        co_await NextFrame{};
        ++ticks;
    }
}

struct RoutineWorld {
    Scene scene;
    RoutineRunner& runner = scene.AddModule<RoutineRunner>();
    LogCapture log{scene.log()};
    GameObject& object = scene.CreateObject("host");
    Host& host = object.AddComponent<Host>();
    int live = 0;

    void Steps(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            scene.Step(dt);
    }
    int frame() const { return scene.time().frameCount; }
    std::string Frame(const char* what) const { return what + (" " + std::to_string(frame())); }
};

}  // namespace routine_test
