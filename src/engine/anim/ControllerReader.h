/*
 * Turns a parsed JSON document into an AnimatorController by descending through it, with a private
 * method for each kind of node. Each of these takes the value together with its JSON pointer, so a
 * failure can be reported at the exact place. The readers for states, transitions and conditions
 * also take the controller, and those for events and curves take their clip, so whatever they look
 * up there has to be filled in before the call.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Reads one controller document strictly; every problem is an AnimError with the file, the JSON
// pointer of the offending value and the reason.
class ControllerReader {
  public:
    using Json = nlohmann::ordered_json;

    explicit ControllerReader(std::string file) : file_(std::move(file)) {}

    AnimatorController Read(const Json& root, std::string name);

  private:
    // Never returns, so a caller can end a branch with it and needs no dummy result afterwards.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;
    // The keys are views in a temporary list, good for the length of the call and not to be
    // stored.
    void ExpectObject(const Json& value, const std::string& pointer,
                      std::initializer_list<std::string_view> keys) const;
    // Hands back a reference, not a copy, so the document has to outlive its use.
    const Json& Required(const Json& object, const char* key, const std::string& pointer) const;
    void ExpectArray(const Json& value, const std::string& pointer) const;
    float Number(const Json& value, const std::string& pointer) const;
    int Integer(const Json& value, const std::string& pointer) const;
    bool Bool(const Json& value, const std::string& pointer) const;
    std::string String(const Json& value, const std::string& pointer) const;
    std::string Name(const Json& value, const std::string& pointer) const;
    Vec3 Vector3(const Json& value, const std::string& pointer) const;

    AnimatorParameter ReadParameter(const Json& value, const std::string& pointer) const;
    AnimatorState ReadState(const Json& value, const std::string& pointer,
                            const AnimatorController& controller) const;
    AnimationClip ReadClip(const Json& value, const std::string& pointer) const;
    AnimationEvent ReadEvent(const Json& value, const std::string& pointer,
                             const AnimationClip& clip) const;
    AnimationCurve ReadCurve(const Json& value, const std::string& pointer,
                             const AnimationClip& clip) const;
    AnimatorTransition ReadTransition(const Json& value, const std::string& pointer,
                                      const AnimatorController& controller) const;
    AnimatorCondition ReadCondition(const Json& value, const std::string& pointer,
                                    const AnimatorController& controller) const;
    int StateIndex(const Json& value, const std::string& pointer,
                   const AnimatorController& controller, bool allowAny) const;

    // Given once at construction with no setter, so a reader belongs to one file.
    std::string file_;
};

}  // namespace engine
