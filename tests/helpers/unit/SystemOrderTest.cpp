/*
 * Checks the content rule on the order of system objects under a game state: InvateHelperSystem
 * has to come after both BuildingSystem and HelperStateMachineSystem. CheckState builds a
 * throwaway scene from a list of adders, and the tests read the report for good, misplaced and
 * absent systems.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "construction/BuildingSystem.h"
#include "data/check/ContentCheck.h"
#include "framework/states/GameStateComponent.h"
#include "helpers/HelperStateMachineSystem.h"
#include "helpers/InvateHelperSystem.h"
#include "support/TestWorld.h"

namespace {

using Adder = std::function<void(engine::GameObject&)>;

// Wraps the component type in a callable, so that systems of different types fit in one list whose
// order is the order under test.
template <class T>
Adder System() {
    return [](engine::GameObject& object) { object.AddComponent<T>(); };
}

// A state object with one system object per adder, in that order.
content_check::Report CheckState(const std::vector<Adder>& systems) {
    testing_support::TestWorld world;
    engine::GameObject& state = world.scene->CreateObject("Game");
    state.AddComponent<Corvel::GameStateComponent>().id = Corvel::GameStateID::Game;
    for (const Adder& add : systems)
        add(world.scene->CreateObject("System", &state));
    return content_check::CheckSystemOrder(*world.scene, "Main.json");
}

TEST(SystemOrder, TheInvitationsInitialiseAfterTheBuildingsAndTheWorkCycle) {
    EXPECT_TRUE(CheckState({System<BuildingSystem>(), System<HelperStateMachineSystem>(),
                            System<InvateHelperSystem>()})
                    .ok());
    EXPECT_TRUE(CheckState({System<BuildingSystem>()}).ok()) << "no invitations, no rule";

    const content_check::Report early =
        CheckState({System<HelperStateMachineSystem>(), System<InvateHelperSystem>(),
                    System<BuildingSystem>()});
    // HelperStateMachineSystem already precedes the invitations here, so just the late
    // BuildingSystem is reported.
    ASSERT_EQ(early.violations.size(), 1u) << early.Text();
    EXPECT_EQ(early.violations[0].file, "Main.json");
    EXPECT_EQ(early.violations[0].place, "Game");
    EXPECT_NE(early.violations[0].message.find("before BuildingSystem"), std::string::npos);

    // A required system that is absent counts like one that comes too late: two are needed, none
    // is there, so two violations.
    const content_check::Report alone = CheckState({System<InvateHelperSystem>()});
    EXPECT_EQ(alone.violations.size(), 2u) << alone.Text();
}

}  // namespace
