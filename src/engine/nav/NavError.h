#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised for bad build input, a failed bake and misuse of agent or obstacle handles.
class NavError : public std::runtime_error {
  public:
    explicit NavError(const std::string& message) : std::runtime_error("navigation: " + message) {}
};

}  // namespace engine
