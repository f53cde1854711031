#pragma once

#include <stdexcept>

namespace engine {

// Thrown when the preference store cannot be opened or a read or write fails.
// The message names the database path and the reason.
class PrefsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
