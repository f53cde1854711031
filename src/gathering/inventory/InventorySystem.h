#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"
#include "gathering/inventory/GameUIScreen.h"

class PickUpItem;

// Books every piece taken into the record, and keeps the capacity, the full marker, the bag on
// the player's back and the counters in step with the holdings.
class InventorySystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
    CORVEL_SYSTEM(InventorySystem)

  public:
    void OnInit() override;
    void OnUpdate() override;

  private:
    void AddItem(engine::Ref<PickUpItem> item);
    void AnimateBag();
    void ShowCounters();
    void DevelopmentKeys();
    void KeepCountersInTheBag();

    // The wood-plus-stone count the bag was last animated for.
    std::int32_t lastResourceCountInInventory = 0;
};
