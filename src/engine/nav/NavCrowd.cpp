#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <limits>
#include <string>

#include <DetourCommon.h>
#include <glm/geometric.hpp>

#include "engine/nav/NavBaker.h"
#include "engine/nav/NavError.h"

namespace engine::nav_detail {
namespace {

constexpr unsigned char kMovingFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
// Sampling velocities only pays where another agent is in reach: the crowd steers round no
// agent beyond the collision range, and the path already keeps off the walls.
constexpr unsigned char kAvoiding = DT_CROWD_OBSTACLE_AVOIDANCE;
// A shortcut across the corridor is looked for on one frame in this many, in turns, rather
// than on every frame: the path it finds differs little from one frame to the next.
constexpr unsigned char kShortcut = DT_CROWD_OPTIMIZE_VIS;
constexpr unsigned kShortcutEvery = 4;
// How far, in radii, an agent looks for others to steer round and bump into.
constexpr float kReachRadii = 8.0f;
// An agent with nobody in reach looks no further than this: the walls round it matter only to
// avoidance, which it does not do, and the crowd gathers them the less the nearer it looks.
constexpr float kLoneReachRadii = 2.0f;
// A stopped agent does not steer, but still gets pushed aside by the others.
constexpr unsigned char kStoppedFlags = DT_CROWD_SEPARATION;
// The crowd reworks one corridor a step, of those that waited this long.
constexpr float kTopologyWait = 0.5f;
// The crowd plans again when a path that stops short of its target nears its end after this
// long, and checks this many polygons ahead.
constexpr float kReplanDelay = 1.0f;
constexpr int kLookahead = 10;
// A search nobody waits for is done and dropped by the path queue within this many steps.
constexpr unsigned kQueueDrainFrames = 512;

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

void ConfigureAvoidance(dtCrowd& crowd) {
    // Fewer velocity samples than the library default (and a shorter neighbour range, below):
    // plenty for an island crowd, and it keeps a few hundred agents inside the frame budget.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

}  // namespace

NavCrowd::NavCrowd(dtNavMesh& mesh, const NavSettings& settings, bool stepAlone)
    : crowd_(dtAllocCrowd()),
      query_(mesh, settings.searchExtents),
      lone_(mesh),
      stepAlone_(stepAlone) {
    if (!crowd_ || !crowd_->init(settings.maxAgents, settings.maxAgentRadius, &mesh)) {
        throw NavError("could not initialise the crowd");
    }
    ConfigureAvoidance(*crowd_);
}

template <class Self>
auto& NavCrowd::Find(Self& self, NavAgentId id) {
    const auto it = self.agents_.find(id);
    if (it == self.agents_.end()) throw NavError("unknown agent id " + std::to_string(id));
    return it->second;
}

NavCrowd::Agent& NavCrowd::Get(NavAgentId id) {
    return Find(*this, id);
}

const NavCrowd::Agent& NavCrowd::Get(NavAgentId id) const {
    return Find(*this, id);
}

const dtCrowdAgent& NavCrowd::CrowdAgent(const Agent& agent) const {
    return *crowd_->getAgent(agent.index);
}

dtCrowdAgentParams NavCrowd::CrowdParams(const Agent& agent) const {
    dtCrowdAgentParams p{};
    p.radius = agent.params.radius;
    p.height = agent.params.height;
    p.maxAcceleration = agent.params.acceleration;
    p.maxSpeed = agent.stopped ? 0.0f : agent.params.speed;
    const bool avoiding = !agent.stopped && (agent.steering & kAvoiding) != 0;
    p.collisionQueryRange =
        agent.params.radius * (avoiding || agent.stopped ? kReachRadii : kLoneReachRadii);
    p.pathOptimizationRange = agent.params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = agent.stopped ? kStoppedFlags : kMovingFlags;
    if (!agent.stopped) p.updateFlags |= agent.steering;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

void NavCrowd::ApplyParams(const Agent& agent) {
    const dtCrowdAgentParams p = CrowdParams(agent);
    dtCrowdAgent& ag = *crowd_->getEditableAgent(agent.index);
    // The walls gathered for a shorter reach are too few for the longer one: gather them anew.
    if (p.collisionQueryRange > ag.params.collisionQueryRange) ag.boundary.reset();
    crowd_->updateAgentParameters(agent.index, &p);
}

std::optional<NavAgentId> NavCrowd::Add(glm::vec3 pos, const NavAgentParams& params) {
    const auto placed = query_.Nearest(pos);
    if (!placed) return std::nullopt;
    Agent agent;
    agent.params = params;
    const dtCrowdAgentParams p = CrowdParams(agent);
    agent.index = crowd_->addAgent(&placed->pos.x, &p);
    if (agent.index < 0) return std::nullopt;
    const NavAgentId id = nextId_++;
    Agent* added = &agents_.emplace(id, agent).first->second;
    const auto at = std::lower_bound(bySlot_.begin(), bySlot_.end(), added->index,
                                     [](const Agent* a, int index) { return a->index < index; });
    bySlot_.insert(at, added);
    return id;
}

void NavCrowd::Remove(NavAgentId id) {
    Agent& agent = Get(id);
    NoteAbandonedPath(agent);
    crowd_->removeAgent(agent.index);
    std::erase(bySlot_, &agent);
    agents_.erase(id);
}

void NavCrowd::NoteAbandonedPath(const Agent& agent) {
    if (CrowdAgent(agent).targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        queueBusyUntil_ = frame_ + kQueueDrainFrames;
}

bool NavCrowd::RequestTarget(const Agent& agent, glm::vec3 pos, glm::vec3* placed) {
    NoteAbandonedPath(agent);
    const auto target = query_.Nearest(pos);
    if (!target || !crowd_->requestMoveTarget(agent.index, target->ref, &target->pos.x))
        return false;
    *placed = target->pos;
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 pos) {
    Agent& agent = Get(id);
    glm::vec3 placed;
    if (!RequestTarget(agent, pos, &placed)) return false;
    agent.destination = placed;
    return true;
}

void NavCrowd::Stop(NavAgentId id) {
    Agent& agent = Get(id);
    agent.stopped = true;
    ApplyParams(agent);
    dtCrowdAgent& ag = *crowd_->getEditableAgent(agent.index);
    dtVset(ag.vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag.nvel, 0.0f, 0.0f, 0.0f);
}

void NavCrowd::Resume(NavAgentId id) {
    Agent& agent = Get(id);
    agent.stopped = false;
    ApplyParams(agent);
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Agent& agent = Get(id);
    if (!agent.destination) return 0.0f;
    const dtCrowdAgent& ag = CrowdAgent(agent);
    const glm::vec3 pos = ToVec(ag.npos);
    switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_VALID: {
            const dtPathCorridor& corridor = ag.corridor;
            return PathLength(query_.StraightPath(pos, ToVec(corridor.getTarget()),
                                                  corridor.getPath(), corridor.getPathCount()));
        }
        case DT_CROWDAGENT_TARGET_FAILED:
            return std::numeric_limits<float>::infinity();
        default:
            // The crowd has not planned yet; ask for the path it is about to find.
            return PathLength(query_.FindPath(pos, *agent.destination));
    }
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    return ToVec(CrowdAgent(Get(id)).vel);
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    return ToVec(CrowdAgent(Get(id)).npos);
}

bool NavCrowd::Warp(NavAgentId id, glm::vec3 pos) {
    Agent& agent = Get(id);
    const auto placed = query_.Nearest(pos);
    if (!placed) return false;
    NoteAbandonedPath(agent);
    agent.soundIn = 0;
    // The crowd has no teleport: the agent is set down afresh in its slot, as the crowd sets
    // down an agent it adds (the polygon is known already), then the old plan resumes.
    dtCrowdAgent& ag = *crowd_->getEditableAgent(agent.index);
    ag.corridor.reset(placed->ref, &placed->pos.x);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0.0f;
    ag.targetReplanTime = 0.0f;
    ag.nneis = 0;
    dtVset(ag.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag.vel, 0.0f, 0.0f, 0.0f);
    dtVcopy(ag.npos, &placed->pos.x);
    ag.desiredSpeed = 0.0f;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    glm::vec3 target;
    if (agent.destination && !RequestTarget(agent, *agent.destination, &target)) {
        agent.destination.reset();
    }
    return true;
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
    Agent& agent = Get(id);
    agent.params.speed = speed;
    ApplyParams(agent);
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    Agent& agent = Get(id);
    agent.params.acceleration = acceleration;
    ApplyParams(agent);
}

void NavCrowd::FindCrowded() {
    // Sorted along x, each agent only meets those a reach away along x.
    spots_.clear();
    float widest = 0.0f;
    for (auto& [id, agent] : agents_) {
        const dtCrowdAgent& ag = CrowdAgent(agent);
        const float reach = agent.params.radius * kReachRadii;
        spots_.push_back({ag.npos[0], ag.npos[2], reach, &agent});
        agent.crowded = false;
        agent.near = false;
        widest = std::max(widest, reach);
    }
    std::sort(spots_.begin(), spots_.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        const Spot& a = spots_[i];
        for (std::size_t j = i + 1; j < spots_.size() && spots_[j].x - a.x <= widest; ++j) {
            const Spot& b = spots_[j];
            const float dx = b.x - a.x;
            const float dz = b.z - a.z;
            const float apart = dx * dx + dz * dz;
            const bool aReaches = apart <= a.reach * a.reach;
            const bool bReaches = apart <= b.reach * b.reach;
            a.agent->crowded = a.agent->crowded || aReaches;
            b.agent->crowded = b.agent->crowded || bReaches;
            if (aReaches || bReaches) a.agent->near = b.agent->near = true;
        }
    }
}

void NavCrowd::Steer() {
    FindCrowded();
    for (auto& [id, agent] : agents_) {
        if (agent.stopped) continue;
        unsigned char steering = agent.crowded ? kAvoiding : 0;
        if ((frame_ + static_cast<unsigned>(agent.index)) % kShortcutEvery == 0)
            steering |= kShortcut;
        if (steering == agent.steering) continue;
        agent.steering = steering;
        ApplyParams(agent);
    }
}

const NavCrowd::Agent* NavCrowd::TopologyTurn(float dt) const {
    const Agent* turn = nullptr;
    float longest = 0.0f;
    for (const Agent* agent : bySlot_) {
        const dtCrowdAgent& ag = CrowdAgent(*agent);
        if (ag.state != DT_CROWDAGENT_STATE_WALKING ||
            ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
            ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY ||
            (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0)
            continue;
        const float waited = ag.topologyOptTime + dt;
        if (waited >= kTopologyWait && (!turn || waited > longest)) turn = agent, longest = waited;
    }
    return turn;
}

bool NavCrowd::CanStepAlone(Agent& agent, float dt) {
    const dtCrowdAgent& ag = CrowdAgent(agent);
    if (agent.near || ag.state != DT_CROWDAGENT_STATE_WALKING ||
        (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
        return false;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        const dtPathCorridor& corridor = ag.corridor;
        if (ag.targetReplanTime + dt > kReplanDelay && corridor.getPathCount() < kLookahead &&
            corridor.getLastPoly() != ag.targetRef)
            return false;  // due to plan again
    } else if (ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
        return false;  // planning, or given up
    }
    if (agent.soundIn == meshGeneration_) return true;
    const NavLoneStepper::PathCheck check = lone_.CheckPath(*crowd_->getEditableAgent(agent.index));
    if (check.whole) agent.soundIn = meshGeneration_;
    return check.sound;
}

bool NavCrowd::ChooseAlone(float dt) {
    turn_ = TopologyTurn(dt);
    bool crowdHasWork = false;
    for (Agent* agent : bySlot_) {
        // Replanning over rebuilt tiles, the crowd may drop a search under way.
        if (meshChanged_) NoteAbandonedPath(*agent);
        // Where tiles were just rebuilt the crowd moves agents off lost polygons first.
        agent->alone = stepAlone_ && !meshChanged_ && CanStepAlone(*agent, dt);
        if (!agent->alone) agent->soundIn = 0;
        crowdHasWork = crowdHasWork || !agent->alone;
    }
    meshChanged_ = false;
    return !stepAlone_ || crowdHasWork || frame_ < queueBusyUntil_;
}

void NavCrowd::MeshChanged() {
    lone_.MeshChanged();
    ++meshGeneration_;
    meshChanged_ = true;
}

void NavCrowd::StepCrowd(float dt) {
    // The crowd passes over inactive slots; they are given back at once. When the corridor due
    // for rework is a lone agent's, the crowd must not rework one of its own instead: its agents
    // are kept out of that search for the step, and their waiting time goes on as it would.
    const bool turnAlone = turn_ != nullptr && turn_->alone;
    for (Agent* agent : bySlot_) {
        dtCrowdAgent& ag = *crowd_->getEditableAgent(agent->index);
        if (agent->alone) {
            ag.active = false;
        } else if (turnAlone && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
            ag.params.updateFlags &= ~DT_CROWD_OPTIMIZE_TOPO;
            agent->heldOutOfRework = true;
        }
    }
    crowd_->update(dt, nullptr);
    for (Agent* agent : bySlot_) {
        dtCrowdAgent& ag = *crowd_->getEditableAgent(agent->index);
        ag.active = true;
        if (!agent->heldOutOfRework) continue;
        agent->heldOutOfRework = false;
        ag.params.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
        if (ag.state == DT_CROWDAGENT_STATE_WALKING &&
            ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
            ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY)
            ag.topologyOptTime += dt;
    }
}

void NavCrowd::Update(float dt) {
    // Even a zero step would let the crowd push overlapping agents apart.
    if (dt <= 0.0f) return;
    Steer();
    const bool crowdHasWork = ChooseAlone(dt);
    if (crowdHasWork) StepCrowd(dt);
    steppedAlone_ = 0;
    for (Agent* agent : bySlot_) {
        if (!agent->alone) continue;
        lone_.Step(*crowd_->getEditableAgent(agent->index), agent->index, agent == turn_, dt);
        ++steppedAlone_;
    }
    ++frame_;
}

}  // namespace engine::nav_detail
