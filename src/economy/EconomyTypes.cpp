/*
 * Makes the economy's components known to the content system and packages them as a game area.
 * RegisterEconomyTypes lists the types together with the fields a scene may set, and EconomyArea
 * passes it to the host along with the function that writes the economy's dump. Both run only when
 * the host calls them. Unlike the world types, the field lists are written out here, so the
 * members named must be accessible to a free function.
 */
#include "economy/EconomyTypes.h"

#include "economy/CreateMoneySystem.h"
#include "economy/DropItemsSystem.h"
#include "economy/EconomyDump.h"
#include "economy/InFrontOfCamera.h"
#include "economy/MarketSystem.h"
#include "economy/QuestSystem.h"
#include "economy/QuestUIScreen.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeSystem.h"
#include "economy/UpgradeUIScreen.h"
#include "engine/content/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void RegisterEconomyTypes(engine::TypeRegistry& registry) {
    // Ties the text used in content to the enumerators, which lets the UpgradeType field of an
    // UpgradeButton be written as a name such as "Axe".
    registry.Enum<UpgradeType>("UpgradeType", {{"Axe", UpgradeType::Axe},
                                               {"Pick", UpgradeType::Pick},
                                               {"Sword", UpgradeType::Sword},
                                               {"Inventory", UpgradeType::Inventory}});
    // The market's buttons, texts and windows are separate scene objects, so the system finds them
    // through these references and not by searching the scene.
    registry.Component<MarketSystem>("MarketSystem")
        .Field("OpenCloseMarketButton", &MarketSystem::OpenCloseMarketButton)
        .Field("SellWoodButton", &MarketSystem::SellWoodButton)
        .Field("WoodCountText", &MarketSystem::WoodCountText)
        .Field("CoinRewardBySellWoodText", &MarketSystem::CoinRewardBySellWoodText)
        .Field("AllCoinRewardBySellWoodText", &MarketSystem::AllCoinRewardBySellWoodText)
        .Field("SellStoneButton", &MarketSystem::SellStoneButton)
        .Field("StoneCountText", &MarketSystem::StoneCountText)
        .Field("CoinRewardBySellStoneText", &MarketSystem::CoinRewardBySellStoneText)
        .Field("AllCoinRewardBySellStoneText", &MarketSystem::AllCoinRewardBySellStoneText)
        .Field("SellAllButton", &MarketSystem::SellAllButton)
        .Field("CoinRewardBySellAllText", &MarketSystem::CoinRewardBySellAllText)
        .Field("MarketWindow", &MarketSystem::MarketWindow)
        .Field("CloseArea", &MarketSystem::CloseArea)
        .Field("TutorFinguerOnBatton", &MarketSystem::TutorFinguerOnBatton)
        .Field("TutorFinguerOnSell", &MarketSystem::TutorFinguerOnSell)
        .Field("Rays", &MarketSystem::Rays);
    registry.Component<UpgradeButton>("UpgradeButton")
        .Field("PriceText", &UpgradeButton::PriceText)
        .Field("LevelText", &UpgradeButton::LevelText)
        .Field("Icon", &UpgradeButton::Icon)
        .Field("Button", &UpgradeButton::Button)
        .Field("UpgradeType", &UpgradeButton::UpgradeType);
    // Base adds the fields of the common screen type, so only this screen's own buttons are
    // listed. QuestUIScreen below is built the same way.
    registry.Component<UpgradeUIScreen>("UpgradeUIScreen")
        .Base<Corvel::UIScreen>()
        .Field("SwordUpgradButton", &UpgradeUIScreen::SwordUpgradButton)
        .Field("AxeUpgradButton", &UpgradeUIScreen::AxeUpgradButton)
        .Field("PickUpgradButton", &UpgradeUIScreen::PickUpgradButton)
        .Field("InventoryUpgradButton", &UpgradeUIScreen::InventoryUpgradButton)
        .Field("CloseUpgradeScreenButton", &UpgradeUIScreen::CloseUpgradeScreenButton);
    registry.Component<UpgradeSystem>("UpgradeSystem")
        .Field("upgradeEffect", &UpgradeSystem::upgradeEffect)
        .Field("swordUpgradeTutorFinguer", &UpgradeSystem::swordUpgradeTutorFinguer)
        .Field("inventoryUpgradeTutorFinguer", &UpgradeSystem::inventoryUpgradeTutorFinguer);
    registry.Component<QuestUIScreen>("QuestUIScreen")
        .Base<Corvel::UIScreen>()
        .Field("QuestPanel", &QuestUIScreen::QuestPanel)
        .Field("QuestDiscriptions", &QuestUIScreen::QuestDiscriptions)
        .Field("QuestDiscriptions2", &QuestUIScreen::QuestDiscriptions2)
        .Field("RewardText", &QuestUIScreen::RewardText)
        .Field("RewardText2", &QuestUIScreen::RewardText2)
        .Field("QuestIconComplete", &QuestUIScreen::QuestIconComplete)
        .Field("ClaimWindow", &QuestUIScreen::ClaimWindow)
        .Field("ClaimButton", &QuestUIScreen::ClaimButton)
        .Field("ClaimButton2", &QuestUIScreen::ClaimButton2)
        .Field("CloseButton", &QuestUIScreen::CloseButton)
        .Field("DollarIcon", &QuestUIScreen::DollarIcon)
        .Field("SpawnDollarIconPoint", &QuestUIScreen::SpawnDollarIconPoint)
        .Field("DollarCounter", &QuestUIScreen::DollarCounter);
    // These two have no fields to set but are still registered, so that a scene can place them by
    // name. CreateMoneySystem, for instance, takes its coin prefab from the game's config.
    registry.Component<QuestSystem>("QuestSystem");
    registry.Component<CreateMoneySystem>("CreateMoneySystem");
    // Only the scene references are listed. The members dropItem and takingItem are left out
    // because they are running state, set by the pickup and claim steps during play.
    registry.Component<DropItemsSystem>("DropItemsSystem")
        .Field("ClaimButton", &DropItemsSystem::ClaimButton)
        .Field("Icon", &DropItemsSystem::Icon)
        .Field("Effectext", &DropItemsSystem::Effectext)
        .Field("ItemWindow", &DropItemsSystem::ItemWindow)
        .Field("ItemPoint", &DropItemsSystem::ItemPoint);
    registry.Component<InFrontOfCamera>("InFrontOfCamera")
        .Field("distance", &InFrontOfCamera::distance)
        .Field("drop", &InFrontOfCamera::drop)
        .Field("turnSpeed", &InFrontOfCamera::turnSpeed);
}

// The host gets a name, a registration callback and a dump callback, in that order.
Corvel::GameArea EconomyArea() {
    return {"economy", RegisterEconomyTypes, AddEconomySections};
}
