/*
 * Drives a Scene frame by frame and checks when its components are called, when destroyed objects
 * really go, what queries return, and how time and modules behave. Most tests attach Probes that
 * write each callback into a shared Journal, then compare its lines with the expected sequence, so
 * order and absence are both checked. Adding or activating a component can write lines at once;
 * the rest come from Step or from teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Journal {
    std::vector<std::string> lines;
};

// Writes its tag and the callback's name for each lifecycle call it receives, such as "a.Start".
// The order passed in decides its place within a pass: lower values come first, and probes with
// equal values follow the hierarchy.
class Probe : public Component {
  public:
    Probe(Journal& j, std::string tag, int order = 0)
        : j_(j), tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }

  protected:
    void Awake() override { j_.lines.push_back(tag_ + ".Awake"); }
    void OnEnable() override { j_.lines.push_back(tag_ + ".OnEnable"); }
    void OnDisable() override { j_.lines.push_back(tag_ + ".OnDisable"); }
    void Start() override { j_.lines.push_back(tag_ + ".Start"); }
    void Update() override { j_.lines.push_back(tag_ + ".Update"); }
    void LateUpdate() override { j_.lines.push_back(tag_ + ".LateUpdate"); }
    void OnDestroy() override { j_.lines.push_back(tag_ + ".OnDestroy"); }

  private:
    Journal& j_;
    std::string tag_;
    int order_;
};

}  // namespace

TEST(Scene, DestroyedObjectRefEmptiesAtEndOfFrameWithItsSubtree) {
    Journal j;
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    // The probe sits on the child while only the parent is destroyed below, so this reference
    // shows whether the subtree goes too.
    Ref<Probe> probe = &child.AddComponent<Probe>(j, "c");
    Ref<GameObject> parentRef = &parent;

    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "removal waits for the end of the frame";
    EXPECT_EQ(scene.FindByPath("parent"), nullptr) << "a marked object is no longer found";
    scene.Step(0.016f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(j.lines.back(), "c.OnDestroy");
}

TEST(Scene, LifecycleOrderFollowsExecutionOrderThenHierarchy) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    a.AddComponent<Probe>(j, "a");
    // Although b is created after a, its order of -10 puts it ahead of a's default 0 in every
    // pass.
    b.AddComponent<Probe>(j, "b", -10);
    // Awake and OnEnable were written as the probes were added; dropping them leaves only what the
    // frame itself produces.
    j.lines.clear();
    scene.Step(0.016f);
    // Each pass covers all components before the next pass begins: both Starts, then both Updates,
    // then both LateUpdates.
    std::vector<std::string> expected = {"b.Start",  "a.Start",      "b.Update",
                                         "a.Update", "b.LateUpdate", "a.LateUpdate"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Scene, InactiveObjectsWakeOnActivationAndDisableOnDeactivation) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    // Switched off before the child exists, so the probe is added under an inactive ancestor and
    // must stay silent, without even an Awake.
    root.SetActive(false);
    GameObject& child = scene.CreateObject("child", &root);
    child.AddComponent<Probe>(j, "p");
    EXPECT_TRUE(j.lines.empty());
    root.SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    root.SetActive(false);
    EXPECT_EQ(j.lines.back(), "p.OnDisable");
    scene.Step(0.016f);
    EXPECT_EQ(j.lines.back(), "p.OnDisable") << "inactive components get no frame callbacks";
}

TEST(Scene, QueriesReturnHierarchyOrderAndSkipInactiveSubtrees) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    GameObject& a1 = scene.CreateObject("a1", &a);
    GameObject& a2 = scene.CreateObject("a2", &a);
    GameObject& b = scene.CreateObject("b");
    GameObject& a11 = scene.CreateObject("a11", &a1);
    // The probes are added in an order unlike the hierarchy's, so a query that merely returned
    // them as they were added would fail.
    for (GameObject* o : {&b, &a11, &a2, &a1, &a})
        o->AddComponent<Probe>(j, o->name());

    auto names = [](const std::vector<Probe*>& list) {
        std::vector<std::string> out;
        for (Probe* p : list)
            out.push_back(p->gameObject().name());
        return out;
    };
    // Depth first, with each parent before its children: a11 comes before a2 because it lies under
    // a1.
    EXPECT_EQ(names(scene.FindObjectsOfType<Probe>()),
              (std::vector<std::string>{"a", "a1", "a11", "a2", "b"}));
    a1.SetActive(false);
    EXPECT_EQ(names(scene.FindObjectsOfType<Probe>()), (std::vector<std::string>{"a", "a2", "b"}));
    // Passing true includes the components in inactive subtrees, in their usual places.
    EXPECT_EQ(names(scene.FindObjectsOfType<Probe>(true)),
              (std::vector<std::string>{"a", "a1", "a11", "a2", "b"}));
    // Switching off a1 leaves a11's own flag on; a11 is inactive only through its parent.
    EXPECT_FALSE(a11.activeInHierarchy());
    EXPECT_TRUE(a11.activeSelf());
}

TEST(Scene, DestroyingAComponentLeavesItsObject) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    Ref<Probe> p = &o.AddComponent<Probe>(j, "p");
    // GetComponent stops finding the probe at once, before the frame is stepped. The object itself
    // must survive the removal.
    scene.Destroy(*p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    scene.Step(0.016f);
    EXPECT_FALSE(p);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(scene.FindByPath("o"), &o);
}

TEST(Scene, DeferredCallsRunAfterLateUpdate) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<Probe>(j, "p");
    // Queued before the frame begins, yet it has to be the last line, after the probe's
    // LateUpdate.
    scene.Defer([&] { j.lines.push_back("deferred"); });
    scene.Step(0.016f);
    EXPECT_EQ(j.lines.back(), "deferred");
}

TEST(Scene, FixedStepsFollowScaledTime) {
    Scene scene;
    int steps = 0;
    struct Counter : Component {
        explicit Counter(int& n) : n_(n) {}
        void FixedUpdate() override { ++n_; }
        int& n_;
    };
    scene.CreateObject("o").AddComponent<Counter>(steps);
    scene.Step(0.02f);  // starts the component; fixed steps need a started component
    // Discards whatever the starting frame counted, so that the next fifty frames are measured
    // alone.
    steps = 0;
    for (int i = 0; i < 50; ++i)
        scene.Step(0.02f);
    // Fifty frames of 0.02 s must give exactly fifty fixed steps, with none lost or doubled by
    // rounding in the accumulated time.
    EXPECT_EQ(steps, 50);
    scene.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i)
        scene.Step(0.02f);
    EXPECT_EQ(steps, 50);
    // 1 starting frame + 50 running + 10 with time stopped = 61: a zero timeScale halts fixed
    // steps but not the frame count.
    EXPECT_EQ(scene.time().frameCount, 61);
}

TEST(Scene, ClearingTheSceneDestroysEverything) {
    Journal j;
    {
        // The inner block ends the scene's life while the journal still exists, so the line
        // written by its teardown can be read afterwards.
        Scene scene;
        scene.CreateObject("o").AddComponent<Probe>(j, "p");
    }
    EXPECT_EQ(j.lines.back(), "p.OnDestroy");
}

namespace {
// On its first Update adds a probe to its object and destroys a sibling's probe.
class Meddler : public Component {
  public:
    // Takes a reference to the pointer, not its value, because the victim is created after the
    // Meddler; the test fills the pointer in before the first frame.
    Meddler(Journal& j, Component*& victim) : j_(j), victim_(victim) {}

  protected:
    void Update() override {
        j_.lines.push_back("meddler.Update");
        // Besides limiting the change to one frame, this keeps later updates from using victim_,
        // which still points at the destroyed probe. The journal line above comes first, so every
        // update is recorded.
        if (done_) return;
        done_ = true;
        gameObject().AddComponent<Probe>(j_, "late");
        if (victim_) scene().Destroy(*victim_);
    }

  private:
    Journal& j_;
    Component*& victim_;
    bool done_ = false;
};
}  // namespace

TEST(Scene, ComponentsAddedOrDestroyedDuringAPassTakeEffectFromTheNextPass) {
    Journal j;  // outlives the scene, whose probes still write as it goes
    Scene scene;
    Component* victim = nullptr;
    GameObject& a = scene.CreateObject("a");
    a.AddComponent<Meddler>(j, victim);
    // With equal execution orders, b's place after a in the hierarchy makes the Meddler update
    // before the victim's turn comes.
    GameObject& b = scene.CreateObject("b");
    victim = &b.AddComponent<Probe>(j, "b");
    scene.Step(0.02f);
    // The new probe neither updates in the pass that added it nor late-updates before it starts;
    // the destroyed one is skipped at once.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start",
                                                 "meddler.Update", "late.Awake", "late.OnEnable",
                                                 "b.OnDisable", "b.OnDestroy"}));
    j.lines.clear();
    scene.Step(0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Start", "meddler.Update", "late.Update",
                                                 "late.LateUpdate"}));
}

namespace {
// Switches the objects listed on from its Update.
class Waker : public Component {
  public:
    explicit Waker(Journal& j) : j_(j) {}
    std::vector<GameObject*> wake;

  protected:
    void Update() override {
        j_.lines.push_back("waker.Update");
        // The exchange leaves wake empty, so each object is switched on once, and the loop walks a
        // list that nothing else can change.
        for (GameObject* o : std::exchange(wake, {}))
            o->SetActive(true);
    }

  private:
    Journal& j_;
};
}  // namespace

TEST(Scene, AStartedComponentSwitchedOnDuringAPassIsCalledInItIfItComesLater) {
    Journal j;  // outlives the scene, whose probes still write as it goes
    Scene scene;
    GameObject& before = scene.CreateObject("before");
    before.AddComponent<Probe>(j, "before", -10);
    GameObject& after = scene.CreateObject("after");
    after.AddComponent<Probe>(j, "after", 10);
    // Having started here, the two probes need only OnEnable when switched on again, so no Start
    // may appear in the final list.
    scene.Step(0.02f);  // both start
    before.SetActive(false);
    after.SetActive(false);
    // The waker, between them in the order, starts while they are off.
    auto& waker = scene.CreateObject("waker").AddComponent<Waker>(j);
    scene.Step(0.02f);
    waker.wake = {&before, &after};
    j.lines.clear();
    scene.Step(0.02f);
    // The orders are -10, 0 and 10. When the waker runs at 0, the place of "before" has passed, so
    // it misses this Update; "after" is still to come and gets it. Both are on by the time
    // LateUpdate begins.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"waker.Update", "before.OnEnable", "after.OnEnable",
                                        "after.Update", "before.LateUpdate", "after.LateUpdate"}));
}

// An hour of frames: a single-precision sum would be seconds off by now.
TEST(SceneTime, LongSessionsKeepExactTime) {
    engine::Scene scene;
    const int frames = 60 * 60 * 60;
    for (int i = 0; i < frames; ++i)
        scene.Step(1.0f / 60.0f);
    // Multiplies the float value of 1/60 that Step receives, widened to double. Using an exact
    // 1/60 would differ by about 0.0002 s over 216000 frames, far beyond the tolerance.
    const double expected = frames * static_cast<double>(1.0f / 60.0f);
    EXPECT_NEAR(scene.time().time, expected, 1e-6);
    EXPECT_NEAR(scene.time().unscaledTime, expected, 1e-6);
}

namespace {
struct Tally : SceneModule {
    explicit Tally(int id) : id(id) {}
    int id;
};
// A second module type, there to show that replacing a Tally leaves modules of other types in
// place.
struct OtherTally : SceneModule {};
}  // namespace

TEST(Scene, AModuleAddedAgainReplacesTheOneFoundBefore) {
    Scene scene;
    EXPECT_EQ(scene.GetModule<Tally>(), nullptr);
    scene.AddModule<Tally>(1);
    scene.AddModule<OtherTally>();
    ASSERT_NE(scene.GetModule<Tally>(), nullptr);
    EXPECT_EQ(scene.GetModule<Tally>()->id, 1);
    EXPECT_NE(scene.GetModule<OtherTally>(), nullptr);
    // The second Tally must win the lookup from now on; its id of 2 tells it apart from the first.
    scene.AddModule<Tally>(2);
    EXPECT_EQ(scene.Module<Tally>().id, 2);
    EXPECT_NE(scene.GetModule<OtherTally>(), nullptr);
}
