#pragma once

#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavCornerFinder.h"

namespace engine::nav_detail {

// One crowd step for an agent the crowd need not see this frame: nobody is near enough to steer
// round or bump into, it is walking and either follows a valid path or has none, and no replan
// is due for it. Such an agent's step touches no other agent, so it is taken here, the same sums
// in the same order as the crowd would do them, and leaves the agent as the crowd would have
// left it. What it skips is the part that cannot change anything for it: the neighbour grid,
// the walls gathered for avoidance and the checks of a path on a navmesh whose tiles have not
// changed; the corners are found by NavCornerFinder, and a step that stays on the agent's
// polygon moves the corridor without a search of the surface round it.
//
// It searches with a query of its own, sized as the crowd's, and the crowd's default filter.
class NavLoneStepper {
  public:
    explicit NavLoneStepper(const dtNavMesh& mesh);

    // Whether the crowd's check of the agent's path would find it sound this frame, and whether
    // its whole path is sound (then it stays so until the tiles change).
    struct PathCheck {
        bool sound = false;
        bool whole = false;
    };
    // (The corridor's check is not const, though it changes nothing.)
    PathCheck CheckPath(dtCrowdAgent& agent);

    // `slot` is the agent's place in the crowd, which keeps what its corners need between steps.
    // `rework`: the crowd's turn to look for a shorter route through the corridor's start is
    // this agent's.
    void Step(dtCrowdAgent& agent, int slot, bool rework, float dt);
    void MeshChanged() { corners_.Forget(); }

  private:
    void SteerAlongPath(dtCrowdAgent& agent, int slot);
    void MoveCorridor(dtCrowdAgent& agent);

    DetourPtr<dtNavMeshQuery> query_;
    dtQueryFilter filter_;
    NavCornerFinder corners_;
};

}  // namespace engine::nav_detail
