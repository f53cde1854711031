#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"
#include "framework/ui/UIScreen.h"

// The game screen's counters: carried load against capacity, money, wood and stone.
class GameUIScreen : public Corvel::UIScreen {
  public:
    engine::Ref<engine::UiText> InventoryCapacityText;
    engine::Ref<engine::UiText> MoneyCounterText;
    engine::Ref<engine::UiText> WoodCounterText;
    engine::Ref<engine::UiText> StoneCounterText;
};
