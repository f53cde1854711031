/*
 * Checks that one instance of a singleton component survives when several meet, which one it is,
 * and what is removed with the losers. The instance pointer belongs to the type and not to a
 * scene, so each test relies on the previous scene having cleared it on closing. Two kinds of
 * meeting are covered: objects loaded together and woken in order, and a component added to a
 * scene already running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/utils/Singleton.h"

using namespace engine;

namespace {

class Bootstrap : public Corvel::Singleton<Bootstrap> {
  public:
    int wakes = 0;

  protected:
    // Counting wakes shows that the survivor is set up once, even though it also clears away the
    // duplicates.
    void OnSingletonAwake() override { ++wakes; }
};

class Named : public Corvel::Singleton<Named> {
  public:
    // Replaces the class's own name in the error text, so the duplicate test expects
    // "ScreenRegistry" and not "Named".
    static constexpr std::string_view kClassName = "ScreenRegistry";
};

// Builds the exact expected error, so a change of wording or punctuation in the singleton has to
// be repeated here.
std::string DuplicateLine(const std::string& type, const std::string& object) {
    return "Found duplicate Singleton in scene hierarchy. Type of: " + type +
           " and GO name: " + object + "!";
}

std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
        if (e.level == LogLevel::Error) out.push_back(e.message);
    return out;
}

// Builds the objects as a scene file would, then wakes them in hierarchy order.
void LoadThree(Scene& scene) {
    // With the load open, the three components exist before the first one wakes. Without it each
    // would wake on being added, and the latest would take over as in the test of later arrivals.
    scene.BeginLoad();
    scene.CreateObject("Boot A").AddComponent<Bootstrap>();
    GameObject& holder = scene.CreateObject("Holder");
    scene.CreateObject("Boot B", &holder).AddComponent<Bootstrap>();
    GameObject& hidden = scene.CreateObject("Boot C");
    // An inactive object is included to show that the search for duplicates reaches those too.
    hidden.SetActive(false);
    hidden.AddComponent<Bootstrap>();
    scene.EndLoad();
    // Loops over a copy, because waking Boot A gets rid of Boot C, which is itself a root.
    for (GameObject* root : std::vector<GameObject*>(scene.roots()))
        scene.Awaken(*root);
}

}  // namespace

TEST(Singleton, FirstToWakeRemovesEveryDuplicateWithOneErrorEach) {
    Scene scene;
    LogCapture log(scene.log());
    LoadThree(scene);

    EXPECT_EQ(Errors(log), (std::vector<std::string>{DuplicateLine("Bootstrap", "Boot B"),
                                                     DuplicateLine("Bootstrap", "Boot C")}));
    ASSERT_NE(Bootstrap::Instance(), nullptr);
    EXPECT_EQ(Bootstrap::Instance()->gameObject().name(), "Boot A");
    EXPECT_EQ(Bootstrap::Instance()->wakes, 1);
    EXPECT_EQ(scene.FindObjectsOfType<Bootstrap>(true).size(), 1u)
        << "duplicates must be gone at once, not at the end of the frame";

    // The components vanish during the wake itself; the objects that held them are looked up after
    // a frame has passed.
    scene.Step(0.016f);
    EXPECT_EQ(scene.FindByPath("Holder/Boot B"), nullptr);
    EXPECT_EQ(scene.FindByPath("Boot C"), nullptr);
    EXPECT_NE(scene.FindByPath("Holder"), nullptr) << "only the duplicate's own object goes";
    EXPECT_EQ(scene.FindObjectsOfType<Bootstrap>(true).size(), 1u);
    EXPECT_EQ(Bootstrap::Instance()->gameObject().name(), "Boot A");
    EXPECT_EQ(Errors(log).size(), 2u) << "no further errors once settled";
}

TEST(Singleton, LaterArrivalTakesOverAndTheOldOneGoes) {
    Scene scene;
    LogCapture log(scene.log());
    // No load is open here, so each component wakes as it is added and the second one finds the
    // first already in place.
    scene.CreateObject("Old").AddComponent<Bootstrap>();
    Bootstrap& fresh = scene.CreateObject("New").AddComponent<Bootstrap>();
    EXPECT_EQ(Bootstrap::Instance(), &fresh);
    EXPECT_EQ(Errors(log), (std::vector<std::string>{DuplicateLine("Bootstrap", "Old")}));
    scene.Step(0.016f);
    EXPECT_EQ(Bootstrap::Instance(), &fresh) << "the old one's teardown must not clear Instance";
    EXPECT_EQ(scene.FindByPath("Old"), nullptr);
}

TEST(Singleton, DuplicateHoldingTheNewcomerLosesOnlyItsComponent) {
    // The newcomer sits on the duplicate's own object, or below it.
    for (const bool below : {false, true}) {
        Scene scene;
        LogCapture log(scene.log());
        GameObject& screens = scene.CreateObject("Screens");
        screens.AddComponent<Named>();
        // In both layouts, destroying the duplicate's whole object would take the newcomer with
        // it, so just the old component may go.
        GameObject& host = below ? scene.CreateObject("Panel", &screens) : screens;
        Named& newcomer = host.AddComponent<Named>();
        // The error names the duplicate's object, so it says "Screens" even when the newcomer sits
        // on "Panel".
        EXPECT_EQ(Errors(log),
                  (std::vector<std::string>{DuplicateLine("ScreenRegistry", "Screens")}));
        scene.Step(0.016f);
        ASSERT_NE(scene.FindByPath("Screens"), nullptr);
        EXPECT_EQ(scene.FindObjectsOfType<Named>(true).size(), 1u);
        EXPECT_EQ(Named::Instance(), &newcomer);
    }
}

TEST(Singleton, InstanceClearsWhenItsObjectIsDestroyedOrTheSceneCloses) {
    {
        Scene scene;
        GameObject& object = scene.CreateObject("Boot");
        object.AddComponent<Bootstrap>();
        ASSERT_NE(Bootstrap::Instance(), nullptr);
        // The instance is checked after a step, which gives the destruction a frame to take
        // effect.
        scene.Destroy(object);
        scene.Step(0.016f);
        EXPECT_EQ(Bootstrap::Instance(), nullptr);

        // Leaves a live instance behind, so the end of the block tests that closing the scene
        // clears it.
        scene.CreateObject("Boot again").AddComponent<Bootstrap>();
        ASSERT_NE(Bootstrap::Instance(), nullptr);
    }
    EXPECT_EQ(Bootstrap::Instance(), nullptr) << "closing the scene (quitting) clears Instance";
}
