/*
 * Plays the game's own Player, Helper and Enemy controllers on a model and checks what gameplay
 * depends on: parameters, states, visible motion, and the count of Strike, Swing and Impact
 * events. A Unit bundles a world, a model, an event recorder and an animator; tests set parameters
 * on it, run the scene for a while and read the state name and event counts. Since the data comes
 * from the content folder, retiming a clip or changing a transition there can fail these tests
 * with no code change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimWorld.h"

using namespace engine;
using anim_test::AnimWorld;

namespace {

using Kind = AnimatorParameterKind;

struct Expected {
    const char* controller;
    std::vector<const char*> states;
};

// The states each controller must have. The load test asks just for their presence, so a
// controller may hold more; the motion test plays each one listed.
const Expected kControllers[] = {
    {"Animation/Player",
     {"Idle", "Walk", "MiningWood", "MiningStone", "Attack", "Hit", "Death", "HappyJump"}},
    {"Animation/Helper", {"Idle", "Walk", "MiningWood", "MiningStone", "HappyJump"}},
    {"Animation/Enemy", {"Idle", "Walk", "Attack", "Hit", "Death"}},
};

// All three controllers must declare the whole set with these kinds, even where a controller has
// no state for it, as Helper has no Attack. Parameter names such as "Mining Wood" have a space,
// unlike the state "MiningWood".
const std::pair<const char*, Kind> kParameters[] = {
    {"Move", Kind::Float},        {"MoveSpeed", Kind::Float},  {"Mining Wood", Kind::Bool},
    {"Mining Stone", Kind::Bool}, {"Axe Speed", Kind::Float},  {"Pick Speed", Kind::Float},
    {"Attack", Kind::Int},        {"AttackNumber", Kind::Int}, {"Hit", Kind::Trigger},
    {"Death", Kind::Bool},
};

// The pointers refer to objects in the scene of w, so they are good only as long as this Unit
// lives.
struct Unit {
    AnimWorld w;
    GameObject* model = nullptr;
    Animator* animator = nullptr;

    explicit Unit(const std::string& controller) {
        model = &w.MakeModel("unit");
        // The recorder goes on the same object as the animator, and the world's pointer is aimed
        // at it so that counts read through u.w.recorder are those of this model.
        w.recorder = &model->AddComponent<anim_test::EventRecorder>();
        animator = &model->AddComponent<Animator>();
        animator->SetController(controller);
    }
    Animator& a() { return *animator; }
};

// The largest change of any convention part over `seconds`, sampled every frame: degrees
// for rotations, or 100x units for positions, whichever is larger.
float LargestMotion(Unit& u, float seconds) {
    const char* parts[] = {"Body",           "Body/Head", "Body/ArmL", "Body/ArmR",
                           "Body/ArmR/Hand", "LegL",      "LegR"};
    // Motion is measured from the pose at the moment of the call, which the caller sets up, and
    // not from a stored rest pose.
    std::vector<Quat> rot0;
    std::vector<Vec3> pos0;
    for (const char* p : parts) {
        rot0.push_back(u.model->FindByPath(p)->transform().localRotation());
        pos0.push_back(u.model->FindByPath(p)->transform().localPosition());
    }
    float largest = 0.0f;
    for (float t = 0.0f; t < seconds; t += AnimWorld::kDt) {
        u.w.scene.Step(AnimWorld::kDt);
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            const Transform& tr = u.model->FindByPath(parts[i])->transform();
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them; 0.999 gives about 5.1 degrees. The absolute value is needed because q and -q
            // are the same rotation, and the cap at 1 keeps rounding from making acos return NaN.
            const float d = std::min(1.0f, std::abs(glm::dot(tr.localRotation(), rot0[i])));
            largest = std::max(largest, glm::degrees(2.0f * std::acos(d)));
            // The factor puts positions on the scale of degrees: a shift of 0.05 units counts as
            // 5.
            largest = std::max(largest, 100.0f * glm::length(tr.localPosition() - pos0[i]));
        }
    }
    return largest;
}

}  // namespace

TEST(GameControllers, LoadWithTheSharedParametersAndTheirStates) {
    for (const Expected& e : kControllers) {
        SCOPED_TRACE(e.controller);
        ControllerLibrary library(LK_SOURCE_DIR "/content");
        auto c = library.Get(e.controller);
        for (const auto& [name, kind] : kParameters) {
            const int i = c->FindParameter(name);
            // This must stop the test when the name is missing, since the index is used for a
            // lookup on the next line.
            ASSERT_GE(i, 0) << name;
            EXPECT_EQ(c->parameters[i].kind, kind) << name;
        }
        for (const char* state : e.states)
            EXPECT_GE(c->FindState(state), 0) << state;
        EXPECT_EQ(c->states[c->defaultState].name, "Idle");
    }
}

TEST(GameControllers, EveryStateMovesTheModelVisiblyAndEveryCurveFindsItsPart) {
    for (const Expected& e : kControllers) {
        for (const char* state : e.states) {
            SCOPED_TRACE(std::string(e.controller) + " " + state);
            Unit u(e.controller);
            // Capture has to begin before the first step, because that is when curves are bound to
            // the model's parts and missing ones are reported.
            LogCapture log(u.w.scene.log());
            u.w.scene.Step(AnimWorld::kDt);  // binds at rest in Idle
            u.a().Play(state);
            // Keep the state from being left while it is measured.
            if (std::string(state) == "MiningWood") u.a().SetBool("Mining Wood", true);
            if (std::string(state) == "MiningStone") u.a().SetBool("Mining Stone", true);
            // The tests below drive the Player's swing by "AttackNumber" and the Enemy's by
            // "Attack". Setting both lets one branch hold the state in either controller.
            if (std::string(state) == "Attack") {
                u.a().SetInteger("AttackNumber", 1);
                u.a().SetInteger("Attack", 1);
            }
            if (std::string(state) == "Death") u.a().SetBool("Death", true);
            if (std::string(state) == "Walk") u.a().SetFloat("Move", 1.0f);
            const auto& clip = u.a().controller()->states[u.a().currentState()].clip;
            // The time is capped at the clip's length because nothing holds states such as Hit,
            // which could end before the name is checked. More than 5 degrees, or 0.05 units,
            // counts as visible.
            EXPECT_GT(LargestMotion(u, std::min(clip.length, 1.0f)), 5.0f);
            EXPECT_EQ(u.a().currentStateName(), state);
            EXPECT_FALSE(log.Contains(LogLevel::Warning, "missing children"));
        }
    }
}

TEST(GameControllers, MiningStrikesOncePerLoopAndTwiceAsOftenAtDoubleToolSpeed) {
    struct Case {
        const char* controller;
        const char* mining;
        const char* speed;
    };
    const Case cases[] = {
        {"Animation/Player", "Mining Wood", "Axe Speed"},
        {"Animation/Player", "Mining Stone", "Pick Speed"},
        {"Animation/Helper", "Mining Wood", "Axe Speed"},
        {"Animation/Helper", "Mining Stone", "Pick Speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.mining);
        int strikes[2] = {};
        // The index also picks the tool speed, 1 or 2. A new Unit for each run starts the count
        // from zero.
        for (int doubled = 0; doubled < 2; ++doubled) {
            Unit u(c.controller);
            u.a().SetFloat(c.speed, doubled ? 2.0f : 1.0f);
            u.a().SetBool(c.mining, true);
            u.w.Run(11.0f);
            strikes[doubled] = u.w.recorder->Count("Strike");
            // Strike must be the sole event recorded, so the total number of calls equals its
            // count.
            EXPECT_EQ(u.w.recorder->calls.size(), static_cast<std::size_t>(strikes[doubled]));
        }
        EXPECT_GE(strikes[0], 9);
        // A run may stop partway through a loop, so one strike either way is allowed: 10 at normal
        // speed accepts 19 to 21 at double.
        EXPECT_NEAR(strikes[1], 2 * strikes[0], 1);

        // Mining is switched off after half a second, before the first blow is due. The state must
        // be left without playing on to its Strike.
        Unit u(c.controller);
        u.a().SetBool(c.mining, true);
        u.w.Run(0.5f);
        u.a().SetBool(c.mining, false);
        u.w.Run(3.0f);
        EXPECT_EQ(u.a().currentStateName(), "Idle");
        EXPECT_EQ(u.w.recorder->Count("Strike"), 0) << "stopped before the blow";
    }
}

TEST(GameControllers, ThePlayerSwingsWhileAttackNumberIsSetAndStopsAtZero) {
    Unit u("Animation/Player");
    u.a().SetBool("Mining Wood", true);  // the sword wins over a mining flag left on
    u.a().SetInteger("AttackNumber", 1);
    u.w.Run(3.0f);
    EXPECT_EQ(u.a().currentStateName(), "Attack");
    const int swings = u.w.recorder->Count("Swing");
    EXPECT_GE(swings, 3);
    EXPECT_EQ(u.w.recorder->Count("Strike"), 0);

    // The mining flag is cleared along with the number; left on, it could start mining instead of
    // letting the Player settle in Idle.
    u.a().SetBool("Mining Wood", false);
    u.a().SetInteger("AttackNumber", 0);
    u.w.Run(2.0f);
    EXPECT_EQ(u.a().currentStateName(), "Idle");
    // The count taken before the stop must not grow, so no late swing comes in the two seconds
    // after.
    EXPECT_EQ(u.w.recorder->Count("Swing"), swings);

    u.a().SetBool("Death", true);
    u.w.Run(0.5f);
    EXPECT_EQ(u.a().currentStateName(), "Death");
    // Death is held by its flag and not final: clearing it brings the Player back to Idle.
    u.a().SetBool("Death", false);
    u.w.Run(0.5f);
    EXPECT_EQ(u.a().currentStateName(), "Idle");
}

TEST(GameControllers, AnEnemyStrikeLandsOneImpactInsideItsWindow) {
    // "Attack" held for 0.55 s, or for 1 s by a wave enemy, is one blow each time.
    for (float held : {0.55f, 1.0f}) {
        SCOPED_TRACE(held);
        Unit u("Animation/Enemy");
        u.a().SetFloat("Move", 1.0f);
        u.w.Run(0.5f);
        for (int blow = 1; blow <= 2; ++blow) {
            u.a().SetFloat("Move", 0.0f);
            u.a().SetInteger("Attack", 1);
            u.w.Run(held);
            // The recorder is not reset between blows, so the total equals the blow's number. A
            // hold of 1 s must not add a second Impact.
            EXPECT_EQ(u.w.recorder->Count("Impact"), blow);
            u.a().SetInteger("Attack", 0);
            u.a().SetFloat("Move", 1.0f);
            // The pause has to be long enough to leave Attack for Walk, so that the second blow
            // begins as a new one.
            u.w.Run(0.3f);
            EXPECT_EQ(u.a().currentStateName(), "Walk");
        }
    }
}

TEST(GameControllers, AHitFlinchesTheEnemyWithoutCuttingItsStrike) {
    Unit u("Animation/Enemy");
    u.a().SetTrigger("Hit");
    u.w.Run(0.1f);
    EXPECT_EQ(u.a().currentStateName(), "Hit");
    // The attack is ordered 0.1 s into the flinch, and its Impact must still land within the next
    // half second.
    u.a().SetInteger("Attack", 1);
    u.w.Run(0.5f);
    EXPECT_EQ(u.w.recorder->Count("Impact"), 1);

    // This time the hit comes during the strike. "Attack" is still 1, and the state must not give
    // way to Hit.
    u.a().SetTrigger("Hit");
    u.w.Run(0.3f);
    EXPECT_EQ(u.a().currentStateName(), "Attack");
}

TEST(GameControllers, AHelperCheersOnPlayAndThenWalksOnMove) {
    Unit u("Animation/Helper");
    u.w.Run(0.5f);
    ASSERT_TRUE(u.a().Play("HappyJump"));
    u.w.Run(0.5f);
    EXPECT_EQ(u.a().currentStateName(), "HappyJump");
    // No parameter is touched here: the jump is still playing at 0.5 s and must have ended by
    // itself by 1.5 s.
    u.w.Run(1.0f);
    EXPECT_EQ(u.a().currentStateName(), "Idle");
    u.a().SetFloat("MoveSpeed", 0.4f);
    u.a().SetFloat("Move", 1.0f);
    u.w.Run(0.25f);
    EXPECT_EQ(u.a().currentStateName(), "Walk");
}
