#pragma once

#include "data/world/Building.h"
#include "data/world/DescribeFwd.h"

namespace engine {
class BezierPathComponent;
}

class Trolley;
class TrolleyFillZoneComponent;

// The track of a trolley line. Once built it lays the track along its path (TrackVisual) and
// switches the boarding zone on.
class TrolleyBuilding : public Building {
  public:
    const engine::Ref<::TrolleyFillZoneComponent>& TrolleyFillZoneComponent() const {
        return trolleyFillZoneComponent_;
    }
    // The track generator's settings: the path it follows, its width and sleeper spacing.
    const engine::Ref<engine::BezierPathComponent>& trackPath() const { return trackPath_; }
    float trackWidth() const { return trackWidth_; }
    float sleeperSpacing() const { return sleeperSpacing_; }

    // The trolley of the boarding zone; empty without a zone.
    engine::Ref<::Trolley> GetTrolley() const;
    // Lays the track mesh again, then shows the boarding zone.
    void OnBuilding();

    static void Describe(engine::TypeBuilder<TrolleyBuilding>& type);

  private:
    engine::Ref<::TrolleyFillZoneComponent> trolleyFillZoneComponent_;
    engine::Ref<engine::BezierPathComponent> trackPath_;
    float trackWidth_ = 1.2f;
    float sleeperSpacing_ = 0.6f;
};
