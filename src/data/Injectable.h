#pragma once

namespace Corvel {

// Base of the shared objects handed to systems by type (configuration, game data, player
// record), so a field can accept an object of its own class or of a derived one.
class Injectable {
  public:
    virtual ~Injectable() = default;
};

}  // namespace Corvel
