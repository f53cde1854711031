/*
 * Checks that WhileAlive turns a component's method, or a callable that takes the component, into
 * an event handler that runs while the component lives and does nothing once it has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"

using namespace engine;

namespace {

class Counter : public Component {
  public:
    void Add(int amount, const std::string& why) {
        total += amount;
        reasons.push_back(why);
    }
    int total = 0;
    std::vector<std::string> reasons;
};

}  // namespace

TEST(WhileAlive, CallsTheOwnerUntilItIsDestroyedThenNothing) {
    Scene scene;
    GameObject& object = scene.CreateObject("counter");
    Counter& counter = object.AddComponent<Counter>();
    Event<int, std::string> event;
    event.Add(WhileAlive(&counter, &Counter::Add));
    event.Add(WhileAlive(
        &counter, [](Counter& c, int amount, const std::string&) { c.total += 10 * amount; }));

    event.Raise(2, "strike");
    // The method adds 2 and the callable adds 10 * 2, so 22 shows that each ran exactly once.
    EXPECT_EQ(counter.total, 22) << "the method and the callable both see the arguments";
    EXPECT_EQ(counter.reasons, std::vector<std::string>{"strike"});

    scene.Destroy(object);
    // Destroy only marks the object; the step ends the frame and removes it, so the next raise
    // meets an owner that is truly gone.
    scene.Step(0.016f);
    event.Raise(3, "after");  // would touch freed memory if the listener kept a raw pointer
    EXPECT_EQ(scene.objectCount(), 0u);
}
