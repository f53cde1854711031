/*
 * Shared ground for the animation tests: a scene with its animation system, a component that logs
 * clip events, and a helper that turns JSON text into a controller. A test builds an object or a
 * whole model, hands it to Animate with a controller, and moves time on with Run or single scene
 * steps. Clip events then land in the recorder with the scene time of the frame that fired them,
 * ready to be compared with expected times.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEventListener.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/core/Scene.h"

namespace anim_test {

// Records every clip event with the game time it arrived at.
class EventRecorder : public engine::Component, public engine::AnimationEventListener {
  public:
    struct Call {
        std::string method;
        float time;
    };

    // Takes every method unless given the ones it takes.
    EventRecorder() = default;
    // An empty set makes a recorder that takes nothing but still logs every call.
    explicit EventRecorder(std::set<std::string> handles)
        : all_(false), handles_(std::move(handles)) {}

    // The call is logged before the callback runs, so it is kept whatever the callback does. The
    // members are read again afterwards, so the recorder must still exist when the callback
    // returns. The result tells the sender whether this listener took the event.
    bool OnAnimationEvent(const std::string& method) override {
        calls.push_back({method, static_cast<float>(scene().time().time)});
        if (onEvent) onEvent(method);
        return all_ || handles_.count(method) > 0;
    }

    int Count(std::string_view method) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.method == method;
        return n;
    }

    std::vector<Call> calls;
    std::function<void(const std::string&)> onEvent;

  private:
    bool all_ = true;
    std::set<std::string> handles_;
};

// A scene with an animation system that reads the real content folder, and a frame time that
// adds up exactly in float.
struct AnimWorld {
    // A power of two: 16 frames make exactly 0.25 s, which lets tests compare event times for
    // equality.
    static constexpr float kDt = 1.0f / 64.0f;

    AnimWorld()
        : system(scene.AddModule<engine::AnimationSystem>(
              engine::ControllerLibrary::Loader(LK_SOURCE_DIR "/content"))) {}

    // The model convention of content/Animation/README.md.
    engine::GameObject& MakeModel(const std::string& name) {
        engine::GameObject& root = scene.CreateObject(name);
        engine::GameObject& body = scene.CreateObject("Body", &root);
        body.transform().SetLocalPosition({0, 0.6f, 0});
        scene.CreateObject("Head", &body).transform().SetLocalPosition({0, 0.5f, 0});
        scene.CreateObject("ArmL", &body).transform().SetLocalPosition({-0.3f, 0.4f, 0});
        engine::GameObject& armR = scene.CreateObject("ArmR", &body);
        armR.transform().SetLocalPosition({0.3f, 0.4f, 0});
        scene.CreateObject("Hand", &armR).transform().SetLocalPosition({0, -0.4f, 0});
        // The legs hang from the root and not from Body, so curves on Body leave them alone.
        scene.CreateObject("LegL", &root).transform().SetLocalPosition({-0.12f, 0.6f, 0});
        scene.CreateObject("LegR", &root).transform().SetLocalPosition({0.12f, 0.6f, 0});
        return root;
    }

    // An animated object with a recorder, playing `controller`.
    engine::Animator& Animate(engine::GameObject& object,
                              std::shared_ptr<const engine::AnimatorController> controller) {
        // Points at the recorder of the latest Animate call; a test that animates several objects
        // has to keep the earlier ones itself.
        recorder = &object.AddComponent<EventRecorder>();
        engine::Animator& animator = object.AddComponent<engine::Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    void Run(float seconds) {
        // Rounds to the nearest whole frame, so 0.25 s is 16 frames and 0.1 s (6.4 frames) is 6.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i)
            scene.Step(kDt);
    }

    // Must be declared before system, because members are initialised in this order and system
    // refers to a module added to the scene.
    engine::Scene scene;
    engine::AnimationSystem& system;
    EventRecorder* recorder = nullptr;
};

// The file and state machine names here only label the parsed text; nothing is read from disk.
inline std::shared_ptr<const engine::AnimatorController> Controller(std::string_view json) {
    return std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController::Parse(json, "test.json", "Test"));
}

}  // namespace anim_test
