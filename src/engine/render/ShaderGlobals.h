#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec4.hpp>

namespace engine {

// Global shader values by name: the game writes them, the renderer reads them each frame.
// A name holds one value; writing it again replaces value and kind.
class ShaderGlobals {
  public:
    void setFloat(std::string_view name, float value);
    void setVector(std::string_view name, glm::vec4 value);
    // Empty when the name is unset or holds the other kind.
    std::optional<float> getFloat(std::string_view name) const;
    std::optional<glm::vec4> getVector(std::string_view name) const;
    bool contains(std::string_view name) const { return values_.find(name) != values_.end(); }
    void clear() { values_.clear(); }

  private:
    using Value = std::variant<float, glm::vec4>;
    void set(std::string_view name, Value value);
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
