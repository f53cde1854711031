#pragma once

#include <cstdint>

namespace Corvel {

class PlayerData;

// What a quest asks for. The value is `QuestSave::Index`, and also the quest's position in the
// tuning's quest list, which the content check holds to these fifteen.
enum class QuestKind : std::int32_t {
    CollectWood = 0,
    CollectStone = 1,
    UpgradeLighthouse = 2,  // a lighthouse reaches level 2 or more
    UpgradeShop = 3,
    SellAtMarket = 4,  // progress is the amount sold, capped at the target
    UpgradeSword = 5,
    KillEnemy = 6,
    InviteHelper = 7,
    UpgradeBackpack = 8,
    OpenLighthouse = 9,  // a lighthouse reaches level 1
    BuildTrolley = 10,
    DefendLighthouse = 11,  // a defense event ends, whatever its outcome
    UpgradeAxe = 12,
    UpgradePick = 13,
    BuildHelperHouse = 14,
};

inline constexpr std::int32_t kQuestKindCount = 15;

// Adds `amount` to the active quest when it is of `kind`; nothing otherwise. The one way any
// system credits a quest, so the market's cap and the kind test live in one place.
void CreditQuest(PlayerData& player, QuestKind kind, std::int32_t amount = 1);

}  // namespace Corvel
