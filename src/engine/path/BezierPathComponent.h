#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/BezierPath.h"

namespace engine {

// A path authored on a scene object: its anchors are in the object's local space, its queries
// answer in world space (distances measured along the world path, so scale counts). The paths
// are rebuilt when the anchors or the object's transform have changed since the last query.
class BezierPathComponent : public Component {
  public:
    std::vector<BezierAnchor> anchors;

    // Replaces the anchors with a smooth path through local waypoints (see FromWaypoints).
    void SetWaypoints(const std::vector<Vec3>& localWaypoints);

    const BezierPath& localPath() const;
    const BezierPath& worldPath() const;

    float Length() const { return worldPath().Length(); }
    Vec3 PointAtDistance(float distance) const { return worldPath().PointAtDistance(distance); }
    Quat RotationAtDistance(float distance) const {
        return worldPath().RotationAtDistance(distance);
    }
    // In the object's local space, for a mesh drawn with the object's transform.
    TrackMesh BuildTrackMesh(float width, float spacing) const {
        return localPath().BuildTrackMesh(width, spacing);
    }

  private:
    mutable std::optional<BezierPath> local_;
    mutable std::optional<BezierPath> world_;
    mutable Mat4 worldKey_{1.0f};
};

}  // namespace engine
