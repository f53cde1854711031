#pragma once

#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// One scripted input: pointer down/move/up at screen pixels (origin bottom left), a key press,
// or a click on a UI object given by its path.
struct InputAction {
    enum class Kind { Down, Move, Up, Key, Click };
    Kind kind = Kind::Down;
    float x = 0.0f;
    float y = 0.0f;
    // A bare "up": released wherever the pointer is.
    bool atPointer = false;
    std::string key;
    std::string ui;
};

// Reads the input fields of a JSON object whose kind is named by `typeField`.
std::variant<InputAction, std::string> ParseInputAction(const nlohmann::json& object,
                                                        const std::string& typeField);

struct TimedAction {
    double t = 0.0;
    InputAction action;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// JSON Lines; blank lines are skipped. Actions keep file order for equal times.
std::variant<std::vector<TimedAction>, ScriptError> ParseInputScript(std::istream& in);

}  // namespace app
