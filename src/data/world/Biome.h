#pragma once

#include <cstdint>

// Material set of resource spots and enemy skins.
enum class Biome : std::int32_t { Biome1 = 0, Biome2 = 1, Biome3 = 2 };
