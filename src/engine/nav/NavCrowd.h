#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavLoneStepper.h"
#include "engine/nav/NavQuery.h"

namespace engine::nav_detail {

// Agents on a dtCrowd behind stable ids. Stopping is kept here rather than in the crowd: a
// stopped agent keeps its path and destination and simply gets no speed until resumed. Before
// each step the costly steering is handed out to the agents that need it: avoidance and the
// full reach to those with another agent in reach, corridor shortcuts in turns. An agent with
// nobody near and nothing to plan is stepped apart from the crowd (see NavLoneStepper), which
// then works only for the rest; the agents end each step where the crowd alone would put them.
class NavCrowd {
  public:
    // With `stepAlone` off the crowd steps every agent itself: the motion the split step is
    // held to.
    NavCrowd(dtNavMesh& mesh, const NavSettings& settings, bool stepAlone = true);

    std::optional<NavAgentId> Add(glm::vec3 pos, const NavAgentParams& params);
    void Remove(NavAgentId id);
    bool Has(NavAgentId id) const { return agents_.count(id) != 0; }

    bool SetDestination(NavAgentId id, glm::vec3 pos);
    std::optional<glm::vec3> Destination(NavAgentId id) const { return Get(id).destination; }
    void Stop(NavAgentId id);
    void Resume(NavAgentId id);
    bool IsStopped(NavAgentId id) const { return Get(id).stopped; }
    float RemainingDistance(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    glm::vec3 Position(NavAgentId id) const;
    bool Warp(NavAgentId id, glm::vec3 pos);
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);

    void Update(float dt);
    // How many agents the last step took apart from the crowd.
    int SteppedAlone() const { return steppedAlone_; }
    // The navmesh tiles were rebuilt: paths are checked again before anyone steps alone.
    void MeshChanged();

  private:
    struct Agent {
        int index = -1;
        NavAgentParams params;
        bool stopped = false;
        std::optional<glm::vec3> destination;
        // What of the costly steering it has this frame (see Steer).
        unsigned char steering = 0;
        bool crowded = false;  // another agent is within its full reach
        bool near = false;     // ... or it is within another's
        bool alone = false;    // stepped apart from the crowd this frame
        bool heldOutOfRework = false;
        // The navmesh generation its whole path was last found sound in; 0 when the crowd has
        // stepped it since, as it may have been handed a path planned on older tiles.
        unsigned soundIn = 0;
    };
    struct Spot {
        float x, z, reach;
        Agent* agent;
    };

    template <class Self>
    static auto& Find(Self& self, NavAgentId id);
    Agent& Get(NavAgentId id);
    const Agent& Get(NavAgentId id) const;
    const dtCrowdAgent& CrowdAgent(const Agent& agent) const;
    dtCrowdAgentParams CrowdParams(const Agent& agent) const;
    void ApplyParams(const Agent& agent);
    bool RequestTarget(const Agent& agent, glm::vec3 pos, glm::vec3* placed);
    void FindCrowded();
    // Gives each moving agent, before a crowd step, the steering that step needs of it.
    void Steer();
    // The agent whose corridor the crowd's search for a shorter route is due to rework this
    // step: among those that have waited long enough, the longest waiting, first in slot order.
    const Agent* TopologyTurn(float dt) const;
    bool CanStepAlone(Agent& agent, float dt);
    // Picks who steps alone; false when the crowd has nothing left to do.
    bool ChooseAlone(float dt);
    void NoteAbandonedPath(const Agent& agent);
    // Steps those not stepping alone on the crowd.
    void StepCrowd(float dt);

    DetourPtr<dtCrowd> crowd_;
    NavQuery query_;
    NavLoneStepper lone_;
    bool stepAlone_;
    int steppedAlone_ = 0;
    std::map<NavAgentId, Agent> agents_;
    std::vector<Agent*> bySlot_;  // in the order the crowd walks them
    NavAgentId nextId_ = 1;
    unsigned frame_ = 0;
    std::vector<Spot> spots_;  // scratch of FindCrowded
    unsigned meshGeneration_ = 1;
    bool meshChanged_ = false;
    // Until this frame the crowd's path queue may still be working on a search nobody waits
    // for; the crowd keeps stepping so that later searches queue behind it as before.
    unsigned queueBusyUntil_ = 0;
    const Agent* turn_ = nullptr;  // this step's, see TopologyTurn
};

}  // namespace engine::nav_detail
