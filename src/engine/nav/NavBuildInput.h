#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Tuned for an island of about 150 x 150 units walked by agents of radius ~0.4.
struct NavSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    int tileSize = 48;  // cells along one side of a tile
    int maxObstacles = 512;
    int maxAgents = 256;
    float maxAgentRadius = 1.0f;  // the widest agent the crowd has to plan around
    // Half size of the box searched for the nearest polygon when placing agents and points.
    glm::vec3 searchExtents{2.0f, 4.0f, 2.0f};
};

// Triangles given in either winding; each counts as walkable where its slope allows.
struct NavTriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// A solid box whose footprint is cut out of the walkable surface.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yawDegrees = 0.0f;  // positive turns +Z toward +X
};

// An upright cylinder standing on `base`, cut out of the walkable surface.
struct NavCylinder {
    glm::vec3 base{0.0f};
    float radius = 0.5f;
    float height = 1.0f;
    bool operator==(const NavCylinder&) const = default;
};

// The most obstacles a navmesh is made to hold, and so the most a level may stand: each needs
// room for a second, since an obstacle switched off keeps its slot until the next update.
inline constexpr int kMaxNavObstacles = 8192;
inline constexpr int kMaxLevelObstacles = kMaxNavObstacles / 2;

// The obstacle capacity for a level standing `obstacles` of them: twice as many, in a power of
// two, never below the default nor above kMaxNavObstacles.
inline int NavObstacleRoom(std::size_t obstacles) {
    int room = NavSettings{}.maxObstacles;
    while (room < kMaxNavObstacles && static_cast<std::size_t>(room) < 2 * obstacles)
        room *= 2;
    return room;
}

struct NavBuildInput {
    std::vector<NavTriangleMesh> walkable;
    std::vector<NavBox> boxes;
    std::vector<NavCylinder> cylinders;
    NavSettings settings;
};

}  // namespace engine
