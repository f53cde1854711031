#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavWorld.h"

namespace engine::test {

// A 60 x 60 flat square at y = 0 split by a north-south wall along x = 0 with two openings:
// the near gap at z in [-2, 2] (on the straight line between the halves) and the far gap at
// z in [18, 22].
inline constexpr float kHalfSize = 30.0f;
inline constexpr float kNearGapZ = 0.0f;
inline constexpr float kFarGapZ = 20.0f;

inline NavTriangleMesh SquareGround(float half) {
    NavTriangleMesh mesh;
    mesh.vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

inline NavBuildInput WalledIsland() {
    NavBuildInput input;
    input.walkable.push_back(SquareGround(kHalfSize));
    auto wall = [&](float z0, float z1) {
        input.boxes.push_back({{0.0f, 1.0f, (z0 + z1) / 2}, {0.5f, 1.0f, (z1 - z0) / 2}, 0.0f});
    };
    wall(-kHalfSize, kNearGapZ - 2);
    wall(kNearGapZ + 2, kFarGapZ - 2);
    wall(kFarGapZ + 2, kHalfSize);
    return input;
}

inline float PathLength(const std::vector<glm::vec3>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

// Distance in the ground plane.
inline float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Steps the world at 60 Hz for up to `seconds`, calling `each` after every step; stops early
// when `each` returns true.
inline void Simulate(
    NavWorld& world, float seconds, const std::function<bool()>& each = [] { return false; }) {
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < seconds; t += dt) {
        world.Update(dt);
        if (each()) return;
    }
}

// Where (in z) an agent walking from west to east crossed the wall line x = 0.
inline std::optional<float> RunAndFindCrossing(NavWorld& world, NavAgentId id, float seconds) {
    std::optional<float> crossing;
    glm::vec3 last = world.Position(id);
    Simulate(world, seconds, [&] {
        const glm::vec3 now = world.Position(id);
        if (!crossing && (last.x < 0.0f) != (now.x < 0.0f)) crossing = now.z;
        last = now;
        return false;
    });
    return crossing;
}

}  // namespace engine::test
