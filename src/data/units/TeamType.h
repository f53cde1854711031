#pragma once

#include <cstdint>

// Side of a unit: who may hurt whom.
enum class TeamType : std::int32_t { PlayerTeam = 0, EnemyTeam = 1 };
