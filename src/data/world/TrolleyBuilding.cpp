#include "data/world/TrolleyBuilding.h"

#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "engine/path/BezierPathComponent.h"

engine::Ref<Trolley> TrolleyBuilding::GetTrolley() const {
    if (!trolleyFillZoneComponent_) return {};
    return trolleyFillZoneComponent_->GetTrolley();
}

void TrolleyBuilding::OnBuilding() {
    if (trackPath_) trackMesh_ = trackPath_->BuildTrackMesh(trackWidth_, sleeperSpacing_);
    if (trolleyFillZoneComponent_) trolleyFillZoneComponent_->gameObject().SetActive(true);
}
