/*
 * Holds the record kept between launches as plain structs gathered under one PlayerData object,
 * which systems read and change in place. The start-up systems take the level and the player's
 * place from it, and CreditQuest adds to its current quest. The three wallets exist from
 * construction, while the single quest and tool pointers start null and need a test before use.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DropItmes.h"
#include "data/Injectable.h"
#include "data/ResourceType.h"
#include "engine/content/OrderedMap.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine {
class GameObject;
}

// Declared at global scope because the friend declaration in PlayerData names ::QuestSystem, and a
// qualified friend must already be declared.
class QuestSystem;

namespace Corvel {

struct Currency {
    std::int32_t Value = 0;
};

struct QuestSave {
    // The default 0 equals QuestKind::CollectWood, so a fresh QuestSave already accepts wood
    // credits.
    std::int32_t Index = 0;
    std::int32_t CollectForCompletedQuest = 0;
    // CreditQuest caps this at the target only for SellAtMarket: with a target of 100 and 90
    // collected, a sale of 30 leaves 100. Other kinds would reach 120, so compare with >= and not
    // ==.
    std::int32_t CollectedProgress = 0;
    std::string PreDiscription;
    std::string PostDiscription;
    bool IsActive = false;

    void Completed() { IsActive = false; }
};

struct ItemData {
    DropItmes ItemType = DropItmes::Sword1;
    float AxeSpeed = 0.0f;
    float PickSpeed = 0.0f;
    float DamageEffect = 0.0f;
    float DropChance = 0.0f;
    float ScaleInUI = 0.0f;
    std::string Icon;  // sprite name; a scene-side reference, not read back from a save
};

struct HelperSave {
    std::int32_t ID = 0;
};

// A pack the player dropped on dying and has not taken back yet: it lies there again after a
// restart.
struct BackpackSave {
    engine::Vec3 Position{0.0f};
    std::int32_t Coin = 0;
    std::int32_t Wood = 0;
    std::int32_t Stone = 0;
};

struct BuildingUpgradeLevelSave {
    std::int32_t Level = 0;
    float Health = 0.0f;
};

struct ResourceTypeForBuildingUpgrade {
    ::ResourceType ResourceType = ::ResourceType::Wood;
    std::string ResourceIcon;  // sprite name
    std::int32_t ResourceCount = 0;
    std::int32_t Current = 0;
    std::int32_t RepairResourceNeaded = 0;
};

struct BuildingLevelUpgrade {
    engine::Ref<engine::GameObject> BuildingVisual;  // level content; never saved
    std::vector<std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>>
        ResourceTypeForBuildingUpgrade;
};

class BuildingUpgradsHolder {
  public:
    std::int32_t BuildID() const { return buildID_; }
    void SetBuildID(std::int32_t id) { buildID_ = id; }

    // The member hides the struct of the same name inside this class, so the Corvel:: prefix is
    // needed to reach the type.
    std::shared_ptr<Corvel::BuildingUpgradeLevelSave> BuildingUpgradeLevelSave =
        std::make_shared<Corvel::BuildingUpgradeLevelSave>();
    std::vector<std::shared_ptr<BuildingLevelUpgrade>> BuildingUpgrads;

    static void Describe(engine::TypeBuilder<BuildingUpgradsHolder>& type);

  private:
    std::int32_t buildID_ = 0;
};

// Everything the game remembers between launches. Written whole on every save.
class PlayerData : public Injectable {
  public:
    // False until LoadingSystem records the first launch; it sets the flag before saving, so later
    // starts skip the event.
    bool FirstLaunch = false;
    bool TutorialCompleted = false;
    bool DefenceLigthhouseTutorialCompleted = false;
    bool VibrateDisable = false;
    // Counts from zero, while level templates count from one. With a maximum of 3, index 0 loads
    // level 1, and both 2 and 7 load level 3.
    std::int32_t LevelIndex = 0;
    std::shared_ptr<Currency> Money = std::make_shared<Currency>();
    std::shared_ptr<Currency> Wood = std::make_shared<Currency>();
    std::shared_ptr<Currency> Stone = std::make_shared<Currency>();
    // Null means no current quest, and CreditQuest then does nothing.
    std::shared_ptr<Corvel::QuestSave> QuestSave;
    std::shared_ptr<Corvel::QuestSave> LastQuest;
    std::shared_ptr<ItemData> AxeItemData;
    std::shared_ptr<ItemData> PickItemData;
    std::shared_ptr<ItemData> SwordItemData;
    std::vector<std::int32_t> ToolsDropped;
    // A squared length below 1e-10 means no saved place, so the player stays at the level's start
    // point.
    engine::Vec3 PlayerPosition{0.0f};
    std::int32_t InventoryLevel = 0;
    std::int32_t AxeUpgradeLevel = 0;
    std::int32_t PickUpgradeLevel = 0;
    std::int32_t WeaponUpgradeLevel = 0;
    std::int32_t LighthousOpenedCount = 0;
    std::int32_t EnemiesKilled = 0;
    std::int32_t TrolleyBuildCompletedCount = 0;
    std::int32_t HouseBuildCompletedCount = 0;
    std::int32_t CompletedQuestCount = 0;
    std::int32_t TutorialStepsComplete = 0;
    engine::OrderedMap<::ResourceType, std::shared_ptr<Currency>> Reousrces;
    std::vector<std::shared_ptr<Corvel::QuestSave>> QuestSaves;
    std::vector<std::shared_ptr<HelperSave>> HelperSaves;
    std::vector<std::shared_ptr<BackpackSave>> DroppedBackpacks;
    std::vector<std::shared_ptr<Corvel::BuildingUpgradeLevelSave>> BuildingUpgradeSaves;
    std::vector<std::shared_ptr<Corvel::ResourceTypeForBuildingUpgrade>>
        ResourceTypeForBuildingUpgrades;
    std::vector<std::shared_ptr<Corvel::BuildingUpgradsHolder>> BuildingUpgradsHolders;

    std::int32_t TutorialQuestCompleted() const { return tutorialQuestCompleted_; }

    static void Describe(engine::TypeBuilder<PlayerData>& type);

  private:
    // Only the quest system moves the scripted quest order on.
    friend class ::QuestSystem;
    void SetTutorialQuestCompleted(std::int32_t value) { tutorialQuestCompleted_ = value; }

    std::int32_t tutorialQuestCompleted_ = 0;
};

}  // namespace Corvel
