#pragma once

#include "data/world/Building.h"
#include "data/world/DescribeFwd.h"
#include "engine/path/TrackMesh.h"

namespace engine {
class BezierPathComponent;
}

class Trolley;
class TrolleyFillZoneComponent;

// The track of a trolley line. Once built it lays the track along its path and switches the
// boarding zone on. The track is kept as a mesh here for whatever draws it.
class TrolleyBuilding : public Building {
  public:
    const engine::Ref<::TrolleyFillZoneComponent>& TrolleyFillZoneComponent() const {
        return trolleyFillZoneComponent_;
    }
    // The track generator's settings: the path it follows, its width and sleeper spacing.
    const engine::Ref<engine::BezierPathComponent>& trackPath() const { return trackPath_; }
    float trackWidth() const { return trackWidth_; }
    float sleeperSpacing() const { return sleeperSpacing_; }
    // Empty until the first OnBuilding; in the path object's local space.
    const engine::TrackMesh& trackMesh() const { return trackMesh_; }

    // The trolley of the boarding zone; empty without a zone.
    engine::Ref<::Trolley> GetTrolley() const;
    // Rebuilds the track mesh, then shows the boarding zone.
    void OnBuilding();

    static void Describe(engine::TypeBuilder<TrolleyBuilding>& type);

  private:
    engine::Ref<::TrolleyFillZoneComponent> trolleyFillZoneComponent_;
    engine::Ref<engine::BezierPathComponent> trackPath_;
    float trackWidth_ = 1.2f;
    float sleeperSpacing_ = 0.6f;
    engine::TrackMesh trackMesh_;
};
