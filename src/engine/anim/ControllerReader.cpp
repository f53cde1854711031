/*
 * Converts a parsed JSON document into an AnimatorController and stops at the first rule it
 * breaks. Read goes down through the sections and hands each value on with its JSON pointer, so
 * Fail can say exactly where the fault lies. Small typed readers check the kind of a value before
 * converting it, and the readers of whole objects refuse unknown keys first. The order of sections
 * matters: parameters are stored before states, and states before the default state and the
 * transitions, because names are resolved to indices in the lists filled so far. An optional key
 * that is left out keeps the default of its struct.
 */
#include "engine/anim/ControllerReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/anim/AnimError.h"

namespace engine {

namespace {

// Stands for "from any state" in a transition's "from". ReadState refuses it as a state name, so
// the two cannot be confused.
constexpr const char* kAny = "Any";

// Escapes a key as JSON Pointer requires, since "/" separates the steps of a pointer. One pass
// over the input keeps the added "~" from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The root pointer is the empty string, so At("", "states") gives "/states", and At("/states/0",
// "clip") gives "/states/0/clip".
std::string At(const std::string& pointer, const std::string& key) {
    return pointer + "/" + Escape(key);
}
std::string At(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// The three number types share one wording, so 1.5 where an integer is wanted reads "expected an
// integer, got a number".
const char* KindName(const nlohmann::ordered_json& v) {
    switch (v.type()) {
        case nlohmann::ordered_json::value_t::null:
            return "null";
        case nlohmann::ordered_json::value_t::object:
            return "an object";
        case nlohmann::ordered_json::value_t::array:
            return "an array";
        case nlohmann::ordered_json::value_t::string:
            return "a string";
        case nlohmann::ordered_json::value_t::boolean:
            return "a boolean";
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// True for the modes that compare against a threshold; If and IfNot take none.
bool IsComparison(ConditionMode mode) {
    return mode != ConditionMode::If && mode != ConditionMode::IfNot;
}

}  // namespace

// Does not return. Callers count on that: the code after a failed check uses the iterator, index
// or value as if the check had passed.
void ControllerReader::Fail(const std::string& pointer, const std::string& reason) const {
    throw AnimError(file_, pointer, reason);
}

// `keys` lists what may appear, not what must; presence is checked by Required. A misspelt
// optional key is therefore reported instead of silently leaving the default in place.
void ControllerReader::ExpectObject(const Json& value, const std::string& pointer,
                                    std::initializer_list<std::string_view> keys) const {
    if (!value.is_object())
        Fail(pointer, std::string("expected an object, got ") + KindName(value));
    for (const auto& item : value.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
            Fail(At(pointer, item.key()), "unknown key \"" + item.key() + "\"");
    }
}

// The result refers into `object`, so it is valid as long as the document is. A missing key is
// reported at the pointer it would have had.
const ControllerReader::Json& ControllerReader::Required(const Json& object, const char* key,
                                                         const std::string& pointer) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(At(pointer, key), "missing");
    return *it;
}

void ControllerReader::ExpectArray(const Json& value, const std::string& pointer) const {
    if (!value.is_array()) Fail(pointer, std::string("expected an array, got ") + KindName(value));
}

float ControllerReader::Number(const Json& value, const std::string& pointer) const {
    if (!value.is_number()) Fail(pointer, std::string("expected a number, got ") + KindName(value));
    const double d = value.get<double>();
    // Tested after narrowing, because a finite double can still be too large for a float: 1e39
    // parses, becomes infinite as a float and is refused.
    if (!std::isfinite(static_cast<float>(d))) Fail(pointer, "number out of range");
    return static_cast<float>(d);
}

int ControllerReader::Integer(const Json& value, const std::string& pointer) const {
    // Goes by how the number was written: 2.0 is stored as floating point and refused, although
    // its value is whole.
    if (!value.is_number_integer())
        Fail(pointer, std::string("expected an integer, got ") + KindName(value));
    const auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(pointer, "integer out of range");
    return static_cast<int>(v);
}

bool ControllerReader::Bool(const Json& value, const std::string& pointer) const {
    // 0 and 1 do not stand in for false and true.
    if (!value.is_boolean())
        Fail(pointer, std::string("expected a boolean, got ") + KindName(value));
    return value.get<bool>();
}

std::string ControllerReader::String(const Json& value, const std::string& pointer) const {
    if (!value.is_string()) Fail(pointer, std::string("expected a string, got ") + KindName(value));
    return value.get<std::string>();
}

// For names that are stored or looked up. The empty string is refused here, ahead of the duplicate
// and unknown-name checks.
std::string ControllerReader::Name(const Json& value, const std::string& pointer) const {
    std::string s = String(value, pointer);
    if (s.empty()) Fail(pointer, "empty name");
    return s;
}

Vec3 ControllerReader::Vector3(const Json& value, const std::string& pointer) const {
    // The size has to be known before indexing, since reading past the end of a const JSON array
    // is undefined. An array of the wrong length gets this message too.
    if (!value.is_array() || value.size() != 3)
        Fail(pointer, std::string("expected [x, y, z], got ") + KindName(value));
    return {Number(value[0], At(pointer, 0)), Number(value[1], At(pointer, 1)),
            Number(value[2], At(pointer, 2))};
}

// The name comes from the caller; a "name" key at the root of the document is refused as unknown.
AnimatorController ControllerReader::Read(const Json& root, std::string name) {
    ExpectObject(root, "", {"parameters", "states", "defaultState", "transitions"});
    AnimatorController c;
    c.name = std::move(name);

    // Without this section the controller has no parameters, and a state or condition that names
    // one fails as an unknown parameter.
    if (auto it = root.find("parameters"); it != root.end()) {
        ExpectArray(*it, "/parameters");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string p = At("/parameters", i);
            AnimatorParameter parameter = ReadParameter((*it)[i], p);
            // Looked up before the push, so a parameter is compared with the earlier ones and the
            // second of a pair is the one reported.
            if (c.FindParameter(parameter.name) >= 0)
                Fail(At(p, "name"), "duplicate parameter \"" + parameter.name + "\"");
            c.parameters.push_back(std::move(parameter));
        }
    }

    const Json& states = Required(root, "states", "");
    ExpectArray(states, "/states");
    // `defaultState` starts at 0, which needs a first state to point to.
    if (states.empty()) Fail("/states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string p = At("/states", i);
        AnimatorState state = ReadState(states[i], p, c);
        if (c.FindState(state.name) >= 0)
            Fail(At(p, "name"), "duplicate state \"" + state.name + "\"");
        c.states.push_back(std::move(state));
    }

    // Left out, the first state in the file is the default. "Any" is not accepted here.
    if (auto it = root.find("defaultState"); it != root.end())
        c.defaultState = StateIndex(*it, "/defaultState", c, false);

    if (auto it = root.find("transitions"); it != root.end()) {
        ExpectArray(*it, "/transitions");
        // The states are complete by now, so a transition may lead to one written anywhere in the
        // list.
        for (std::size_t i = 0; i < it->size(); ++i)
            c.transitions.push_back(ReadTransition((*it)[i], At("/transitions", i), c));
        // Puts the transitions from any state first. Being stable, the sort keeps file order
        // within both groups: Idle to Run, Any to Hit, Run to Idle, Any to Die becomes Any to Hit,
        // Any to Die, Idle to Run, Run to Idle.
        std::stable_sort(c.transitions.begin(), c.transitions.end(),
                         [](const AnimatorTransition& a, const AnimatorTransition& b) {
                             return (a.from == AnimatorTransition::kAnyState) &&
                                    (b.from != AnimatorTransition::kAnyState);
                         });
    }
    return c;
}

// The kind is settled before the default, because it decides which type the default must have and
// which field receives it.
AnimatorParameter ControllerReader::ReadParameter(const Json& value,
                                                  const std::string& pointer) const {
    ExpectObject(value, pointer, {"name", "kind", "default"});
    AnimatorParameter parameter;
    parameter.name = Name(Required(value, "name", pointer), At(pointer, "name"));
    const std::string kindPointer = At(pointer, "kind");
    const std::string kind = String(Required(value, "kind", pointer), kindPointer);
    if (kind == "Float")
        parameter.kind = AnimatorParameterKind::Float;
    else if (kind == "Int")
        parameter.kind = AnimatorParameterKind::Int;
    else if (kind == "Bool")
        parameter.kind = AnimatorParameterKind::Bool;
    else if (kind == "Trigger")
        parameter.kind = AnimatorParameterKind::Trigger;
    else
        Fail(kindPointer, "unknown kind \"" + kind + "\" (Float, Int, Bool or Trigger)");

    auto it = value.find("default");
    // With no default given, the parameter starts at 0 or false.
    if (it == value.end()) return parameter;
    const std::string p = At(pointer, "default");
    switch (parameter.kind) {
        case AnimatorParameterKind::Float:
            parameter.defaultFloat = Number(*it, p);
            break;
        case AnimatorParameterKind::Int:
            parameter.defaultInt = Integer(*it, p);
            break;
        case AnimatorParameterKind::Bool:
            parameter.defaultBool = Bool(*it, p);
            break;
        case AnimatorParameterKind::Trigger:
            Fail(p, "a trigger has no default");
    }
    return parameter;
}

// `controller` already holds the parameters, which the speed parameter is looked up in.
AnimatorState ControllerReader::ReadState(const Json& value, const std::string& pointer,
                                          const AnimatorController& controller) const {
    ExpectObject(value, pointer, {"name", "clip", "speed", "speedParameter"});
    AnimatorState state;
    const std::string namePointer = At(pointer, "name");
    state.name = Name(Required(value, "name", pointer), namePointer);
    if (state.name == kAny) Fail(namePointer, "\"Any\" is reserved for transitions");
    state.clip = ReadClip(Required(value, "clip", pointer), At(pointer, "clip"));
    // Any finite number passes, zero and negative ones included.
    if (auto it = value.find("speed"); it != value.end())
        state.speed = Number(*it, At(pointer, "speed"));
    if (auto it = value.find("speedParameter"); it != value.end()) {
        const std::string p = At(pointer, "speedParameter");
        const std::string parameter = Name(*it, p);
        state.speedParameter = controller.FindParameter(parameter);
        // The order of these two checks matters: an unknown name gives -1, which must not reach
        // the index into `parameters` below.
        if (state.speedParameter < 0) Fail(p, "unknown parameter \"" + parameter + "\"");
        if (controller.parameters[state.speedParameter].kind != AnimatorParameterKind::Float)
            Fail(p, "speed parameter \"" + parameter + "\" is not a Float");
    }
    return state;
}

// The length is read first because ReadEvent and ReadCurve check their times against it, using the
// clip while it is still being filled.
AnimationClip ControllerReader::ReadClip(const Json& value, const std::string& pointer) const {
    ExpectObject(value, pointer, {"length", "loop", "events", "curves"});
    AnimationClip clip;
    const std::string lengthPointer = At(pointer, "length");
    clip.length = Number(Required(value, "length", pointer), lengthPointer);
    // Zero is refused as well as negative values.
    if (!(clip.length > 0.0f)) Fail(lengthPointer, "length must be above 0");
    if (auto it = value.find("loop"); it != value.end()) clip.loop = Bool(*it, At(pointer, "loop"));

    if (auto it = value.find("events"); it != value.end()) {
        const std::string p = At(pointer, "events");
        ExpectArray(*it, p);
        for (std::size_t i = 0; i < it->size(); ++i)
            clip.events.push_back(ReadEvent((*it)[i], At(p, i), clip));
        // Playback needs events by time, while the file may list them in any order. Events at the
        // same time keep their file order: a at 0.5, b at 0.2 and c at 0.5 become b, a, c.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (auto it = value.find("curves"); it != value.end()) {
        const std::string p = At(pointer, "curves");
        ExpectArray(*it, p);
        // AnimatorPose::Bind would let the later of two curves on one path and property win, so a
        // duplicate is refused here instead. "Body" may still have one curve each for position,
        // rotation and scale.
        std::set<std::pair<std::string, CurveProperty>> seen;
        for (std::size_t i = 0; i < it->size(); ++i) {
            AnimationCurve curve = ReadCurve((*it)[i], At(p, i), clip);
            if (!seen.insert({curve.path, curve.property}).second)
                Fail(At(p, i), "a second curve for the same path and property");
            clip.curves.push_back(std::move(curve));
        }
    }
    return clip;
}

AnimationEvent ControllerReader::ReadEvent(const Json& value, const std::string& pointer,
                                           const AnimationClip& clip) const {
    ExpectObject(value, pointer, {"time", "method"});
    AnimationEvent event;
    const std::string timePointer = At(pointer, "time");
    event.time = Number(Required(value, "time", pointer), timePointer);
    // Both ends belong to the clip: with a length of 2, events at 0 and at 2 are accepted and one
    // at 2.1 is not.
    if (event.time < 0.0f || event.time > clip.length)
        Fail(timePointer, "event time outside the clip [0, length]");
    const std::string methodPointer = At(pointer, "method");
    // Read with String rather than Name so that an empty value gets a message of its own.
    event.method = String(Required(value, "method", pointer), methodPointer);
    if (event.method.empty()) Fail(methodPointer, "empty method name");
    return event;
}

AnimationCurve ControllerReader::ReadCurve(const Json& value, const std::string& pointer,
                                           const AnimationClip& clip) const {
    ExpectObject(value, pointer, {"path", "property", "interpolation", "relative", "keys"});
    AnimationCurve curve;
    const std::string pathPointer = At(pointer, "path");
    curve.path = String(Required(value, "path", pointer), pathPointer);
    // Requires non-empty steps between the slashes, so "/Body", "Body/" and "Body//ArmR" fail.
    // Emptiness is tested first because front and back are undefined on an empty string. Whether
    // the child exists is found out later, by AnimatorPose::Bind.
    if (curve.path.empty() || curve.path.front() == '/' || curve.path.back() == '/' ||
        curve.path.find("//") != std::string::npos)
        Fail(pathPointer, "expected a child path like \"Body/ArmR\"");

    const std::string propertyPointer = At(pointer, "property");
    const std::string property = String(Required(value, "property", pointer), propertyPointer);
    if (property == "localPosition")
        curve.property = CurveProperty::LocalPosition;
    else if (property == "localEuler")
        curve.property = CurveProperty::LocalEuler;
    else if (property == "localScale")
        curve.property = CurveProperty::LocalScale;
    else
        Fail(propertyPointer,
             "unknown property \"" + property + "\" (localPosition, localEuler or localScale)");

    // Left out, the interpolation stays as AnimationCurve initialises it.
    if (auto it = value.find("interpolation"); it != value.end()) {
        const std::string p = At(pointer, "interpolation");
        const std::string mode = String(*it, p);
        if (mode == "Linear")
            curve.interpolation = CurveInterpolation::Linear;
        else if (mode == "Smooth")
            curve.interpolation = CurveInterpolation::Smooth;
        else
            Fail(p, "unknown interpolation \"" + mode + "\" (Linear or Smooth)");
    }

    if (auto it = value.find("relative"); it != value.end())
        curve.relative = Bool(*it, At(pointer, "relative"));

    const std::string keysPointer = At(pointer, "keys");
    const Json& keys = Required(value, "keys", pointer);
    ExpectArray(keys, keysPointer);
    if (keys.empty()) Fail(keysPointer, "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string p = At(keysPointer, i);
        ExpectObject(keys[i], p, {"t", "value"});
        CurveKey key;
        const std::string tPointer = At(p, "t");
        key.t = Number(Required(keys[i], "t", p), tPointer);
        // Keys need not reach either end of the clip; a single key anywhere in it is enough.
        if (key.t < 0.0f || key.t > clip.length) Fail(tPointer, "key time outside the clip");
        // Strictly increasing, so no two keys share a time: 0, 0.5, 0.5 fails at the third. The
        // empty test spares the first key, which has nothing before it.
        if (!curve.keys.empty() && key.t <= curve.keys.back().t)
            Fail(tPointer, "key times must increase");
        key.value = Vector3(Required(keys[i], "value", p), At(p, "value"));
        curve.keys.push_back(key);
    }
    return curve;
}

// Turns a state name into its index. With `allowAny` false, "Any" is looked up like another name
// and fails as unknown, since no state can bear it.
int ControllerReader::StateIndex(const Json& value, const std::string& pointer,
                                 const AnimatorController& controller, bool allowAny) const {
    const std::string name = Name(value, pointer);
    if (allowAny && name == kAny) return AnimatorTransition::kAnyState;
    const int index = controller.FindState(name);
    if (index < 0) Fail(pointer, "unknown state \"" + name + "\"");
    return index;
}

AnimatorTransition ControllerReader::ReadTransition(const Json& value, const std::string& pointer,
                                                    const AnimatorController& controller) const {
    ExpectObject(value, pointer,
                 {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition t;
    // A transition may start from any state but must lead to a definite one.
    t.from = StateIndex(Required(value, "from", pointer), At(pointer, "from"), controller, true);
    t.to = StateIndex(Required(value, "to", pointer), At(pointer, "to"), controller, false);
    if (auto it = value.find("conditions"); it != value.end()) {
        const std::string p = At(pointer, "conditions");
        ExpectArray(*it, p);
        for (std::size_t i = 0; i < it->size(); ++i)
            t.conditions.push_back(ReadCondition((*it)[i], At(p, i), controller));
    }
    if (auto it = value.find("exitTime"); it != value.end()) {
        const std::string p = At(pointer, "exitTime");
        t.exitTime = Number(*it, p);
        // There is no upper limit: 2.5 waits until halfway through the third pass of the clip.
        if (*t.exitTime < 0.0f) Fail(p, "exit time below 0");
    }
    // An empty "conditions" array counts as having none. Such a transition would have nothing to
    // wait for.
    if (t.conditions.empty() && !t.exitTime)
        Fail(pointer, "a transition needs conditions or an exit time");
    if (auto it = value.find("duration"); it != value.end()) {
        const std::string p = At(pointer, "duration");
        t.duration = Number(*it, p);
        // 0 is allowed and means no crossfade.
        if (t.duration < 0.0f) Fail(p, "duration below 0");
    }
    if (auto it = value.find("canTransitionToSelf"); it != value.end()) {
        const std::string p = At(pointer, "canTransitionToSelf");
        t.canTransitionToSelf = Bool(*it, p);
        // Goes by the presence of the key, so even an explicit false is refused on a transition
        // from a named state.
        if (t.from != AnimatorTransition::kAnyState)
            Fail(p, "only a transition from \"Any\" can have canTransitionToSelf");
    }
    return t;
}

// Checks the parameter first, then the mode against the parameter's kind, then the threshold
// against the mode, each step relying on the one before.
AnimatorCondition ControllerReader::ReadCondition(const Json& value, const std::string& pointer,
                                                  const AnimatorController& controller) const {
    ExpectObject(value, pointer, {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    const std::string parameterPointer = At(pointer, "parameter");
    const std::string parameter = Name(Required(value, "parameter", pointer), parameterPointer);
    c.parameter = controller.FindParameter(parameter);
    if (c.parameter < 0) Fail(parameterPointer, "unknown parameter \"" + parameter + "\"");
    const AnimatorParameterKind kind = controller.parameters[c.parameter].kind;

    const std::string modePointer = At(pointer, "mode");
    const std::string mode = String(Required(value, "mode", pointer), modePointer);
    // Mode names must match these spellings exactly, capitals included.
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    auto found = std::find_if(std::begin(kModes), std::end(kModes),
                              [&](const auto& m) { return mode == m.first; });
    if (found == std::end(kModes))
        Fail(modePointer,
             "unknown mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals or NotEqual)");
    c.mode = found->second;

    // Bools and triggers accept the same modes. The checks below leave If and IfNot for them,
    // Greater and Less for a Float, and Greater, Less, Equals and NotEqual for an Int.
    const bool flag = kind == AnimatorParameterKind::Bool || kind == AnimatorParameterKind::Trigger;
    if (!IsComparison(c.mode) && !flag)
        Fail(modePointer,
             mode + " needs a Bool or Trigger parameter, \"" + parameter + "\" is not");
    if ((c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less) && flag)
        Fail(modePointer, mode + " needs a Float or Int parameter, \"" + parameter + "\" is not");
    // Bools and triggers are turned away here as well as floats, since the check above covers
    // Greater and Less alone.
    if ((c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual) &&
        kind != AnimatorParameterKind::Int)
        Fail(modePointer, mode + " needs an Int parameter, \"" + parameter + "\" is not");

    auto it = value.find("threshold");
    const std::string thresholdPointer = At(pointer, "threshold");
    if (!IsComparison(c.mode)) {
        // A threshold that would have no effect is an error rather than being ignored; without
        // one, the field stays at 0.
        if (it != value.end()) Fail(thresholdPointer, mode + " takes no threshold");
        return c;
    }
    if (it == value.end()) Fail(thresholdPointer, "missing");
    // Equality needs a whole number, so 2.5 is refused for Equals, while Greater accepts 2.5 even
    // on an Int parameter.
    if (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual)
        c.threshold = static_cast<float>(Integer(*it, thresholdPointer));
    else
        c.threshold = Number(*it, thresholdPointer);
    return c;
}

}  // namespace engine
