/*
 * Builds one fixed, fully populated save record in memory for benchmarks to serialize. Every value
 * derives from loop counters or the record's own defaults, so repeated calls give the same
 * content. Some objects are reachable by more than one path, so the record is a graph rather than
 * a tree.
 */
#pragma once

#include <memory>

#include "data/save/PlayerData.h"

namespace bench {

// 50 quests, 30 buildings with 5 level steps of three prices each, 20 helpers.
inline Corvel::PlayerData LateGameRecord() {
    using namespace Corvel;
    PlayerData data;
    for (int i = 0; i < 50; ++i) {
        auto quest = std::make_shared<QuestSave>();
        // Indices repeat after 15 quests: entry 42 gets Index 12, with progress 42 of 52.
        quest->Index = i % 15;
        quest->CollectForCompletedQuest = 10 + i;
        quest->CollectedProgress = i;
        quest->PreDiscription = "Collect ";
        quest->PostDiscription = " pieces of wood for the lighthouse";
        data.QuestSaves.push_back(quest);
    }
    // Both fields take the pointer already in the list, so the three share one quest; entry 42
    // exists only because the loop above made 50.
    data.QuestSave = data.QuestSaves[42];
    data.LastQuest = data.QuestSaves[42];
    for (int b = 0; b < 30; ++b) {
        auto holder = std::make_shared<BuildingUpgradsHolder>();
        holder->SetBuildID(b);
        holder->BuildingUpgradeLevelSave->Level = b % 5;
        holder->BuildingUpgradeLevelSave->Health = 100.0f + b;
        for (int step = 0; step < 5; ++step) {
            auto level = std::make_shared<BuildingLevelUpgrade>();
            for (ResourceType type :
                 {ResourceType::Wood, ResourceType::Stone, ResourceType::Money}) {
                auto price = std::make_shared<ResourceTypeForBuildingUpgrade>();
                price->ResourceType = type;
                // The last step (4) asks for 50 of each resource with 4 already paid in.
                price->ResourceCount = 10 * (step + 1);
                price->Current = step;
                level->ResourceTypeForBuildingUpgrade.push_back(price);
            }
            holder->BuildingUpgrads.push_back(level);
        }
        data.BuildingUpgradsHolders.push_back(holder);
        // The holder and this list refer to the same level object.
        data.BuildingUpgradeSaves.push_back(holder->BuildingUpgradeLevelSave);
    }
    for (int h = 0; h < 20; ++h)
        data.HelperSaves.push_back(std::make_shared<HelperSave>(HelperSave{h}));
    data.Reousrces[ResourceType::Money] = data.Money;
    data.Reousrces[ResourceType::Wood] = data.Wood;
    data.Reousrces[ResourceType::Stone] = data.Stone;
    return data;
}

}  // namespace bench
