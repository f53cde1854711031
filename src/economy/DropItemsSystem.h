#pragma once

#include <memory>
#include <vector>

#include "data/DropItmes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace Corvel {
struct ItemData;
}

class DropItem;
class Enemy;
class ToolHolder;

// Tools that defeated enemies leave: the roll, the landing, the item window that stops the game
// while it is shown, the claim that equips the tool, and the tools shown on the player.
class DropItemsSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(DropItemsSystem)

  public:
    // Set in the scene.
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::UiText> Effectext;
    engine::Ref<engine::GameObject> ItemWindow;
    engine::Ref<engine::GameObject> ItemPoint;

    // The copy shown in the window, then flown into the player.
    engine::Ref<DropItem> dropItem;
    // From the pickup of a tool until shortly after its claim has landed.
    bool takingItem = false;

    void OnInit() override;

    void TryCreateDrop(const engine::Ref<Enemy>& enemy);
    void PickupListener_TriggerEnterEvent(engine::GameObject& obj);
    void Claim();

    static void IntiailizeToolVisual(const std::vector<engine::Ref<ToolHolder>>& toolHolders,
                                     DropItmes itemData);

  private:
    void PrepareItemRecords();
    void Land(engine::GameObject& item);
    void Equip(const DropItem& item);
    void ApplyMiningSpeeds();
    engine::Routine ReleaseTaking();
};
