/*
 * Checks how much progress CreditQuest adds to a player's active quest. Each table row sets up a
 * quest and a credit, runs the call once and compares the progress afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"

using Corvel::QuestKind;

namespace {

struct Credit {
    const char* name;
    int activeIndex;  // -1: no active quest
    int progress;
    QuestKind kind;
    int amount;
    int expected;
};

class QuestCredit : public testing::TestWithParam<Credit> {};

}  // namespace

TEST_P(QuestCredit, AddsToTheActiveQuestOfItsKindOnly) {
    const Credit& c = GetParam();
    Corvel::PlayerData player;
    auto quest = std::make_shared<Corvel::QuestSave>();
    quest->Index = c.activeIndex;
    quest->CollectForCompletedQuest = 10;
    quest->CollectedProgress = c.progress;
    // With index -1 the quest stays out of the player but is still checked below, so its progress
    // must remain 2.
    if (c.activeIndex >= 0) player.QuestSave = quest;

    Corvel::CreditQuest(player, c.kind, c.amount);
    EXPECT_EQ(quest->CollectedProgress, c.expected);
}

// Pickups may pass the target of 10 (9 + 4 = 13), while market sales are cut off at it (7 + 5 = 12
// becomes 10).
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuestCredit,
    testing::Values(Credit{"MatchingKind", 6, 2, QuestKind::KillEnemy, 1, 3},
                    Credit{"OtherKind", 5, 2, QuestKind::KillEnemy, 1, 2},
                    Credit{"NoActiveQuest", -1, 2, QuestKind::KillEnemy, 1, 2},
                    Credit{"PickupsAddTheirValue", 0, 9, QuestKind::CollectWood, 4, 13},
                    Credit{"MarketStopsAtTheTarget", 4, 7, QuestKind::SellAtMarket, 5, 10},
                    Credit{"MarketBelowTheTarget", 4, 1, QuestKind::SellAtMarket, 5, 6}),
    [](const testing::TestParamInfo<Credit>& info) { return std::string(info.param.name); });
