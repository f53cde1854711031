/*
 * Both methods treat the boarding zone as optional: without one, GetTrolley returns an empty
 * reference and OnBuilding only lays the track.
 */
#include "data/world/TrolleyBuilding.h"

#include "data/world/TrackVisual.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"

engine::Ref<Trolley> TrolleyBuilding::GetTrolley() const {
    if (!trolleyFillZoneComponent_) return {};
    return trolleyFillZoneComponent_->GetTrolley();
}

void TrolleyBuilding::OnBuilding() {
    TrackVisual::Lay(*this);
    if (trolleyFillZoneComponent_) trolleyFillZoneComponent_->gameObject().SetActive(true);
}
