/*
 * Connects the upgrade shops, the upgrade screen and the player record. A filled shop zone opens
 * the screen, and each frame decides which buttons can be pressed from the player's money. A press
 * runs Purchase, which takes the price, raises the stored level and hands over to
 * ApplyUpgradesValue. That step derives the shared game values again from the levels, rewrites the
 * texts, plays the effect and asks for a save. The levels in the player record are the only
 * lasting state here; everything else follows from them, which is why the same step also runs once
 * at start.
 */
#include "economy/UpgradeSystem.h"

#include <cassert>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Level.h"
#include "data/world/UpgradeShop.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradePricing.h"
#include "engine/anim/Animator.h"
#include "engine/content/TreeCloner.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/haptics/Haptics.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/sdk/PelkinSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "framework/boot/Bootstrap.h"
#include "framework/utils/Required.h"

namespace {

// Buttons and texts are written in this order.
constexpr UpgradeType kTracks[] = {UpgradeType::Sword, UpgradeType::Axe, UpgradeType::Pick,
                                   UpgradeType::Inventory};

// Purchase appends the level number to this prefix to form the event name.
const char* EventPrefix(UpgradeType track) {
    switch (track) {
        case UpgradeType::Sword:
            return "upgrade_sword_lvl";
        case UpgradeType::Axe:
            return "upgrade_axe_lvl";
        case UpgradeType::Pick:
            return "upgrade_pick_lvl";
        case UpgradeType::Inventory:
            return "upgrade_backpack_lvl";
    }
    return "";
}

Corvel::QuestKind QuestOf(UpgradeType track) {
    switch (track) {
        case UpgradeType::Sword:
            return Corvel::QuestKind::UpgradeSword;
        case UpgradeType::Axe:
            return Corvel::QuestKind::UpgradeAxe;
        case UpgradeType::Pick:
            return Corvel::QuestKind::UpgradePick;
        case UpgradeType::Inventory:
            return Corvel::QuestKind::UpgradeBackpack;
    }
    // Every track has its quest; a new track without one is caught here in debug builds.
    assert(false && "an upgrade track without a quest kind");
    // Where asserts are compiled out, an unmapped track is credited as a sword upgrade.
    return Corvel::QuestKind::UpgradeSword;
}

}  // namespace

void UpgradeSystem::OnInit() {
    SubscribesShopTriggers();
    game->SwordUpgradeTutorFinguer = swordUpgradeTutorFinguer;
    game->InventoryUpgradeTutorFinguer = inventoryUpgradeTutorFinguer;

    // A missing button is passed over, so a screen that lacks one still gets its other handlers.
    const auto bind = [this](const engine::Ref<engine::Button>& button,
                             void (UpgradeSystem::*handler)()) {
        if (button) button->onClick.Add(engine::WhileAlive(this, handler));
    };
    const auto buttonOf = [this](UpgradeType track) {
        const auto upgrade = ButtonOf(track);
        return upgrade ? upgrade->Button : engine::Ref<engine::Button>();
    };
    bind(buttonOf(UpgradeType::Sword), &UpgradeSystem::SwordUpgrade);
    bind(buttonOf(UpgradeType::Axe), &UpgradeSystem::AxeUpgrade);
    bind(buttonOf(UpgradeType::Pick), &UpgradeSystem::PickUpgrade);
    bind(buttonOf(UpgradeType::Inventory), &UpgradeSystem::InventoryUpgrade);
    if (screen) bind(screen->CloseUpgradeScreenButton, &UpgradeSystem::CloseScreen);
    // The shared values and texts have to match the stored levels before the first purchase. The
    // effect and the save belong to this step too, so they also take place at start.
    ApplyUpgradesValue();
}

void UpgradeSystem::SubscribesShopTriggers() {
    if (!Corvel::Required(*this, game->Level, "GameData.Level")) return;
    for (const auto& shop : game->Level->UpgradeShops()) {
        if (!shop || !shop->FillZoneComponent()) continue;
        FillZoneComponent& zone = *shop->FillZoneComponent();
        // All shops share these handlers and the one screen, so it makes no difference which zone
        // was filled.
        zone.OnFillComplete.Add(engine::WhileAlive(this, &UpgradeSystem::ShopEnter));
        zone.OnFillExit.Add(engine::WhileAlive(this, &UpgradeSystem::ShopExit));
    }
}

void UpgradeSystem::ShopEnter() {
    if (screen) screen->Open();
}

void UpgradeSystem::ShopExit() {
    if (screen) screen->Close();
}

void UpgradeSystem::CloseScreen() {
    if (screen) screen->Close();
}

// Polled every frame, because money also changes outside this class, and a purchase on one track
// can put another out of reach.
void UpgradeSystem::OnUpdate() {
    for (UpgradeType track : kTracks) {
        const auto upgrade = ButtonOf(track);
        if (upgrade && upgrade->Button) upgrade->Button->interactable = Affordable(track);
    }
}

// Expects a track the player can pay for: the money is not compared again here, and it is the
// button state set in OnUpdate that holds back a press.
void UpgradeSystem::Purchase(UpgradeType track) {
    std::int32_t& level = Level(track);
    const std::int32_t bought = level;
    // The price has to be taken before the level goes up. Price reads the same record that `level`
    // refers to, so after the increment it would charge for the following level.
    player->Money->Value -= Price(track);
    level = bought + 1;
    // Stored levels start at 0 but are shown from 1. The first axe upgrade takes the stored level
    // from 0 to 1, the button then reads "LVL 2", and the event sent is "upgrade_axe_lvl2".
    engine::PelkinSDK::CustomEvent(scene(), EventPrefix(track) + std::to_string(bought + 2));
    Corvel::CreditQuest(*player, QuestOf(track));
    if (auto* haptics = scene().GetModule<engine::Haptics>()) haptics->Pulse();
    ApplyUpgradesValue();
}

void UpgradeSystem::ApplyUpgradesValue() {
    // Must come before ApplyAnimationSpeeds, which passes on the AxeSpeed and PickSpeed computed
    // here.
    ApplyEffects();
    ApplyAnimationSpeeds();
    WriteTexts();
    PlayUpgradeEffect();
    // Saving comes last, when Purchase has already changed the money, the level and the quest, so
    // one call follows all of them. Without a Bootstrap instance nothing is saved.
    if (auto* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}

// Each value is computed afresh as base plus level times step, never added to the previous one, so
// repeated calls do not pile up. With a base of 1 and a step of 0.25, level 2 gives 1.5.
void UpgradeSystem::ApplyEffects() {
    const auto level = [this](UpgradeType track) { return static_cast<float>(Level(track)); };
    game->PlayerAttackDamage =
        config->WeaponBaseEffect() +
        config->WeaponMultiplyPerUpgradeLevelEffect() * level(UpgradeType::Sword);
    game->AxeSpeed = config->AxeBaseEffect() +
                     config->AxeMultiplyPerUpgradeLevelEffect() * level(UpgradeType::Axe);
    game->PickSpeed = config->PickBaseEffect() +
                      config->PickMultiplyPerUpgradeLevelEffect() * level(UpgradeType::Pick);
    game->InventoryMaxCapacity =
        config->InventoryBaseCapacityEffect() +
        player->InventoryLevel * config->InventoryMultiplyPerUpgradeLevelCapacityEffect();
}

void UpgradeSystem::ApplyAnimationSpeeds() {
    // Without a player or an animator the speeds stay in the shared game data only, and reach an
    // animator at the next call that finds one.
    if (!game->Player || !game->Player->UnitNavMesh()) return;
    const auto& animator = game->Player->UnitNavMesh()->Animator();
    if (!animator) return;
    animator->SetFloat("Axe Speed", game->AxeSpeed);
    animator->SetFloat("Pick Speed", game->PickSpeed);
}

void UpgradeSystem::WriteTexts() {
    for (UpgradeType track : kTracks) {
        const auto upgrade = ButtonOf(track);
        // This is the cost of the next level, since Price works from the level already held; at
        // level 0 it is the bare base price.
        if (upgrade && upgrade->PriceText) upgrade->PriceText->text = std::to_string(Price(track));
    }
    for (UpgradeType track : kTracks) {
        const auto upgrade = ButtonOf(track);
        if (upgrade && upgrade->LevelText)
            upgrade->LevelText->text = "LVL " + std::to_string(Level(track) + 1);
    }
}

// Places a copy half a unit above the player's position. It gets no parent, so it is not attached
// to the player.
void UpgradeSystem::PlayUpgradeEffect() {
    if (!upgradeEffect || !game->Player) return;
    const engine::Vec3 at = game->Player->transform().position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    const auto& registry = scene().Module<engine::ContentAccess>().registry();
    engine::GameObject& effect = engine::TreeCloner(registry).Clone(
        scene(), *upgradeEffect, nullptr, engine::Placement{at, engine::IdentityQuat()});
    // The original is kept hidden, so the copy has to be switched on to be seen.
    effect.SetActive(true);
}

// Returns a reference into the player record, so an assignment through it changes the stored
// level; Purchase depends on that.
std::int32_t& UpgradeSystem::Level(UpgradeType track) {
    switch (track) {
        case UpgradeType::Sword:
            return player->WeaponUpgradeLevel;
        case UpgradeType::Axe:
            return player->AxeUpgradeLevel;
        case UpgradeType::Pick:
            return player->PickUpgradeLevel;
        case UpgradeType::Inventory:
            break;
    }
    return player->InventoryLevel;
}

// The backpack has no float tuning and would get zeros here, so Price and Affordable deal with it
// before they call this.
UpgradeSystem::ToolTuning UpgradeSystem::PriceTuning(UpgradeType track) const {
    switch (track) {
        case UpgradeType::Sword:
            return {config->WeaponBasePrice(), config->WeaponMultiplyPerUpgradeLevelPrice()};
        case UpgradeType::Axe:
            return {config->AxeBasePrice(), config->AxeMultiplyPerUpgradeLevelPrice()};
        case UpgradeType::Pick:
            return {config->PickBasePrice(), config->PickMultiplyPerUpgradeLevelPrice()};
        case UpgradeType::Inventory:
            break;
    }
    return {};
}

std::int32_t UpgradeSystem::Price(UpgradeType track) {
    const std::int32_t level = Level(track);
    if (track == UpgradeType::Inventory)
        return UpgradePricing::BackpackPrice(
            config->InventoryBaseCapacityPrice(),
            config->InventoryMultiplyPerUpgradeLevelCapacityPrice(), level);
    const ToolTuning tuning = PriceTuning(track);
    return UpgradePricing::ToolPrice(tuning.basePrice, tuning.pricePerLevel, level);
}

// Tools are not compared with Price, because it has already dropped the fractions. The backpack
// price is whole, so there the plain comparison is exact.
bool UpgradeSystem::Affordable(UpgradeType track) {
    const std::int32_t money = player->Money->Value;
    if (track == UpgradeType::Inventory) return money >= Price(track);
    const ToolTuning tuning = PriceTuning(track);
    return UpgradePricing::CanAffordTool(tuning.basePrice, tuning.pricePerLevel, Level(track),
                                         money);
}

// Gives an empty reference when there is no screen; callers test the result, and the parts inside
// it, before use.
engine::Ref<UpgradeButton> UpgradeSystem::ButtonOf(UpgradeType track) const {
    if (!screen) return {};
    switch (track) {
        case UpgradeType::Sword:
            return screen->SwordUpgradButton;
        case UpgradeType::Axe:
            return screen->AxeUpgradButton;
        case UpgradeType::Pick:
            return screen->PickUpgradButton;
        case UpgradeType::Inventory:
            break;
    }
    return screen->InventoryUpgradButton;
}
