#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/QuestUIScreen.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

namespace Corvel {
struct QuestSave;
}

// Always one quest on offer. The first fifteen come in a fixed order that the tutorial
// follows, then the trolley quest once, then random draws among the quests that make sense on
// the island as it stands. A finished quest pauses the game under the claim window; claiming
// pays the reward with a flight of coins and brings the next quest after a short delay.
class QuestSystem : public Corvel::GameSystemWithScreen<QuestUIScreen> {
    CORVEL_SYSTEM(QuestSystem)

  public:
    // Quests handed out in the fixed order before the draws begin.
    static constexpr std::int32_t kFixedOrderLength = 15;
    static constexpr int kDollarIcons = 5;
    static constexpr float kDollarIconInterval = 0.095f;

    // The candidate pool: quest objects of the player record.
    std::vector<std::shared_ptr<Corvel::QuestSave>> quests;
    // The completion event of the current quest has been sent.
    bool invokeEvent = false;

    void OnInit() override;
    void OnUpdate() override;

    void InitializeQuests();
    void ActivateQuest();
    void UpdateQuestProgressUI();
    // Claims the active quest (any claim button, or the Q key).
    void QuestCompleted();

    // The reward of every quest.
    std::int32_t Reward() const;
    // The claim window is up and the game waits for the claim.
    bool Claimable() const;

  private:
    engine::Routine DelayBeforeQuestCompleted();

    std::shared_ptr<Corvel::QuestSave> FixedOrderQuest(std::int32_t handedOut) const;
    std::shared_ptr<Corvel::QuestSave> DrawQuest();
    void TakeOut(std::int32_t index);
    bool AnyOpenedLighthouseUpgradable() const;
    void SetProgressAndTarget(Corvel::QuestSave& quest) const;
    void PanelEntrance();
    void SpawnDollarIcon();
    void Save() const;

    engine::Vec2 panelRest_{0.0f};
};
