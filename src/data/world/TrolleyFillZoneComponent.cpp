/*
 * Reports the trolley first and resets the zone only afterwards.
 */
#include "data/world/TrolleyFillZoneComponent.h"

#include "data/world/Trolley.h"

void TrolleyFillZoneComponent::InvokeFillCompleteEvent() {
    OnFillCompleteTrolley.Raise(trolley_);
    ResetFillZone();
}
