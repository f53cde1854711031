#pragma once

#include <memory>

#include "data/save/PlayerData.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPath.h"

class BuildingUpgradeUICanvas;
class FillZoneComponent;
class OnPutResourceForBuildingSignal;

// A building site or a built structure. When its delivery zone fills it empties the zone and,
// while it is unfinished or damaged, asks for a delivery. The UI paths of its panels start at its
// object.
class Building : public engine::Component, public engine::WorldUiOwner {
  public:
    bool AllBuildingPartCompleted = false;
    bool Activate = false;
    bool InLight = false;
    engine::Ref<engine::GameObject> CurrentBuildingVisual;
    engine::Ref<engine::GameObject> BrokenBuildingVisual;
    engine::Ref<::BuildingUpgradeUICanvas> BuildingUpgradeUICanvas;
    engine::Ref<FillZoneComponent> BuildZone;
    float Health = 0.0f;
    float HealthMax = 0.0f;

    // Steps, ID and level save. Never empty, even where content authors it as null.
    const std::shared_ptr<Corvel::BuildingUpgradsHolder>& BuildingUpgradsHolder() const {
        if (!buildingUpgradsHolder_)
            buildingUpgradsHolder_ = std::make_shared<Corvel::BuildingUpgradsHolder>();
        return buildingUpgradsHolder_;
    }

    static void Describe(engine::TypeBuilder<Building>& type);

  protected:
    void Awake() override;

  private:
    void BuildZone_OnFillComplete();

    mutable std::shared_ptr<Corvel::BuildingUpgradsHolder> buildingUpgradsHolder_ =
        std::make_shared<Corvel::BuildingUpgradsHolder>();
    OnPutResourceForBuildingSignal* onPutResourceForBuildingSignal = nullptr;
};
