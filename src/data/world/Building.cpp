#include "data/world/Building.h"

#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/world/FillZoneComponent.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/signal/SignalHub.h"

void Building::Awake() {
    BuildingUpgradsHolder();  // a holder authored as null is replaced now, before any save
    onPutResourceForBuildingSignal =
        &scene().Module<engine::SignalHub>().Get<OnPutResourceForBuildingSignal>();
    if (!BuildZone) return;
    // The zone may outlive the building: the handler checks the building is still there.
    BuildZone->OnFillComplete.Add(engine::WhileAlive(this, &Building::BuildZone_OnFillComplete));
}

void Building::BuildZone_OnFillComplete() {
    if (BuildZone) BuildZone->ResetFillZone();
    if (AllBuildingPartCompleted && Health == HealthMax) return;
    onPutResourceForBuildingSignal->Dispatch(engine::Ref<Building>(this));
}
