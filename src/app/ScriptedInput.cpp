/*
 * Reads scripted input from JSON. ParseInputAction turns one object into an action or an error
 * text, and recordings use it for their input lines as well. ParseInputScript applies it to each
 * non-blank line, adds the time and the line number for errors, and returns the actions sorted by
 * time. The first bad line ends the parsing, and no part of the script is returned.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <map>

namespace app {

namespace {

// A missing field and one of the wrong type both give none, so callers report them with the same
// message.
std::optional<float> Number(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<float>();
}

std::optional<std::string> Text(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    // An empty string counts as missing, which is why callers can ask for a non-empty value by
    // testing for none.
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// The result holds either the action or the reason it was refused. `typeField` is both the key
// looked up and the name quoted in the messages, so callers with another key get fitting errors.
std::variant<InputAction, std::string> ParseInputAction(const nlohmann::json& object,
                                                        const std::string& typeField) {
    static const std::map<std::string, InputAction::Kind> kinds = {
        {"down", InputAction::Kind::Down},
        {"move", InputAction::Kind::Move},
        {"up", InputAction::Kind::Up},
        {"key", InputAction::Kind::Key},
        {"click", InputAction::Kind::Click}};
    if (!object.is_object()) return std::string("expected a JSON object");
    const auto type = Text(object, typeField.c_str());
    if (!type) return "missing \"" + typeField + "\"";
    auto kind = kinds.find(*type);
    if (kind == kinds.end()) return "unknown " + typeField + " \"" + *type + "\"";

    InputAction action;
    action.kind = kind->second;
    switch (action.kind) {
        case InputAction::Kind::Down:
        case InputAction::Kind::Move:
        case InputAction::Kind::Up: {
            auto x = Number(object, "x");
            auto y = Number(object, "y");
            // Asks whether the keys are there, not whether they gave numbers. An "up" with neither
            // is a release at the pointer; one with only "x", or with a text as "x", falls through
            // to the error below and is not taken for a bare release.
            if (action.kind == InputAction::Kind::Up && !object.contains("x") &&
                !object.contains("y")) {
                action.atPointer = true;
                break;
            }
            if (!x || !y) return "\"" + *type + "\" needs numbers \"x\" and \"y\"";
            action.x = *x;
            action.y = *y;
            break;
        }
        case InputAction::Kind::Key: {
            auto key = Text(object, "key");
            if (!key) return std::string("\"key\" needs a non-empty \"key\"");
            action.key = *key;
            break;
        }
        case InputAction::Kind::Click: {
            auto ui = Text(object, "ui");
            if (!ui) return std::string("\"click\" needs a non-empty \"ui\" path");
            action.ui = *ui;
            break;
        }
    }
    return action;
}

std::variant<std::vector<TimedAction>, ScriptError> ParseInputScript(std::istream& in) {
    std::vector<TimedAction> actions;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // line in the file.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (object.is_discarded()) return ScriptError{number, "not valid JSON"};
        if (!object.is_object()) return ScriptError{number, "expected a JSON object"};
        auto t = object.find("t");
        if (t == object.end() || !t->is_number() || t->get<double>() < 0)
            return ScriptError{number, "needs a time \"t\" >= 0"};
        auto parsed = ParseInputAction(object, "type");
        if (auto* error = std::get_if<std::string>(&parsed)) return ScriptError{number, *error};
        actions.push_back({t->get<double>(), std::get<InputAction>(parsed)});
    }
    // InputFeed stops at the first action that is not yet due, and RunHeadless takes the last
    // one's time as the script's end, so both need this order. Times 2, 1, 1 in the file become 1,
    // 1, 2, with the two at 1 still in file order.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const TimedAction& a, const TimedAction& b) { return a.t < b.t; });
    return actions;
}

}  // namespace app
