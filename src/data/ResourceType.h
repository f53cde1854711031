/*
 * Numbers the resources, with Money at -1, below zero-based Wood and Stone.
 */
#pragma once

#include <cstdint>

enum class ResourceType : std::int32_t { Money = -1, Wood = 0, Stone = 1 };
