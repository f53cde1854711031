#pragma once

#include <vector>

#include "engine/nav/DetourPtr.h"

namespace engine::nav_detail {

// Whether `pos` lies over the polygon in the ground plane, by the test Detour's searches use.
bool OverPolygon(const dtMeshTile& tile, const dtPoly& poly, const float* pos);

// The next corners of a corridor, as the corridor finds them itself (the string pulled from
// its position to its target, the start dropped, at most three), for corridors on a navmesh
// without off-mesh links. The walk through the corridor's portals is the same, sum for sum;
// what is saved is the work that gives the same answer every step: the target held inside the
// corridor's last polygon is kept per agent slot until the polygon, the target or the tiles
// change, and a position inside the first polygon is not clamped to it.
class NavCornerFinder {
  public:
    explicit NavCornerFinder(const dtNavMeshQuery& query) : query_(query) {}

    // The tiles were rebuilt: polygons may have changed under their old references.
    void Forget() { ends_.clear(); }

    // Fills at most `DT_CROWDAGENT_MAX_CORNERS` corners; returns how many.
    int Find(int slot, const dtPathCorridor& corridor, float* verts, unsigned char* flags,
             dtPolyRef* polys);

  private:
    struct End {
        dtPolyRef poly = 0;  // none yet
        float target[3] = {0.0f, 0.0f, 0.0f};
        float held[3] = {0.0f, 0.0f, 0.0f};
        bool found = false;
    };
    struct Pulled;

    const float* HeldEnd(int slot, dtPolyRef last, const float* target);
    bool Portal(dtPolyRef from, dtPolyRef to, float* left, float* right) const;
    int Pull(const dtPathCorridor& corridor, const float* start, const float* end, Pulled& out);

    const dtNavMeshQuery& query_;
    std::vector<End> ends_;
};

}  // namespace engine::nav_detail
