/*
 * Loads controllers in three layers: LoadFile reads the bytes and calls Parse, Parse builds the
 * JSON document and calls FromJson, and FromJson lets ControllerReader check and convert it. An
 * error raised along the way carries the `file` label that was passed down.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/content/Json.h"

#include <fstream>
#include <sstream>

#include "engine/anim/AnimError.h"
#include "engine/anim/ControllerReader.h"

namespace engine {

// An unknown name gives -1. ControllerReader calls this on a half-filled controller, both to
// refuse duplicates and to resolve references.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

AnimatorController AnimatorController::FromJson(const nlohmann::ordered_json& json,
                                                const std::string& file, std::string name) {
    return ControllerReader(file).Read(json, std::move(name));
}

AnimatorController AnimatorController::Parse(std::string_view text, const std::string& file,
                                             std::string name) {
    // Runs on the raw text, so input nested too deeply is refused before any JSON value is built
    // from it.
    if (NestsDeeperThan(text, kDeepestJson)) throw AnimError(file, "", "nested too deeply");
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax fault, or a number past a double
        throw AnimError(file, "", std::string("not valid JSON: ") + e.what());
    }

    return FromJson(json, file, std::move(name));
}

AnimatorController AnimatorController::LoadFile(const std::filesystem::path& path,
                                                std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AnimError(path.string(), "", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    // Without a given name, "Animation/Player.json" is called "Player".
    if (name.empty()) name = path.stem().string();
    return Parse(text.str(), path.string(), std::move(name));
}

}  // namespace engine
