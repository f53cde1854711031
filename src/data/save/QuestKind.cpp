#include "data/save/QuestKind.h"

#include <algorithm>

#include "data/save/PlayerData.h"

namespace Corvel {

void CreditQuest(PlayerData& player, QuestKind kind, std::int32_t amount) {
    QuestSave* quest = player.QuestSave.get();
    if (!quest || quest->Index != static_cast<std::int32_t>(kind)) return;
    quest->CollectedProgress += amount;
    // Only the market stops at the target; the claim window reads any progress past it alike.
    if (kind == QuestKind::SellAtMarket)
        quest->CollectedProgress =
            std::min(quest->CollectForCompletedQuest, quest->CollectedProgress);
}

}  // namespace Corvel
