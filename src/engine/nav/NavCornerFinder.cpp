/*
 * Turns a path corridor into the next few corners to head for, by pulling a string tight through
 * the portals between its polygons. Find settles the two ends of the string, taking the far one
 * from HeldEnd, then has Pull walk the portals and write straight into the caller's arrays through
 * Pulled, and last strips the corners already reached. Only ends_ outlives a call. Its entries are
 * matched by polygon reference and target alone, so rebuilt tiles go unnoticed until Forget
 * empties it.
 */
#include "engine/nav/NavCornerFinder.h"

#include <cstring>

#include <DetourCommon.h>

namespace engine::nav_detail {
namespace {

// The start takes one of these places while the string is pulled, so once Find drops it at most
// one fewer remains.
constexpr int kMaxPoints = DT_CROWDAGENT_MAX_CORNERS;
// A corner nearer than this to the agent is one it has reached.
constexpr float kReached = 0.01f;
// A start this near the first portal has as good as crossed it.
constexpr float kOnPortal = 0.001f;

}  // namespace

bool OverPolygon(const dtMeshTile& tile, const dtPoly& poly, const float* pos) {
    // The polygon holds indices into the tile's vertices, but the test wants the points themselves
    // packed in order.
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly.vertCount; ++i)
        dtVcopy(&verts[i * 3], &tile.verts[poly.verts[i] * 3]);
    return dtPointInPolygon(pos, verts, poly.vertCount);
}

struct NavCornerFinder::Pulled {
    float* verts;
    unsigned char* flags;
    dtPolyRef* polys;
    int count = 0;

    // Appends a point, or retags the last when it is the same point; false once the path is
    // full or ended.
    bool Add(const float* pos, unsigned char flag, dtPolyRef ref) {
        // An end that falls on the last corner turns that corner into the end instead of adding a
        // zero-length leg.
        if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
            flags[count - 1] = flag;
            polys[count - 1] = ref;
            return true;
        }
        dtVcopy(&verts[count * 3], pos);
        flags[count] = flag;
        polys[count] = ref;
        ++count;
        return count < kMaxPoints && flag != DT_STRAIGHTPATH_END;
    }
};

// The pointer returned leads into ends_, so it holds only until the vector grows or is cleared. A
// failed lookup leaves `found` false and is tried again on the next call.
const float* NavCornerFinder::HeldEnd(int slot, dtPolyRef last, const float* target) {
    if (static_cast<int>(ends_.size()) <= slot) ends_.resize(slot + 1);
    End& end = ends_[slot];
    if (end.found && end.poly == last && std::memcmp(end.target, target, sizeof end.target) == 0)
        return end.held;
    end.found = dtStatusSucceed(query_.closestPointOnPolyBoundary(last, target, end.held));
    end.poly = last;
    dtVcopy(end.target, target);
    return end.found ? end.held : nullptr;
}

bool NavCornerFinder::Portal(dtPolyRef from, dtPolyRef to, float* left, float* right) const {
    const dtNavMesh& mesh = *query_.getAttachedNavMesh();
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly)))
        return false;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (link == nullptr) return false;
    const float* a = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    // The remainder closes the polygon: edge 3 of a four-sided one runs from vertex 3 back to
    // vertex 0.
    const float* b = &fromTile->verts[fromPoly->verts[(link->edge + 1) % fromPoly->vertCount] * 3];
    dtVcopy(left, a);
    dtVcopy(right, b);
    // On a tile border the link may cover only part of the edge.
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        // The limits are bytes that count 255ths of the edge: 51 and 204 leave the stretch from
        // 0.2 to 0.8. Both ends are measured from a and b, since `left` has already moved when
        // `right` is worked out.
        const float s = 1.0f / 255.0f;
        dtVlerp(left, a, b, link->bmin * s);
        dtVlerp(right, a, b, link->bmax * s);
    }
    return true;
}

// The funnel: the apex stays while each portal narrows the view from it; when a side crosses
// over the other, the other side's point is a corner and the new apex.
int NavCornerFinder::Pull(const dtPathCorridor& corridor, const float* start, const float* end,
                          Pulled& out) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    if (!out.Add(start, DT_STRAIGHTPATH_START, path[0])) return out.count;
    if (count > 1) {
        float apex[3];
        float leftSide[3];
        float rightSide[3];
        dtVcopy(apex, start);
        dtVcopy(leftSide, start);
        dtVcopy(rightSide, start);
        // The portal at which the apex and each side were set, so that the walk can go back there
        // after a corner.
        int apexAt = 0;
        int leftAt = 0;
        int rightAt = 0;
        dtPolyRef leftPoly = path[0];
        dtPolyRef rightPoly = path[0];
        for (int i = 0; i < count; ++i) {
            float left[3];
            float right[3];
            if (i + 1 < count) {
                if (!Portal(path[i], path[i + 1], left, right)) {
                    // The rest of the corridor is gone: the path ends in the polygon it reached.
                    float held[3];
                    if (dtStatusSucceed(
                            query_.closestPointOnPolyBoundary(path[i], corridor.getTarget(), held)))
                        out.Add(held, 0, path[i]);
                    return out.count;
                }
                float t;
                // From a start lying on the portal the triangles below are flat, and their signs
                // would say nothing about the sides.
                if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(kOnPortal))
                    continue;
            } else {
                // The end acts as a last portal of no width, which forces out any corner still
                // standing before it.
                dtVcopy(left, end);
                dtVcopy(right, end);
            }
            // Zero stands for the end point, and a side that carries it is tagged as the path's
            // end if it becomes a corner.
            const dtPolyRef beyond = i + 1 < count ? path[i + 1] : 0;
            // In x and z, take the apex at (0,0), the left side at (1,2) and the right at (3,2). A
            // new right of (2,3) gives -5 here and 1 against the left side, so the view narrows. A
            // new right of (1,4) gives -10 and -2: it has crossed the left side, and (1,2) becomes
            // a corner. A side still on the apex bounds nothing, so it takes the new point
            // unconditionally.
            if (dtTriArea2D(apex, rightSide, right) <= 0.0f) {
                if (dtVequal(apex, rightSide) || dtTriArea2D(apex, leftSide, right) > 0.0f) {
                    dtVcopy(rightSide, right);
                    rightPoly = beyond;
                    rightAt = i;
                } else {
                    dtVcopy(apex, leftSide);
                    apexAt = leftAt;
                    if (!out.Add(apex, leftPoly ? 0 : DT_STRAIGHTPATH_END, leftPoly))
                        return out.count;
                    dtVcopy(leftSide, apex);
                    dtVcopy(rightSide, apex);
                    leftAt = rightAt = apexAt;
                    // The loop's increment resumes at the portal after the corner's own, so
                    // portals already passed are looked at again from the new apex.
                    i = apexAt;
                    continue;
                }
            }
            // The mirror image for the left, tested against a right side that this same portal may
            // just have narrowed.
            if (dtTriArea2D(apex, leftSide, left) >= 0.0f) {
                if (dtVequal(apex, leftSide) || dtTriArea2D(apex, rightSide, left) < 0.0f) {
                    dtVcopy(leftSide, left);
                    leftPoly = beyond;
                    leftAt = i;
                } else {
                    dtVcopy(apex, rightSide);
                    apexAt = rightAt;
                    if (!out.Add(apex, rightPoly ? 0 : DT_STRAIGHTPATH_END, rightPoly))
                        return out.count;
                    dtVcopy(leftSide, apex);
                    dtVcopy(rightSide, apex);
                    leftAt = rightAt = apexAt;
                    i = apexAt;
                    continue;
                }
            }
        }
    }
    out.Add(end, DT_STRAIGHTPATH_END, 0);
    return out.count;
}

int NavCornerFinder::Find(int slot, const dtPathCorridor& corridor, float* verts,
                          unsigned char* flags, dtPolyRef* polys) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    const float* pos = corridor.getPos();
    if (count <= 0 || path[0] == 0) return 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // A first polygon whose reference no longer resolves yields no corners at all.
    if (dtStatusFailed(query_.getAttachedNavMesh()->getTileAndPolyByRef(path[0], &tile, &poly)))
        return 0;
    float start[3];
    if (OverPolygon(*tile, *poly, pos)) {
        dtVcopy(start, pos);
    } else if (dtStatusFailed(query_.closestPointOnPolyBoundary(path[0], pos, start))) {
        return 0;
    }
    const float* end = HeldEnd(slot, path[count - 1], corridor.getTarget());
    if (end == nullptr) return 0;
    Pulled pulled{verts, flags, polys};
    int corners = Pull(corridor, start, end, pulled);
    // Drop what the agent has reached: always the start, and a corner it stands on.
    while (corners > 0 && dtVdist2DSqr(verts, pos) <= dtSqr(kReached)) {
        --corners;
        if (corners == 0) break;
        // `corners` already counts only what remains, so each array moves down by one point, and
        // the ranges overlap.
        std::memmove(flags, flags + 1, sizeof(unsigned char) * corners);
        std::memmove(polys, polys + 1, sizeof(dtPolyRef) * corners);
        std::memmove(verts, verts + 3, sizeof(float) * 3 * corners);
    }
    return corners;
}

}  // namespace engine::nav_detail
