/*
 * Plays one state of an animator controller at a time and poses the object's children from its
 * clip. Setters store parameter values; each Advance first lets those values pick a transition,
 * then moves the play time, applies the pose and last fires the clip events that were passed.
 * Parameters, states and transitions are referred to by their index in the controller, so
 * everything kept here is rebuilt when the controller changes. Event handlers may call back into
 * this object, and a serial number raised at each state start tells the event loop when to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationEventListener.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

const char* KindName(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Float:
            return "Float";
        case AnimatorParameterKind::Int:
            return "Int";
        case AnimatorParameterKind::Bool:
            return "Bool";
        case AnimatorParameterKind::Trigger:
            return "Trigger";
    }
    return "?";
}

// Lets currentStateName return a reference even when no state is playing.
const std::string kNoState;

}  // namespace

// A controller already set from code takes precedence over the name.
void Animator::Awake() {
    if (!controller_ && !controllerName.empty()) SetController(controllerName);
}

void Animator::OnEnable() {
    scene().Module<AnimationSystem>().Register(*this);
}

void Animator::OnDisable() {
    if (auto* system = scene().GetModule<AnimationSystem>()) system->Unregister(*this);
}

// Values, planned transitions and the bound pose all belong to the old controller and are dropped
// together. A null controller leaves no state, and Advance then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    pose_.Clear();
    candidates_.clear();
    timed_.clear();
    settled_ = -1;
    bound_ = false;
    fadeDuration_ = 0.0f;
    // Stops FireEvents from going on with the old clip's events if a handler made the swap.
    ++playSerial_;
    state_ = -1;
    if (!controller_) return;
    // Keeps values_ parallel to the controller's parameters, so one index serves both.
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    PlanTransitions();
    state_ = controller_->defaultState;
    playTime_ = 0.0;
    fresh_ = true;
}

void Animator::SetController(const std::string& name) {
    controllerName = name;
    SetController(scene().Module<AnimationSystem>().LoadController(name));
}

// Messages are told apart by their full text, and setting a controller forgets them, so a new one
// can warn again.
void Animator::WarnOnce(const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    scene().log().Warning("Animator on \"" + gameObject().name() + "\": " + message);
}

// Returns the parameter's index, or -1 after a warning when the name is unknown or the kind
// differs. With orTrigger, GetBool may read a trigger as well; the setters insist on the exact
// kind.
int Animator::Lookup(std::string_view name, AnimatorParameterKind kind, bool orTrigger) const {
    if (!controller_) {
        WarnOnce("no controller for parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce("controller \"" + controller_->name + "\" has no parameter \"" +
                 std::string(name) + "\"");
        return -1;
    }
    const AnimatorParameterKind actual = controller_->parameters[index].kind;
    if (actual != kind && !(orTrigger && actual == AnimatorParameterKind::Trigger)) {
        WarnOnce("parameter \"" + std::string(name) + "\" is " + KindName(actual) + ", not " +
                 KindName(kind));
        return -1;
    }
    return index;
}

void Animator::Store(int parameter, Value value) {
    Value& v = values_[parameter];
    // Writing the same value every frame must not reopen the transition search. Comparing bits
    // also lets a repeated NaN count as unchanged.
    if (SameBits(v.f, value.f) && v.i == value.i && v.b == value.b) return;
    v = value;
    settled_ = -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Lookup(name, AnimatorParameterKind::Float, false); i >= 0)
        Store(i, {value, values_[i].i, values_[i].b});
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Lookup(name, AnimatorParameterKind::Int, false); i >= 0)
        Store(i, {values_[i].f, value, values_[i].b});
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Lookup(name, AnimatorParameterKind::Bool, false); i >= 0)
        Store(i, {values_[i].f, values_[i].i, value});
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Lookup(name, AnimatorParameterKind::Trigger, false); i >= 0)
        Store(i, {values_[i].f, values_[i].i, true});
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Lookup(name, AnimatorParameterKind::Trigger, false); i >= 0)
        Store(i, {values_[i].f, values_[i].i, false});
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterKind::Float, false);
    return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterKind::Int, false);
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterKind::Bool, true);
    return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

const std::string& Animator::currentStateName() const {
    return state_ >= 0 ? controller_->states[state_].name : kNoState;
}

// Whole loops are counted too: 5 seconds into a looping clip of 2 seconds gives 2.5. An exit time
// of 2.5 therefore waits for two and a half rounds.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    return static_cast<float>(playTime_ / controller_->states[state_].clip.length);
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        WarnOnce("no state \"" + std::string(stateName) + "\" to play");
        return false;
    }
    Enter(state, 0.0f);
    const AnimationClip& clip = controller_->states[state].clip;
    // Set after Enter, which puts the play time back to 0. A normalized time of 0.5 starts a clip
    // of 2 seconds at 1 second.
    playTime_ = static_cast<double>(normalizedTime) * clip.length;
    if (!clip.loop) playTime_ = std::clamp(playTime_, 0.0, static_cast<double>(clip.length));
    return true;
}

void Animator::Enter(int state, float fadeDuration) {
    // Before the pose is bound there is nothing to fade from, so the state starts at full weight.
    fadeDuration_ = bound_ ? fadeDuration : 0.0f;
    fadeElapsed_ = 0.0f;
    if (fadeDuration_ > 0.0f) pose_.BeginFade();
    state_ = state;
    playTime_ = 0.0;
    // Until playback has moved, an event lying exactly on the start time still counts as not yet
    // fired.
    fresh_ = true;
    ++playSerial_;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Value& v = values_[c.parameter];
    const bool isInt = controller_->parameters[c.parameter].kind == AnimatorParameterKind::Int;
    // Greater and Less compare as floats for both number kinds. Equals and NotEqual read the
    // integer and cut the threshold towards zero, so 2.9 matches 2.
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Greater:
            return number > c.threshold;
        case ConditionMode::Less:
            return number < c.threshold;
        case ConditionMode::Equals:
            return v.i == static_cast<int>(c.threshold);
        case ConditionMode::NotEqual:
            return v.i != static_cast<int>(c.threshold);
    }
    return false;
}

// Lists for each state the transitions that can leave it, in controller order, which is also their
// priority; those from any state get no precedence. Take transition 0 from any state to state 1,
// without self transitions, and transition 1 from state 0 to state 1: state 0 gets both and state
// 1 gets none.
void Animator::PlanTransitions() {
    const auto& transitions = controller_->transitions;
    candidates_.assign(controller_->states.size(), {});
    timed_.assign(controller_->states.size(), false);
    for (std::size_t s = 0; s < candidates_.size(); ++s) {
        const int state = static_cast<int>(s);
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            if (t.from == AnimatorTransition::kAnyState) {
                if (t.to == state && !t.canTransitionToSelf) continue;
            } else if (t.from != state) {
                continue;
            }
            candidates_[s].push_back(static_cast<int>(i));
            if (t.exitTime) timed_[s] = true;
        }
    }
}

bool Animator::TryTransition() {
    // A settled state has already been searched without a match, and no parameter has changed
    // since, so the answer would be the same.
    if (state_ == settled_) return false;
    for (const int index : candidates_[state_]) {
        const AnimatorTransition& t = controller_->transitions[index];
        if (t.exitTime && normalizedTime() < *t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const AnimatorCondition& c) { return Holds(c); }))
            continue;
        // Triggers are used up only by the transition that is taken. One that finds no match stays
        // set until a later transition uses it or ResetTrigger clears it.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters[c.parameter].kind == AnimatorParameterKind::Trigger)
                values_[c.parameter].b = false;
        // The triggers were cleared without going through Store, so the settled mark has to be
        // dropped here.
        settled_ = -1;
        Enter(t.to, t.duration);
        return true;
    }
    // Playback time moves on, so a state that waits for an exit time asks again next frame.
    if (!timed_[state_]) settled_ = state_;
    return false;
}

// The three factors multiply: 1 x 2 x 0.5 plays at normal speed. A negative product plays
// backwards and 0 holds the pose.
float Animator::StateSpeed() const {
    const AnimatorState& s = controller_->states[state_];
    const float multiplier = s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.0f;
    return speed * s.speed * multiplier;
}

// Called from the first Advance after a controller is set. Missing children are reported in a
// single warning and playback continues.
void Animator::Bind() {
    bound_ = true;
    const std::vector<std::string> missing = pose_.Bind(gameObject(), *controller_);
    if (missing.empty()) return;
    std::string list;
    for (const std::string& path : missing)
        list += (list.empty() ? "\"" : ", \"") + path + "\"";
    WarnOnce("controller \"" + controller_->name + "\" animates missing children " + list);
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || !(deltaTime > 0.0f) || !Running()) return;
    // Event handlers may swap the controller; keep this one alive until the frame is done.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    if (!bound_) Bind();
    // Comes before the clip is looked up, so a state entered now receives this frame's whole time
    // step. Exit times are thus tested against the time reached in the previous frame.
    TryTransition();

    const AnimationClip& clip = controller->states[state_].clip;
    const double from = playTime_;
    double to = from + static_cast<double>(deltaTime) * StateSpeed();
    // At its end such a clip gives `to` equal to `from`, so the last pose holds and its events do
    // not fire again.
    if (!clip.loop) to = std::clamp(to, 0.0, static_cast<double>(clip.length));
    const bool includeStart = fresh_;
    // At speed 0 the mark stays, so an event at time 0 is kept for the frame in which playback
    // starts moving.
    if (to != from) fresh_ = false;
    playTime_ = to;

    if (fadeDuration_ > 0.0f) {
        // Fades run on game time, whatever the state's speed: 0.05 seconds into a fade of 0.2 the
        // weight is 0.25.
        fadeElapsed_ += deltaTime;
        if (fadeElapsed_ >= fadeDuration_) fadeDuration_ = 0.0f;
    }
    const float weight = fadeDuration_ > 0.0f ? fadeElapsed_ / fadeDuration_ : 1.0f;
    // The pose first: a handler reads the tool where the strike lands.
    pose_.Apply(*controller, state_, clip.ClipTime(to), weight);
    FireEvents(from, to, includeStart);
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    crossed_.clear();
    controller_->states[state_].clip.EventsCrossed(from, to, includeStart, crossed_);
    if (crossed_.empty()) return;
    // Handlers may cause another state to start, switch this animator off or destroy its
    // object; whatever of this clip was still to come then does not fire.
    std::vector<const AnimationEvent*> events;
    // The list is moved to a local, so handlers that reach this object again cannot alter it
    // during the loop. It is handed back afterwards to reuse its memory.
    events.swap(crossed_);
    const std::uint64_t serial = playSerial_;
    for (const AnimationEvent* e : events) {
        Dispatch(e->method);
        // Comparing the state alone would miss a handler that restarts the same one.
        if (playSerial_ != serial || !Running()) break;
    }
    events.clear();
    crossed_.swap(events);
}

bool Animator::Running() const {
    return isActiveAndEnabled() && !gameObject().destroyRequested();
}

void Animator::Dispatch(const std::string& method) {
    bool handled = false;
    const auto& components = gameObject().components();
    // By index: a handler may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // An earlier handler of this same event may have disabled or removed the component.
        if (c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        // The call stands to the left of the ||, so later listeners still get the event once one
        // has taken it.
        if (auto* listener = dynamic_cast<AnimationEventListener*>(c))
            handled = listener->OnAnimationEvent(method) || handled;
    }
    if (!handled)
        WarnOnce("no listener took the event \"" + method + "\" of state \"" + currentStateName() +
                 "\"");
}

}  // namespace engine
