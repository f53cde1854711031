#include "engine/nav/NavLoneStepper.h"

#include <DetourCommon.h>

#include "engine/nav/NavError.h"

namespace engine::nav_detail {
namespace {

// As the crowd's own query: a local search needs no more nodes.
constexpr int kQueryNodes = 512;
// How many polygons ahead the crowd checks a path for.
constexpr int kLookahead = 10;
// Slowing down for the end of the path starts this many radii from it.
constexpr float kSlowDownRadii = 2.0f;

bool Following(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Towards the first corner, leaning away from the one after it so that the turn starts early.
void SmoothDirection(const dtCrowdAgent& agent, float* dir) {
    if (agent.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float* first = agent.cornerVerts;
    const float* next = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
    float toFirst[3];
    float toNext[3];
    dtVsub(toFirst, first, agent.npos);
    dtVsub(toNext, next, agent.npos);
    toFirst[1] = 0.0f;
    toNext[1] = 0.0f;
    const float firstLength = dtVlen(toFirst);
    const float nextLength = dtVlen(toNext);
    if (nextLength > 0.001f) dtVscale(toNext, toNext, 1.0f / nextLength);
    dir[0] = toFirst[0] - toNext[0] * firstLength * 0.5f;
    dir[1] = 0.0f;
    dir[2] = toFirst[2] - toNext[2] * firstLength * 0.5f;
    dtVnormalize(dir);
}

void StraightDirection(const dtCrowdAgent& agent, float* dir) {
    if (agent.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    dtVsub(dir, agent.cornerVerts, agent.npos);
    dir[1] = 0.0f;
    dtVnormalize(dir);
}

// The distance to the end of the path when it is within `range`, else `range`.
float EndWithin(const dtCrowdAgent& agent, float range) {
    if (agent.ncorners == 0) return range;
    const int last = agent.ncorners - 1;
    if ((agent.cornerFlags[last] & DT_STRAIGHTPATH_END) == 0) return range;
    return dtMin(dtVdist2D(agent.npos, &agent.cornerVerts[last * 3]), range);
}

// The velocity eases towards the wanted one no faster than the acceleration allows.
void Integrate(dtCrowdAgent& agent, float dt) {
    const float maxDelta = agent.params.maxAcceleration * dt;
    float change[3];
    dtVsub(change, agent.nvel, agent.vel);
    const float size = dtVlen(change);
    if (size > maxDelta) dtVscale(change, change, maxDelta / size);
    dtVadd(agent.vel, agent.vel, change);
    if (dtVlen(agent.vel) > 0.0001f) {
        dtVmad(agent.npos, agent.npos, agent.vel, dt);
    } else {
        dtVset(agent.vel, 0.0f, 0.0f, 0.0f);
    }
}

DetourPtr<dtNavMeshQuery> MakeQuery(const dtNavMesh& mesh) {
    DetourPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, kQueryNodes))) {
        throw NavError("could not initialise the crowd's query");
    }
    return query;
}

// Whether the corridor's path comes back to its first polygon: then a move that stays on that
// polygon would cut the loop out of the path.
bool Revisits(const dtPathCorridor& corridor) {
    const dtPolyRef* path = corridor.getPath();
    for (int i = 1; i < corridor.getPathCount(); ++i) {
        if (path[i] == path[0]) return true;
    }
    return false;
}

// The height of the detail surface at `pos`, over the polygon, found as the query finds it;
// false on an edge between the detail triangles, which is left to the query.
bool DetailHeight(const dtMeshTile& tile, const dtPoly& poly, const float* pos, float* height) {
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (int i = 0; i < detail.triCount; ++i) {
        const unsigned char* corner = &tile.detailTris[(detail.triBase + i) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = corner[k] < poly.vertCount
                       ? &tile.verts[poly.verts[corner[k]] * 3]
                       : &tile.detailVerts[(detail.vertBase + (corner[k] - poly.vertCount)) * 3];
        }
        float h;
        if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h)) {
            *height = h;
            return true;
        }
    }
    return false;
}

}  // namespace

NavLoneStepper::NavLoneStepper(const dtNavMesh& mesh)
    : query_(MakeQuery(mesh)), corners_(*query_) {}

NavLoneStepper::PathCheck NavLoneStepper::CheckPath(dtCrowdAgent& agent) {
    dtPathCorridor& corridor = agent.corridor;
    if (!query_->isValidPolyRef(corridor.getFirstPoly(), &filter_)) return {};
    // Without a target the corridor is cut back to the polygon the agent stands on every step.
    if (!Following(agent)) return {true, true};
    if (!query_->isValidPolyRef(agent.targetRef, &filter_)) return {};
    if (corridor.isValid(corridor.getPathCount(), query_.get(), &filter_)) return {true, true};
    return {corridor.isValid(kLookahead, query_.get(), &filter_), false};
}

void NavLoneStepper::SteerAlongPath(dtCrowdAgent& agent, int slot) {
    dtPathCorridor& corridor = agent.corridor;
    agent.ncorners =
        corners_.Find(slot, corridor, agent.cornerVerts, agent.cornerFlags, agent.cornerPolys);
    // A corridor of one polygon has nothing to shortcut: whatever the ray meets, the path stays.
    if ((agent.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && agent.ncorners > 0 &&
        corridor.getPathCount() > 1) {
        const float* next = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
        corridor.optimizePathVisibility(next, agent.params.pathOptimizationRange, query_.get(),
                                        &filter_);
    }
    // The baker lays no off-mesh links, so no corner is the start of one.
    float dvel[3];
    if (agent.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
        SmoothDirection(agent, dvel);
    } else {
        StraightDirection(agent, dvel);
    }
    const float slowDown = agent.params.radius * kSlowDownRadii;
    const float speedScale = EndWithin(agent, slowDown) / slowDown;
    agent.desiredSpeed = agent.params.maxSpeed;
    dtVscale(dvel, dvel, agent.desiredSpeed * speedScale);
    // Separation pushes off neighbours, and there are none.
    dtVcopy(agent.dvel, dvel);
}

void NavLoneStepper::MoveCorridor(dtCrowdAgent& agent) {
    dtPathCorridor& corridor = agent.corridor;
    const dtPolyRef first = corridor.getFirstPoly();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(query_->getAttachedNavMesh()->getTileAndPolyByRef(first, &tile, &poly)) ||
        !OverPolygon(*tile, *poly, agent.npos) || Revisits(corridor)) {
        corridor.movePosition(agent.npos, query_.get(), &filter_);
        return;
    }
    // On its polygon the move ends where asked, set on the surface; the path stays as it is. The
    // corridor has no setter for its position, only the pointer to it.
    float height = corridor.getPos()[1];
    if (!DetailHeight(*tile, *poly, agent.npos, &height))
        query_->getPolyHeight(first, agent.npos, &height);
    float* pos = const_cast<float*>(corridor.getPos());
    pos[0] = agent.npos[0];
    pos[1] = height;
    pos[2] = agent.npos[2];
}

void NavLoneStepper::Step(dtCrowdAgent& agent, int slot, bool rework, float dt) {
    agent.targetReplanTime += dt;
    if (Following(agent) && (agent.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
        agent.topologyOptTime += dt;
        if (rework) {
            agent.corridor.optimizePathTopology(query_.get(), &filter_);
            agent.topologyOptTime = 0.0f;
        }
    }
    agent.nneis = 0;
    // Without a target the agent keeps the wanted velocity it had.
    if (Following(agent)) SteerAlongPath(agent, slot);
    dtVcopy(agent.nvel, agent.dvel);  // nobody to avoid
    Integrate(agent, dt);
    MoveCorridor(agent);
    dtPathCorridor& corridor = agent.corridor;
    dtVcopy(agent.npos, corridor.getPos());
    if (!Following(agent)) {
        corridor.reset(corridor.getFirstPoly(), agent.npos);
        agent.partial = false;
    }
}

}  // namespace engine::nav_detail
