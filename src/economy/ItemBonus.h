#pragma once

#include <memory>
#include <span>
#include <string>

namespace Corvel {
struct ItemData;
}

namespace engine {
class Random;
}

namespace loot {

// The weight of "nothing drops" against the drop chances of an enemy's tools.
inline constexpr float kNoDropWeight = 5.0f;

// A weighted pick among `probs` with kNoDropWeight for nothing: the index, or -1.
int Choose(std::span<const float> probs, engine::Random& random);

// What the item window announces: "+5 DAMAGE", "+2.5% SPEED" or nothing.
std::string BonusText(const Corvel::ItemData& item);

// The speed bonus of an axe or pick record in percent, the figure the item window announced;
// 0 for no record.
float SpeedBonusPercent(const std::shared_ptr<Corvel::ItemData>& item);

// A mining animation speed with the equipped tool's bonus on top of the upgrade's speed.
float WithToolBonus(float upgradeSpeed, const std::shared_ptr<Corvel::ItemData>& item);

}  // namespace loot
