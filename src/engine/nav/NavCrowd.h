#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavQuery.h"

namespace engine::nav_detail {

// Agents on a dtCrowd behind stable ids. Stopping is kept here rather than in the crowd: a
// stopped agent keeps its path and destination and simply gets no speed until resumed. Before
// each step the costly steering is handed out to the agents that need it: avoidance and the
// full reach to those with another agent in reach, corridor shortcuts in turns.
class NavCrowd {
  public:
    NavCrowd(dtNavMesh& mesh, const NavSettings& settings);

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

  private:
    struct Agent {
        int index = -1;
        NavAgentParams params;
        bool stopped = false;
        std::optional<glm::vec3> destination;
        // What of the costly steering it has this frame (see Steer).
        unsigned char steering = 0;
        bool crowded = false;  // another agent is within its full reach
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

    DetourPtr<dtCrowd> crowd_;
    NavQuery query_;
    std::map<NavAgentId, Agent> agents_;
    NavAgentId nextId_ = 1;
    unsigned frame_ = 0;
    std::vector<Spot> spots_;  // scratch of FindCrowded
};

}  // namespace engine::nav_detail
