/*
 * Runs the market window from button handlers and a refresh on every update. OnInit hands the
 * window, its button and the tutorial objects to the shared game data and binds the handlers. A
 * sale credits the quest, shortens the carried stack, empties a counter in the player's record and
 * adds the money. The handlers leave the display alone, since OnUpdate redraws prices and button
 * states from the record.
 */
#include "economy/MarketSystem.h"

#include <algorithm>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace {

void SetText(const engine::Ref<engine::UiText>& text, std::int64_t value) {
    if (text) text->text = std::to_string(value);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

void Flip(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(!object->activeSelf());
}

}  // namespace

void MarketSystem::OnInit() {
    game->ShopWindow = MarketWindow;
    // An unset button yields an empty reference, as gameObject() can't be called through it.
    game->ShopButton = OpenCloseMarketButton
                           ? engine::Ref<engine::GameObject>(OpenCloseMarketButton->gameObject())
                           : engine::Ref<engine::GameObject>();
    game->TutorFinguerOnButton = TutorFinguerOnBatton;
    game->TutorFinguerOnSell = TutorFinguerOnSell;
    game->Rays = Rays;

    const auto bind = [this](const engine::Ref<engine::Button>& button,
                             void (MarketSystem::*handler)()) {
        if (button) button->onClick.Add(engine::WhileAlive(this, handler));
    };
    bind(OpenCloseMarketButton, &MarketSystem::OnOpenCloseMarket);
    bind(SellWoodButton, &MarketSystem::SellWood);
    bind(SellStoneButton, &MarketSystem::SellStone);
    bind(SellAllButton, &MarketSystem::SellAll);
    // A tap on the shaded area around the window closes it, as the open button does.
    if (CloseArea)
        if (auto* closeButton = CloseArea->GetComponent<engine::Button>())
            bind(engine::Ref<engine::Button>(closeButton), &MarketSystem::OnOpenCloseMarket);
}

void MarketSystem::OnUpdate() {
    RefreshButtons();
    RefreshTexts();
}

void MarketSystem::OnOpenCloseMarket() {
    // Each object flips its own state, so the two stay in step only while both start out alike.
    Flip(MarketWindow);
    Flip(CloseArea);
}

void MarketSystem::SellWood() {
    Sell(*player->Wood, config->WoodMultiplyBySell());
}

void MarketSystem::SellStone() {
    Sell(*player->Stone, config->StoneMultiplyBySell());
}

void MarketSystem::SellAll() {
    SellWood();
    SellStone();
}

void MarketSystem::Sell(Corvel::Currency& holding, std::int32_t pricePerPiece) {
    // The amount is kept before the counter is cleared, because the quest, the stack and the price
    // all need it. Seven pieces at 3 each add 21.
    const std::int32_t sold = holding.Value;
    Corvel::CreditQuest(*player, Corvel::QuestKind::SellAtMarket, sold);
    TakeFromStack(sold);
    holding.Value = 0;
    player->Money->Value += sold * pricePerPiece;
}

void MarketSystem::TakeFromStack(std::int32_t pieces) {
    // The stack mirrors the counters; never erase past its end should they disagree.
    auto& stack = game->Stack;
    // Clamped before the cast: a negative count would turn into a huge unsigned number and empty
    // the whole stack.
    const auto count = static_cast<std::size_t>(std::max(pieces, 0));
    stack.erase(stack.begin(),
                stack.begin() + static_cast<std::ptrdiff_t>(std::min(count, stack.size())));
}

void MarketSystem::RefreshButtons() {
    const bool hasWood = player->Wood->Value > 0;
    const bool hasStone = player->Stone->Value > 0;
    SetInteractable(SellWoodButton, hasWood);
    SetInteractable(SellStoneButton, hasStone);
    // One kind is enough here, since the other then sells zero pieces and adds no money.
    SetInteractable(SellAllButton, hasWood || hasStone);
}

void MarketSystem::RefreshTexts() {
    // Widened to 64 bits so the products below can't overflow. With 4 wood at 2 and 3 stone at 5
    // the totals read 8, 15 and 23.
    const std::int64_t wood = player->Wood->Value;
    const std::int64_t stone = player->Stone->Value;
    const std::int64_t woodPrice = config->WoodMultiplyBySell();
    const std::int64_t stonePrice = config->StoneMultiplyBySell();
    SetText(WoodCountText, wood);
    SetText(CoinRewardBySellWoodText, woodPrice);
    SetText(AllCoinRewardBySellWoodText, wood * woodPrice);
    SetText(StoneCountText, stone);
    SetText(CoinRewardBySellStoneText, stonePrice);
    SetText(AllCoinRewardBySellStoneText, stone * stonePrice);
    SetText(CoinRewardBySellAllText, wood * woodPrice + stone * stonePrice);
}
