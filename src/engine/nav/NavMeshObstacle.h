#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavWorld.h"

namespace engine {

// An upright cylinder standing at its object's position that agents path around while it is
// active and enabled; switching it off lets them through again. The cut is made where the
// object stands when it is switched on, scaled by the object's scale.
class NavMeshObstacle : public Component {
  public:
    float radius = 0.5f;
    float height = 2.0f;

    // Cut into the current navmesh (applied to the paths at the next navigation stage).
    bool isCarving() const { return id_.has_value(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavigationModule;

    NavWorld* World() const;
    // The cylinder carving it now would cut.
    NavCylinder Cut() const;
    void Carve(NavWorld& world);
    // A cut made for it, on a navmesh baked elsewhere, as Carve would have made it.
    void TakeCut(NavObstacleId id, const NavCylinder& cut);
    void Uncarve(NavWorld& world);

    std::optional<NavObstacleId> id_;
    // Where the cut was made and its radius (the agents' own radius not included).
    Vec3 cutCentre_{0.0f};
    float cutRadius_ = 0.0f;
};

}  // namespace engine
