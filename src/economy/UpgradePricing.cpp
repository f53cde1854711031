/*
 * Works out linear upgrade prices from the level already held; no state is kept.
 */
#include "economy/UpgradePricing.h"

namespace UpgradePricing {

std::int32_t ToolPrice(float basePrice, float pricePerLevel, std::int32_t level) {
    // Base 10.6 and 2.5 per level at level 3 charge 10 + 7 = 17, though the sum is 18.1.
    return static_cast<std::int32_t>(basePrice) +
           static_cast<std::int32_t>(pricePerLevel * static_cast<float>(level));
}

bool CanAffordTool(float basePrice, float pricePerLevel, std::int32_t level, std::int32_t money) {
    return basePrice + pricePerLevel * static_cast<float>(level) <= static_cast<float>(money);
}

std::int32_t BackpackPrice(std::int32_t basePrice, std::int32_t pricePerLevel, std::int32_t level) {
    return basePrice + pricePerLevel * level;
}

}  // namespace UpgradePricing
