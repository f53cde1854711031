/*
 * Answers one line of JSON at a time by driving the GameHost it was given. Handle checks the shape
 * of the command and deals with the named ones itself; the rest are parsed as input actions and
 * queued, to take effect when a later step runs. Time moves only through Step.
 */
#include "app/ControlSession.h"

#include "app/ScriptedInput.h"

namespace app {

namespace {

nlohmann::json Refuse(const std::string& why) {
    return {{"ok", false}, {"error", why}};
}

// Steps in one command are capped so a typo cannot hang the driver for hours.
constexpr long kMaxStepFrames = 1'000'000;

}  // namespace

nlohmann::json ControlSession::Handle(const std::string& line) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and is
    // refused like any other malformed command.
    nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    if (command.is_discarded() || !command.is_object()) return Refuse("not a JSON object");
    auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string()) return Refuse("missing \"cmd\"");
    const std::string name = cmd->get<std::string>();

    if (name == "step") return Step(command);
    if (name == "dump") {
        nlohmann::json answer = host_.Dump();
        answer["ok"] = true;
        return answer;
    }
    if (name == "ui") {
        nlohmann::json answer = host_.UiReport();
        answer["ok"] = true;
        return answer;
    }
    if (name == "screenshot") return Screenshot(command);
    if (name == "background") {
        if (background_)
            background_();
        else
            host_.Save();
        return {{"ok", true}};
    }
    if (name == "quit") {
        // Only sets a flag, so this command still gets its answer; the caller has to look at
        // quitRequested() afterwards.
        quit_ = true;
        return {{"ok", true}};
    }
    // The action's type is read from "cmd", the same key that named the commands above.
    auto parsed = ParseInputAction(command, "cmd");
    if (auto* error = std::get_if<std::string>(&parsed)) return Refuse(*error);
    if (auto error = host_.Queue(std::get<InputAction>(parsed))) return Refuse(*error);
    return {{"ok", true}};
}

nlohmann::json ControlSession::Step(const nlohmann::json& command) {
    long frames = 1;
    if (auto it = command.find("frames"); it != command.end()) {
        // The type is tested before the value is read. A number written as 2.0 is a float to the
        // JSON library and is refused, while 0 is allowed and just reports the current frame and
        // time.
        if (!it->is_number_integer() || it->get<long>() < 0 || it->get<long>() > kMaxStepFrames)
            return Refuse("\"frames\" must be a whole number from 0 to 1000000");
        frames = it->get<long>();
    }
    for (long i = 0; i < frames; ++i)
        host_.Step(static_cast<float>(dt_));
    // The scene is fetched again after the loop because a step may have replaced it with a new
    // one.
    return {{"ok", true},
            {"frame", host_.scene().time().frameCount},
            {"time", host_.scene().time().time}};
}

nlohmann::json ControlSession::Screenshot(const nlohmann::json& command) {
    auto file = command.find("file");
    if (file == command.end() || !file->is_string() || file->get<std::string>().empty())
        return Refuse("\"screenshot\" needs a \"file\"");
    if (!screenshot_) return Refuse("no renderer in this run (headless)");
    if (auto error = screenshot_(file->get<std::string>())) return Refuse(*error);
    return {{"ok", true}};
}

}  // namespace app
