#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"

namespace engine {

// Plays an AnimatorController on its object. The scene's AnimationSystem advances it once per
// frame on game time: it takes the first transition whose conditions hold (from any state
// first, then from the current one), moves the state's clip by
//   deltaTime x speed x state speed x speed parameter,
// writes the curves to the child transforms, and then calls every clip event that playback
// crossed (once per loop, at double speed twice as often) on the AnimationEventListener
// components of the object. With a time scale of 0 nothing moves and no event fires.
//
// Parameters are set and read by name; a name the controller lacks, or of another kind, is
// reported once as a warning and otherwise ignored (reads give 0 / false).
class Animator : public Component {
  public:
    // Content name of the controller ("Animation/Player"); resolved through the scene's
    // AnimationSystem when the animator wakes, or at once by SetController(name).
    std::string controllerName;
    // Playback speed of the whole animator (crossfades run on game time alone).
    float speed = 1.0f;

    // Resets parameters to their defaults and starts the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetController(const std::string& name);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // A Bool, or whether a Trigger is set.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to the state at once (no crossfade) at the given normalised time; false, with a
    // warning, when the controller has no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    // "" without a controller.
    const std::string& currentStateName() const;
    int currentState() const { return state_; }
    // Clip passes since the state began: 2.25 is a quarter into the third loop. A clip that
    // does not loop stops at 1.
    float normalizedTime() const;
    bool IsInTransition() const { return fadeDuration_ > 0.0f; }
    // Looks up the curve targets again on the next advance (after the model was rebuilt); the
    // pose they have then counts as rest.
    void Rebind() { bound_ = false; }
    // Curve targets found when bound.
    std::size_t boundTargetCount() const { return pose_.bindingCount(); }

    // One frame of game time; called by the AnimationSystem.
    void Advance(float deltaTime);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    int Lookup(std::string_view name, AnimatorParameterKind kind, bool orTrigger) const;
    void Store(int parameter, Value value);
    void PlanTransitions();
    void WarnOnce(const std::string& message) const;
    void Bind();
    void Enter(int state, float fadeDuration);
    bool TryTransition();
    bool Holds(const AnimatorCondition& condition) const;
    float StateSpeed() const;
    void FireEvents(double from, double to, bool includeStart);
    void Dispatch(const std::string& method);
    bool Running() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    // Per state, the transitions it may take, in the order they are tried, and whether one of
    // them waits for an exit time.
    std::vector<std::vector<int>> candidates_;
    std::vector<bool> timed_;
    // A state none of whose transitions held, while no parameter has changed since: the
    // conditions would only be tested again to the same answer.
    int settled_ = -1;
    int state_ = -1;
    double playTime_ = 0.0;  // seconds into the state's clip, looping passes included
    bool fresh_ = true;      // the state has not moved yet: its start still counts for events
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    std::uint64_t playSerial_ = 0;  // changes whenever another state starts
    bool bound_ = false;
    AnimatorPose pose_;
    std::vector<const AnimationEvent*> crossed_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
