/*
 * Picks a drop by weight and turns a tool's bonus fields into the announced text and the speed
 * factor, both scaled by TimesTen so they agree.
 */
#include "economy/ItemBonus.h"

#include <numeric>

#include "data/save/PlayerData.h"
#include "engine/core/Random.h"
#include "framework/utils/Format.h"

namespace loot {

namespace {

// Worked out in double so 0.55 reads as 5.5 and not as 5.5000005.
float TimesTen(float value) {
    return static_cast<float>(static_cast<double>(value) * 10.0);
}

}  // namespace

// Walks the weights, subtracting each from r until r falls inside one. Weights 3 and 2 total 10
// with the no-drop 5: r = 4 gives index 1, r = 7 gives -1.
int Choose(std::span<const float> probs, engine::Random& random) {
    const float total = std::accumulate(probs.begin(), probs.end(), kNoDropWeight);
    float r = total * random.Value();
    for (std::size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<int>(i);
        r -= probs[i];
    }
    return -1;
}

std::string BonusText(const Corvel::ItemData& item) {
    if (item.DamageEffect != 0.0f) return "+" + Corvel::FormatFloat(item.DamageEffect) + " DAMAGE";
    if (item.PickSpeed != 0.0f)
        return "+" + Corvel::FormatFloat(TimesTen(item.PickSpeed)) + "% SPEED";
    if (item.AxeSpeed != 0.0f)
        return "+" + Corvel::FormatFloat(TimesTen(item.AxeSpeed)) + "% SPEED";
    return "";
}

float SpeedBonusPercent(const std::shared_ptr<Corvel::ItemData>& item) {
    if (!item) return 0.0f;
    return TimesTen(item->PickSpeed != 0.0f ? item->PickSpeed : item->AxeSpeed);
}

// A PickSpeed of 0.5 is 5 percent, so speed 2 becomes 2.1.
float WithToolBonus(float upgradeSpeed, const std::shared_ptr<Corvel::ItemData>& item) {
    return upgradeSpeed * (1.0f + SpeedBonusPercent(item) / 100.0f);
}

}  // namespace loot
