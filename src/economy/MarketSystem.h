#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace Corvel {
struct Currency;
}

// The market window: sells everything carried of one kind, or both kinds, at the configured
// price per piece. Sales change the record in place; the next save elsewhere stores them.
class MarketSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(MarketSystem)

  public:
    // Set in the scene.
    engine::Ref<engine::Button> OpenCloseMarketButton;
    engine::Ref<engine::Button> SellWoodButton;
    engine::Ref<engine::UiText> WoodCountText;
    engine::Ref<engine::UiText> CoinRewardBySellWoodText;
    engine::Ref<engine::UiText> AllCoinRewardBySellWoodText;
    engine::Ref<engine::Button> SellStoneButton;
    engine::Ref<engine::UiText> StoneCountText;
    engine::Ref<engine::UiText> CoinRewardBySellStoneText;
    engine::Ref<engine::UiText> AllCoinRewardBySellStoneText;
    engine::Ref<engine::Button> SellAllButton;
    engine::Ref<engine::UiText> CoinRewardBySellAllText;
    engine::Ref<engine::GameObject> MarketWindow;
    engine::Ref<engine::GameObject> CloseArea;
    engine::Ref<engine::GameObject> TutorFinguerOnBatton;
    engine::Ref<engine::GameObject> TutorFinguerOnSell;
    engine::Ref<engine::GameObject> Rays;

    // The quest kind that sales advance.

    void OnInit() override;
    void OnUpdate() override;

  private:
    void OnOpenCloseMarket();
    void SellWood();
    void SellStone();
    void SellAll();

    void Sell(Corvel::Currency& holding, std::int32_t pricePerPiece);
    void TakeFromStack(std::int32_t pieces);
    void RefreshButtons();
    void RefreshTexts();
};
