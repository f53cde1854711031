#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/UIScreen.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

// The quest panel with its description, progress and reward, and the claim window that opens
// when the quest is done.
class QuestUIScreen : public Corvel::UIScreen {
  public:
    engine::Ref<engine::UiImage> QuestPanel;
    engine::Ref<engine::UiText> QuestDiscriptions;
    engine::Ref<engine::UiText> QuestDiscriptions2;
    engine::Ref<engine::UiText> RewardText;
    engine::Ref<engine::UiText> RewardText2;
    engine::Ref<engine::UiImage> QuestIconComplete;
    engine::Ref<engine::GameObject> ClaimWindow;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::Button> ClaimButton2;
    engine::Ref<engine::Button> CloseButton;
    // A hidden original; each coin of the reward flight is a copy.
    engine::Ref<engine::UiImage> DollarIcon;
    engine::Ref<engine::GameObject> SpawnDollarIconPoint;
    // The money counter the coins fly to.
    engine::Ref<engine::UiImage> DollarCounter;
};
