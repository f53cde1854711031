#pragma once

#include <vector>

#include "data/units/HelperState.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "framework/states/GameSystem.h"

class Helper;
class HelperBuilding;
class OnActivateMineningSignal;
class ResourceSpot;

// Runs every invited helper's work cycle, one routine per state: wait for the house, mine in
// the light of the house's lighthouse, gather the pieces, carry them home and pile them there,
// hide in the house while it is dark. Each frame it also keeps every house's pile tidy.
class HelperStateMachineSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(HelperStateMachineSystem)

  public:
    // Arrival thresholds, squared lengths.
    static constexpr float kHouseArrival = 2.0f;
    static constexpr float kSpotArrival = 1.5f;
    // A helper that comes no nearer its spot for this long gives the spot up...
    static constexpr float kStuckSeconds = 3.0f;
    // ...and leaves it alone for this long.
    static constexpr float kGiveUpSeconds = 20.0f;

    void OnInit() override;
    void OnUpdate() override;

    void SwitchState(engine::Ref<Helper> helper, HelperState state);
    // The non-empty spot in the lit circle of the house's lighthouse nearest to the helper.
    engine::Ref<ResourceSpot> GetNearSpot(const Helper& helper) const;

  private:
    engine::Routine MoveToBuildingAfterSafe(engine::Ref<Helper> helper);
    engine::Routine WaitBuildingComplete(engine::Ref<Helper> helper);
    engine::Routine Mining(engine::Ref<Helper> helper);
    engine::Routine CollectResource(engine::Ref<Helper> helper);
    engine::Routine MoveToBuildingWithResource(engine::Ref<Helper> helper);
    engine::Routine DropResources(engine::Ref<Helper> helper);
    engine::Routine BuildingClose(engine::Ref<Helper> helper);
    engine::Routine StayAFKWithBulding(engine::Ref<Helper> helper);

    // Walks until within `arrival` (squared) of `target`. With `giveUp`, ends early with
    // `reached` false once the helper has made no headway for kStuckSeconds; otherwise it asks
    // for the path again and keeps going.
    engine::Routine WalkTo(engine::Ref<Helper> helper, engine::Vec3 target, float arrival,
                           bool giveUp, bool& reached);
    void UpkeepPile(HelperBuilding& house);
    bool GivenUp(const Helper& helper, const ResourceSpot& spot) const;

    struct Running {
        engine::Ref<Helper> helper;
        engine::RoutineHandle routine;
    };
    struct GivenUpSpot {
        engine::Ref<Helper> helper;
        engine::Ref<ResourceSpot> spot;
        double until = 0.0;  // game time, which is a double
    };

    OnActivateMineningSignal* onActivateMineningSignal = nullptr;
    std::vector<Running> running_;
    std::vector<GivenUpSpot> givenUp_;
};
