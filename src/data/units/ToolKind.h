#pragma once

#include <cstdint>

#include "data/DropItmes.h"

// The three tool kinds, in the order their DropItmes values come: five tiers each.
enum class ToolKind : std::int32_t { Sword = 0, Axe = 1, Pick = 2 };

inline constexpr int kToolTiers = 5;

constexpr ToolKind KindOf(DropItmes item) {
    return static_cast<ToolKind>(static_cast<std::int32_t>(item) / kToolTiers);
}

// 1 .. 5.
constexpr int TierOf(DropItmes item) {
    return static_cast<std::int32_t>(item) % kToolTiers + 1;
}
