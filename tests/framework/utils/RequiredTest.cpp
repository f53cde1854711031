/*
 * Checks that a component guarding its work with a required reference logs one error while the
 * reference is missing and starts working once it is set.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "framework/utils/Required.h"

namespace {

class Lamp : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Bulb;
    int lit = 0;
    void Update() override {
        // The guard runs on each update, so the work picks up without a restart when the reference
        // appears.
        if (!Corvel::Required(*this, Bulb, "Bulb")) return;
        ++lit;
    }
};

}  // namespace

TEST(Required, AMissingReferenceIsNamedOnceAndStopsTheWork) {
    engine::Scene scene;
    engine::LogCapture log(scene.log());
    Lamp& lamp = scene.CreateObject("Porch").AddComponent<Lamp>();
    for (int i = 0; i < 5; ++i)
        scene.Step(0.016f);
    EXPECT_EQ(lamp.lit, 0);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << "said once, not every frame";
    // The message combines the class name, the object's name and the label passed in Update.
    EXPECT_EQ(log.entries[0].message, "Lamp on 'Porch': Bulb is not set");

    lamp.Bulb = &scene.CreateObject("Bulb");
    scene.Step(0.016f);
    EXPECT_EQ(lamp.lit, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
