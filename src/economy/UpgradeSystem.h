#pragma once

#include <cstdint>
#include <string>

#include "economy/UpgradeType.h"
#include "economy/UpgradeUIScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class UpgradeButton;

// Sells sword, axe, pick and backpack levels on the upgrade screen, which opens when an upgrade
// shop's zone fills and closes when the player leaves it. Every level is turned into the shared
// game values and the player's mining animation speeds.
class UpgradeSystem : public Corvel::GameSystemWithScreen<UpgradeUIScreen> {
    CORVEL_SYSTEM(UpgradeSystem)

  public:
    // Set in the scene. The effect is a hidden original, copied onto the player.
    engine::Ref<engine::GameObject> upgradeEffect;
    engine::Ref<engine::GameObject> swordUpgradeTutorFinguer;
    engine::Ref<engine::GameObject> inventoryUpgradeTutorFinguer;

    void OnInit() override;
    void OnUpdate() override;

    void SubscribesShopTriggers();
    void ShopEnter();
    void ShopExit();
    void CloseScreen();

  private:
    void SwordUpgrade() { Purchase(UpgradeType::Sword); }
    void AxeUpgrade() { Purchase(UpgradeType::Axe); }
    void PickUpgrade() { Purchase(UpgradeType::Pick); }
    void InventoryUpgrade() { Purchase(UpgradeType::Inventory); }

    void Purchase(UpgradeType track);
    void ApplyUpgradesValue();
    void ApplyEffects();
    void ApplyAnimationSpeeds();
    void WriteTexts();
    void PlayUpgradeEffect();

    // Price tuning of the sword, axe and pick (the backpack's is whole numbers).
    struct ToolTuning {
        float basePrice = 0.0f;
        float pricePerLevel = 0.0f;
    };
    ToolTuning PriceTuning(UpgradeType track) const;
    std::int32_t& Level(UpgradeType track);
    std::int32_t Price(UpgradeType track);
    bool Affordable(UpgradeType track);
    engine::Ref<UpgradeButton> ButtonOf(UpgradeType track) const;
};
