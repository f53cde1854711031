/*
 * Pairs text names with enumerators and with members of the game's data types, so that code
 * holding a type registry can work with them by name. RegisterDataTypes is the entry point and
 * registers the enumerations first, then the records. Most records list their members right there,
 * while PlayerData, BuildingUpgradsHolder and GameConfig list theirs in their own Describe
 * functions, GameConfig's being generated from a macro list. No data is read or written here; the
 * code only hands over names and member pointers.
 */
#include "data/DataTypes.h"

#include "data/DropItmes.h"
#include "data/GameConfig.h"
#include "data/ResourceType.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "engine/content/TypeBuilder.h"

namespace Corvel {

// As a member of PlayerData, this function can also name private members, which code outside the
// class could not.
void PlayerData::Describe(engine::TypeBuilder<PlayerData>& type) {
    // Each string is the name given to the builder and each pointer is the member behind it. The
    // compiler checks only the pointer, so a mistyped string still builds. Spellings such as
    // Reousrces and LighthousOpenedCount are part of the described names, so correcting one here
    // changes the name the field is known by. The last entry, TutorialQuestCompleted, stands for
    // the member tutorialQuestCompleted_ and is a different field from TutorialCompleted.
    type.Field("FirstLaunch", &PlayerData::FirstLaunch)
        .Field("TutorialCompleted", &PlayerData::TutorialCompleted)
        .Field("DefenceLigthhouseTutorialCompleted",
               &PlayerData::DefenceLigthhouseTutorialCompleted)
        .Field("VibrateDisable", &PlayerData::VibrateDisable)
        .Field("LevelIndex", &PlayerData::LevelIndex)
        .Field("Money", &PlayerData::Money)
        .Field("Wood", &PlayerData::Wood)
        .Field("Stone", &PlayerData::Stone)
        .Field("QuestSave", &PlayerData::QuestSave)
        .Field("LastQuest", &PlayerData::LastQuest)
        .Field("AxeItemData", &PlayerData::AxeItemData)
        .Field("PickItemData", &PlayerData::PickItemData)
        .Field("SwordItemData", &PlayerData::SwordItemData)
        .Field("ToolsDropped", &PlayerData::ToolsDropped)
        .Field("PlayerPosition", &PlayerData::PlayerPosition)
        .Field("InventoryLevel", &PlayerData::InventoryLevel)
        .Field("AxeUpgradeLevel", &PlayerData::AxeUpgradeLevel)
        .Field("PickUpgradeLevel", &PlayerData::PickUpgradeLevel)
        .Field("WeaponUpgradeLevel", &PlayerData::WeaponUpgradeLevel)
        .Field("LighthousOpenedCount", &PlayerData::LighthousOpenedCount)
        .Field("EnemiesKilled", &PlayerData::EnemiesKilled)
        .Field("TrolleyBuildCompletedCount", &PlayerData::TrolleyBuildCompletedCount)
        .Field("HouseBuildCompletedCount", &PlayerData::HouseBuildCompletedCount)
        .Field("CompletedQuestCount", &PlayerData::CompletedQuestCount)
        .Field("TutorialStepsComplete", &PlayerData::TutorialStepsComplete)
        .Field("Reousrces", &PlayerData::Reousrces)
        .Field("QuestSaves", &PlayerData::QuestSaves)
        .Field("HelperSaves", &PlayerData::HelperSaves)
        .Field("DroppedBackpacks", &PlayerData::DroppedBackpacks)
        .Field("BuildingUpgradeSaves", &PlayerData::BuildingUpgradeSaves)
        .Field("ResourceTypeForBuildingUpgrades", &PlayerData::ResourceTypeForBuildingUpgrades)
        .Field("BuildingUpgradsHolders", &PlayerData::BuildingUpgradsHolders)
        .Field("TutorialQuestCompleted", &PlayerData::tutorialQuestCompleted_);
}

// The described name and the member's name may differ: BuildID is the text for buildID_.
void BuildingUpgradsHolder::Describe(engine::TypeBuilder<BuildingUpgradsHolder>& type) {
    type.Field("BuildID", &BuildingUpgradsHolder::buildID_)
        .Field("BuildingUpgradeLevelSave", &BuildingUpgradsHolder::BuildingUpgradeLevelSave)
        .Field("BuildingUpgrads", &BuildingUpgradsHolder::BuildingUpgrads);
}

void GameConfig::Describe(engine::TypeBuilder<GameConfig>& type) {
// Turns one entry of the config list into one Field call. An entry whose Name is Speed would
// become type.Field("Speed", &GameConfig::Speed_), so each listed setting must have a member with
// the same name plus an underscore. Type and Init are not used in this expansion, but the list
// passes three arguments, so the macro has to take them.
#define LK_CONFIG_FIELD(Type, Name, Init) type.Field(#Name, &GameConfig::Name##_);
    // Expands to one full statement per entry, as the semicolon is inside the macro. A setting
    // added to the list is described here without any edit to this function.
    LK_GAME_CONFIG_FIELDS(LK_CONFIG_FIELD)
#undef LK_CONFIG_FIELD
}

}  // namespace Corvel

// Defined at global scope, outside Corvel, so the using directive is what lets the Corvel types be
// named without a prefix.
void RegisterDataTypes(engine::TypeRegistry& registry) {
    using namespace Corvel;
    // CheckPieceTemplate gets the type names in its messages from a registry's EnumName, so these
    // strings are also what a reader of a report sees.
    registry.Enum<ResourceType>("ResourceType", {{"Money", ResourceType::Money},
                                                 {"Wood", ResourceType::Wood},
                                                 {"Stone", ResourceType::Stone}});
    // Every name is paired with its enumerator explicitly, so the order of this list does not
    // affect the values. The compiler does not notice a missing pair: a new QuestKind has to be
    // added here by hand to have a name.
    registry.Enum<QuestKind>("QuestKind", {{"CollectWood", QuestKind::CollectWood},
                                           {"CollectStone", QuestKind::CollectStone},
                                           {"UpgradeLighthouse", QuestKind::UpgradeLighthouse},
                                           {"UpgradeShop", QuestKind::UpgradeShop},
                                           {"SellAtMarket", QuestKind::SellAtMarket},
                                           {"UpgradeSword", QuestKind::UpgradeSword},
                                           {"KillEnemy", QuestKind::KillEnemy},
                                           {"InviteHelper", QuestKind::InviteHelper},
                                           {"UpgradeBackpack", QuestKind::UpgradeBackpack},
                                           {"OpenLighthouse", QuestKind::OpenLighthouse},
                                           {"BuildTrolley", QuestKind::BuildTrolley},
                                           {"DefendLighthouse", QuestKind::DefendLighthouse},
                                           {"UpgradeAxe", QuestKind::UpgradeAxe},
                                           {"UpgradePick", QuestKind::UpgradePick},
                                           {"BuildHelperHouse", QuestKind::BuildHelperHouse}});
    // The numbers at the end belong to the names only; nothing here ties Sword1 to a numeric value
    // of 1.
    registry.Enum<DropItmes>("DropItmes", {{"Sword1", DropItmes::Sword1},
                                           {"Sword2", DropItmes::Sword2},
                                           {"Sword3", DropItmes::Sword3},
                                           {"Sword4", DropItmes::Sword4},
                                           {"Sword5", DropItmes::Sword5},
                                           {"Axe1", DropItmes::Axe1},
                                           {"Axe2", DropItmes::Axe2},
                                           {"Axe3", DropItmes::Axe3},
                                           {"Axe4", DropItmes::Axe4},
                                           {"Axe5", DropItmes::Axe5},
                                           {"Pick1", DropItmes::Pick1},
                                           {"Pick2", DropItmes::Pick2},
                                           {"Pick3", DropItmes::Pick3},
                                           {"Pick4", DropItmes::Pick4},
                                           {"Pick5", DropItmes::Pick5}});

    registry.Record<Currency>("Currency").Field("Value", &Currency::Value);
    // QuestSave is a record name here and also a field name in PlayerData, next to the separate
    // field QuestSaves; the two uses do not clash, as one names a type and the other a member.
    registry.Record<QuestSave>("QuestSave")
        .Field("Index", &QuestSave::Index)
        .Field("CollectForCompletedQuest", &QuestSave::CollectForCompletedQuest)
        .Field("CollectedProgress", &QuestSave::CollectedProgress)
        .Field("PreDiscription", &QuestSave::PreDiscription)
        .Field("PostDiscription", &QuestSave::PostDiscription)
        .Field("IsActive", &QuestSave::IsActive);
    // DropChance is the member that CheckDropTemplate requires to be above 0.
    registry.Record<ItemData>("ItemData")
        .Field("ItemType", &ItemData::ItemType)
        .Field("AxeSpeed", &ItemData::AxeSpeed)
        .Field("PickSpeed", &ItemData::PickSpeed)
        .Field("DamageEffect", &ItemData::DamageEffect)
        .Field("DropChance", &ItemData::DropChance)
        .Field("ScaleInUI", &ItemData::ScaleInUI)
        .Field("Icon", &ItemData::Icon);
    registry.Record<HelperSave>("HelperSave").Field("ID", &HelperSave::ID);
    // The amounts are separate named fields, not entries keyed by ResourceType, so another kind of
    // resource would need its own member and its own line here.
    registry.Record<BackpackSave>("BackpackSave")
        .Field("Position", &BackpackSave::Position)
        .Field("Coin", &BackpackSave::Coin)
        .Field("Wood", &BackpackSave::Wood)
        .Field("Stone", &BackpackSave::Stone);
    registry.Record<BuildingUpgradeLevelSave>("BuildingUpgradeLevelSave")
        .Field("Level", &BuildingUpgradeLevelSave::Level)
        .Field("Health", &BuildingUpgradeLevelSave::Health);
    registry.Record<ResourceTypeForBuildingUpgrade>("ResourceTypeForBuildingUpgrade")
        .Field("ResourceType", &ResourceTypeForBuildingUpgrade::ResourceType)
        .Field("ResourceIcon", &ResourceTypeForBuildingUpgrade::ResourceIcon)
        .Field("ResourceCount", &ResourceTypeForBuildingUpgrade::ResourceCount)
        .Field("Current", &ResourceTypeForBuildingUpgrade::Current)
        .Field("RepairResourceNeaded", &ResourceTypeForBuildingUpgrade::RepairResourceNeaded);
    // The second field has the same name as the record registered just above, so a search for that
    // text finds both a type and a member.
    registry.Record<BuildingLevelUpgrade>("BuildingLevelUpgrade")
        .Field("BuildingVisual", &BuildingLevelUpgrade::BuildingVisual)
        .Field("ResourceTypeForBuildingUpgrade",
               &BuildingLevelUpgrade::ResourceTypeForBuildingUpgrade);
    // No fields are chained to this record or the next two, because their lists are in the
    // Describe functions above; a new member of these types is added there.
    registry.Record<BuildingUpgradsHolder>("BuildingUpgradsHolder");
    registry.Record<PlayerData>("PlayerData");
    registry.Record<GameConfig>("GameConfig");
}
