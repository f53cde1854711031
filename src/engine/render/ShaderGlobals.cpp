/*
 * Stores named floats and vectors in one map, where a getter answers only for the kind last
 * written.
 */
#include "engine/render/ShaderGlobals.h"

namespace engine {

void ShaderGlobals::set(std::string_view name, Value value) {
    // The map's transparent comparison looks up a string_view directly, so a std::string is built
    // only for a new name.
    auto it = values_.find(name);
    if (it == values_.end()) {
        values_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

void ShaderGlobals::setFloat(std::string_view name, float value) {
    set(name, value);
}

void ShaderGlobals::setVector(std::string_view name, glm::vec4 value) {
    set(name, value);
}

std::optional<float> ShaderGlobals::getFloat(std::string_view name) const {
    auto it = values_.find(name);
    // The kind is checked first because std::get throws on a mismatch.
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
    return std::get<float>(it->second);
}

std::optional<glm::vec4> ShaderGlobals::getVector(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end() || !std::holds_alternative<glm::vec4>(it->second)) {
        return std::nullopt;
    }
    return std::get<glm::vec4>(it->second);
}

}  // namespace engine
