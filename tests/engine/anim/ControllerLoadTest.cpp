/*
 * Checks how controller JSON becomes an AnimatorController and what is reported when it can't. One
 * valid fixture is loaded as it is, then copied and broken in a single place for each malformed
 * case; the error must name the file, the JSON path and the reason. The last tests go through
 * files: a library lookup that fails, and animators that get their controller by name, either from
 * SetController or from a field filled in before they wake.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimWorld.h"
#include "engine/anim/AnimError.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

// A valid controller that each malformed case breaks in one place.
Json Base() {
    // The malformed cases reach into this by position: Move is parameter 0, Idle is state 0, Walk
    // is state 1 with one event and one curve. Reordering or adding entries here shifts the paths
    // they expect. Walk is 0.8 s long, which the case with an event at 0.9 relies on.
    return Json::parse(R"({
      "parameters": [{"name": "Move", "kind": "Float", "default": 0},
                     {"name": "Hit", "kind": "Trigger"}],
      "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true}},
        {"name": "Walk", "speedParameter": "Move", "clip": {"length": 0.8, "loop": true,
          "events": [{"time": 0.4, "method": "Step"}],
          "curves": [{"path": "LegL", "property": "localEuler",
                      "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.4, "value": [30, 0, 0]}]}]}}
      ],
      "transitions": [{"from": "Idle", "to": "Walk",
                       "conditions": [{"parameter": "Move", "mode": "Greater", "threshold": 0.1}]}]
    })");
}

}  // namespace

// Loading turns names into indexes: the speed parameter "Move" becomes 0 and the target "Walk"
// becomes 1. This also shows that a malformed case fails because of its own edit.
TEST(ControllerLoad, TheBaseFixtureIsValid) {
    const AnimatorController c = AnimatorController::FromJson(Base(), "Animation/Test.json");
    ASSERT_EQ(c.states.size(), 2u);
    EXPECT_EQ(c.states[1].speedParameter, 0);
    ASSERT_EQ(c.transitions.size(), 1u);
    EXPECT_EQ(c.transitions[0].to, 1);
    EXPECT_EQ(c.states[1].clip.events[0].method, "Step");
}

TEST(ControllerLoad, MalformedControllersNameTheFileThePathAndTheReason) {
    // The pointer must match exactly, while the reason is just a piece of the message, so wording
    // around it may change.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* pointer;
        const char* reason;
    };
    // A missing key is reported at the path where it should have been, such as /states. Some edits
    // break more than one thing: renaming Walk to Idle also leaves the transition without its
    // target, yet the duplicate name is what must be reported.
    const Case cases[] = {
        {"unknown top-level key", [](Json& j) { j["layers"] = Json::array(); }, "/layers",
         "unknown key"},
        {"states missing", [](Json& j) { j.erase("states"); }, "/states", "missing"},
        {"no states", [](Json& j) { j["states"] = Json::array(); }, "/states", "at least one"},
        {"event time not a number",
         [](Json& j) { j["states"][1]["clip"]["events"][0]["time"] = "soon"; },
         "/states/1/clip/events/0/time", "expected a number"},
        {"event time past the end",
         [](Json& j) { j["states"][1]["clip"]["events"][0]["time"] = 0.9; },
         "/states/1/clip/events/0/time", "outside the clip"},
        {"empty event method", [](Json& j) { j["states"][1]["clip"]["events"][0]["method"] = ""; },
         "/states/1/clip/events/0/method", "empty method name"},
        {"transition to an unknown state", [](Json& j) { j["transitions"][0]["to"] = "Run"; },
         "/transitions/0/to", "unknown state \"Run\""},
        {"transition from an unknown state", [](Json& j) { j["transitions"][0]["from"] = "Run"; },
         "/transitions/0/from", "unknown state"},
        {"condition on an unknown parameter",
         [](Json& j) { j["transitions"][0]["conditions"][0]["parameter"] = "Speed"; },
         "/transitions/0/conditions/0/parameter", "unknown parameter"},
        {"If on a Float",
         [](Json& j) {
             // Replacing the whole condition drops the threshold too, so the mode on a Float
             // parameter is the one thing left to complain about.
             j["transitions"][0]["conditions"][0] = {{"parameter", "Move"}, {"mode", "If"}};
         },
         "/transitions/0/conditions/0/mode", "Bool or Trigger"},
        {"Greater without a threshold",
         [](Json& j) { j["transitions"][0]["conditions"][0].erase("threshold"); },
         "/transitions/0/conditions/0/threshold", "missing"},
        {"transition that could never wait",
         [](Json& j) { j["transitions"][0].erase("conditions"); }, "/transitions/0",
         "conditions or an exit time"},
        {"unknown parameter kind", [](Json& j) { j["parameters"][0]["kind"] = "Double"; },
         "/parameters/0/kind", "unknown kind"},
        {"duplicate state", [](Json& j) { j["states"][1]["name"] = "Idle"; }, "/states/1/name",
         "duplicate state"},
        {"speed parameter not a Float", [](Json& j) { j["states"][1]["speedParameter"] = "Hit"; },
         "/states/1/speedParameter", "not a Float"},
        {"zero length", [](Json& j) { j["states"][0]["clip"]["length"] = 0; },
         "/states/0/clip/length", "above 0"},
        {"keys out of order",
         [](Json& j) { j["states"][1]["clip"]["curves"][0]["keys"][1]["t"] = 0; },
         "/states/1/clip/curves/0/keys/1/t", "must increase"},
        {"value of two numbers",
         [](Json& j) {
             // A braced list of two numbers becomes a JSON array, so this is [1, 2] where three
             // components are needed.
             j["states"][1]["clip"]["curves"][0]["keys"][0]["value"] = {1, 2};
         },
         "/states/1/clip/curves/0/keys/0/value", "[x, y, z]"},
        {"unknown curve property",
         [](Json& j) { j["states"][1]["clip"]["curves"][0]["property"] = "rotation"; },
         "/states/1/clip/curves/0/property", "unknown property"},
        {"unknown key in a curve",
         [](Json& j) { j["states"][1]["clip"]["curves"][0]["weight"] = 1; },
         "/states/1/clip/curves/0/weight", "unknown key"},
        {"loop as a string", [](Json& j) { j["states"][0]["clip"]["loop"] = "yes"; },
         "/states/0/clip/loop", "expected a boolean"},
        {"state called Any", [](Json& j) { j["states"][0]["name"] = "Any"; }, "/states/0/name",
         "reserved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits its own copy, so breaks do not add up.
        Json j = Base();
        c.breakIt(j);
        // The exception is caught by hand because its parts are checked below. ADD_FAILURE does
        // not stop the test, so a controller that loads by mistake still lets the other cases run.
        try {
            AnimatorController::FromJson(j, "Animation/Test.json");
            ADD_FAILURE() << "accepted";
        } catch (const AnimError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            // rfind with position 0 can match only at the start, so a result of 0 means the text
            // begins with the file name, a colon and the path, as in "Animation/Test.json:
            // /states/0/clip/length".
            EXPECT_EQ(
                std::string(e.what()).rfind(std::string("Animation/Test.json: ") + c.pointer, 0),
                0u)
                << e.what();
        }
    }
}

// Cut-off JSON text must surface as AnimError too, so callers have one type to catch for bad
// syntax and bad content.
TEST(ControllerLoad, TextThatIsNotJsonOrAMissingFileIsAnError) {
    EXPECT_THROW(AnimatorController::Parse("{\"states\": [", "Animation/Broken.json"), AnimError);
    ControllerLibrary library(LK_SOURCE_DIR "/content");
    try {
        // The name is given without an extension; the message must hold the file name with .json
        // added.
        library.Get("Animation/Nobody");
        ADD_FAILURE() << "accepted";
    } catch (const AnimError& e) {
        EXPECT_NE(std::string(e.what()).find("Nobody.json"), std::string::npos);
        EXPECT_NE(e.reason().find("not found"), std::string::npos);
    }
}

TEST(ControllerLoad, AnimatorsResolveTheirControllerByNameAndShareIt) {
    anim_test::AnimWorld w;
    Animator& a = w.scene.CreateObject("a").AddComponent<Animator>();
    a.SetController(std::string("Animation/Enemy"));
    Animator& b = w.scene.CreateObject("b").AddComponent<Animator>();
    b.SetController(std::string("Animation/Enemy"));
    ASSERT_NE(a.controller(), nullptr);
    // The pointers are compared, not the contents: both animators must hold the very same
    // controller object.
    EXPECT_EQ(a.controller(), b.controller());
    EXPECT_EQ(a.controllerName, "Animation/Enemy");
    EXPECT_EQ(a.currentStateName(), "Idle");

    // Fields loaded before the animator wakes.
    GameObject& c = w.scene.CreateObject("c");
    // Here the name is written straight into the field and SetController is not called. Awaken has
    // to find the controller from it, so the field must be filled before that call.
    w.scene.BeginLoad();
    Animator& loaded = c.AddComponent<Animator>();
    loaded.controllerName = "Animation/Helper";
    w.scene.EndLoad();
    w.scene.Awaken(c);
    ASSERT_NE(loaded.controller(), nullptr);
    // FindState gives an index, and a negative one for an unknown name.
    EXPECT_GE(loaded.controller()->FindState("HappyJump"), 0);
}
