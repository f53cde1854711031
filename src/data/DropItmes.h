#pragma once

#include <cstdint>

// The fifteen droppable tools. Kind = value / 5 (0 sword, 1 axe, 2 pick), tier = value % 5 + 1.
enum class DropItmes : std::int32_t {
    Sword1 = 0,
    Sword2,
    Sword3,
    Sword4,
    Sword5,
    Axe1,
    Axe2,
    Axe3,
    Axe4,
    Axe5,
    Pick1,
    Pick2,
    Pick3,
    Pick4,
    Pick5,
};
