#pragma once

#include <cstdint>

// Who swings the tool: mined pieces fly to the player or drop at a helper's feet.
enum class MinerType : std::int32_t { Player = 0, Helper = 1 };
