#pragma once

#include <cstdint>

// What a dropped pack holds.
struct BackpackData {
    std::int32_t Coin = 0;
    std::int32_t Wood = 0;
    std::int32_t Stone = 0;
};
