#pragma once

#include <cstdint>

namespace Corvel {

// Names are registered with the type registry (RegisterFrameworkTypes).
enum class GameStateID : std::int32_t {
    Loading = 0,
    Menu = 1,
    Game = 2,
    Pause = 3,
    Result = 10,
    Shop = 20,
    Settings = 30,
};

}  // namespace Corvel
