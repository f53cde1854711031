#pragma once

#include <cstdint>

// The price arithmetic of the upgrade tracks. Tool tracks have float tuning: the price shown and
// charged truncates the base and the level part separately, while affordability compares the
// untruncated sum, so a price of 17.5 shows 17 and needs 18 coins.
namespace UpgradePricing {

std::int32_t ToolPrice(float basePrice, float pricePerLevel, std::int32_t level);
bool CanAffordTool(float basePrice, float pricePerLevel, std::int32_t level, std::int32_t money);

std::int32_t BackpackPrice(std::int32_t basePrice, std::int32_t pricePerLevel, std::int32_t level);

}  // namespace UpgradePricing
