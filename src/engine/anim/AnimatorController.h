#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bool parameters; triggers always start unset
};

// If/IfNot test a bool or a trigger; Greater/Less a float or an int; Equals/NotEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter that multiplies the speed, or -1
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Normalised time of the source state that must have been reached (1 = one pass of the
    // clip), or none.
    std::optional<float> exitTime;
    float duration = 0.0f;  // seconds of crossfade; 0 switches at once
    // For a transition from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// The state graph an Animator plays, read from content: parameters with their defaults, states
// with their clips, and transitions. Immutable once loaded; animators share it.
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Transitions from any state first, then the others, each group in file order: the order
    // in which an animator tries them.
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    // Strict reading: an unknown key, a value of the wrong type, a reference to an unknown
    // state or parameter, an event without a method... is an AnimError naming `file`, the JSON
    // pointer and the reason.
    static AnimatorController FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                       std::string name = {});
    static AnimatorController Parse(std::string_view text, const std::string& file,
                                    std::string name = {});
    static AnimatorController LoadFile(const std::filesystem::path& path, std::string name = {});
};

}  // namespace engine
