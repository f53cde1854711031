#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class ResourceSpot;

// Fills a spot up again a fixed time after its first strike.
class RefreshResourceSpotSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(RefreshResourceSpotSystem)

  public:
    void OnInit() override;

  private:
    void Restore(engine::Ref<ResourceSpot> obj);
    engine::Routine RestoringDelay(engine::Ref<ResourceSpot> spot);
    void Refill(ResourceSpot& spot);
};
