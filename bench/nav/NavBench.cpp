// Bake time of a full-size island and the crowd's cost per frame with 200 agents crossing it.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/nav/NavWorld.h"

namespace {

using engine::NavBuildInput;
using engine::NavCylinder;
using engine::NavWorld;

constexpr float kRadius = 75.0f;  // a 150 x 150 island
constexpr float kPi = 3.14159265f;

// A wobbly disc outline fanned around its centre.
engine::NavTriangleMesh IslandGround() {
    engine::NavTriangleMesh mesh;
    mesh.vertices.push_back({0, 0, 0});
    constexpr int kSegments = 96;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        // The radius swings between 0.88 and 1.0 of kRadius, so 66 to 75, in five lobes. Spots
        // drawn within 65 of the centre therefore stay on the ground.
        const float r = kRadius * (0.94f + 0.06f * std::sin(5.0f * a));
        mesh.vertices.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    for (int i = 0; i < kSegments; ++i) {
        // Vertex 0 is the centre and the rim starts at 1. The modulo closes the fan: for i = 95
        // the last index is 1 + 96 % 96 = 1, the first rim vertex. This order makes the triangles
        // face up (+y).
        mesh.indices.insert(mesh.indices.end(),
                            {0u, static_cast<std::uint32_t>(1 + i),
                             static_cast<std::uint32_t>(1 + (i + 1) % kSegments)});
    }
    return mesh;
}

glm::vec3 RandomSpot(std::mt19937& rng, float within) {
    std::uniform_real_distribution<float> d(-within, within);
    glm::vec3 p;
    // Draws from the square and rejects the corners, which spreads points evenly over the disc.
    do
        p = {d(rng), 0, d(rng)};
    while (glm::length(p) > within);
    return p;
}

// 40 trees and 30 rocks as small cylinders, 15 buildings as turned boxes.
struct Level {
    NavBuildInput input;
    // Kept out of input so that each benchmark chooses whether to bake them in or add them
    // afterwards.
    std::vector<NavCylinder> spots;
};

Level IslandLevel() {
    Level level;
    level.input.walkable.push_back(IslandGround());
    // The fixed seed gives every benchmark the same level. All placement shares this generator, so
    // an added or reordered draw moves everything after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 70; ++i) {
        const bool tree = i < 40;
        level.spots.push_back({RandomSpot(rng, 65), tree ? 0.4f : 0.8f, tree ? 3.0f : 1.2f});
    }
    for (int i = 0; i < 15; ++i) {
        const glm::vec3 c = RandomSpot(rng, 55);
        const glm::vec3 half{2 + 2 * unit(rng), 2, 2 + 2 * unit(rng)};
        // Raising the centre by the half height of 2 rests the box on y = 0.
        level.input.boxes.push_back({c + glm::vec3(0, 2, 0), half, 90 * unit(rng)});
    }
    return level;
}

void BM_BakeIsland(benchmark::State& state) {
    Level level = IslandLevel();
    level.input.cylinders = level.spots;
    for (auto _ : state) {
        NavWorld world(level.input);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_BakeIsland)->Unit(benchmark::kMillisecond);

// Resource spots as dynamic obstacles, as the level uses them: bake, then cut all 70.
void BM_BakeIslandThenSpots(benchmark::State& state) {
    const Level level = IslandLevel();
    for (auto _ : state) {
        NavWorld world(level.input);
        for (const NavCylinder& c : level.spots)
            world.AddCylinder(c.base, c.radius, c.height);
        // Runs once after all the adds, inside the timed loop, so its cost counts.
        world.UpdateObstacles();
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_BakeIslandThenSpots)->Unit(benchmark::kMillisecond);

// Two streams of 100 agents cross the island from west to east and back through each other;
// an agent that arrives turns round, so the crowd never settles.
void BM_Crowd200Crossing(benchmark::State& state) {
    Level level = IslandLevel();
    level.input.cylinders = level.spots;
    // Built before the loop, so the bake is not part of the frame time.
    NavWorld world(level.input);
    struct Walker {
        engine::NavAgentId id;
        glm::vec3 a;
        glm::vec3 b;
        bool toB = true;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 200; ++i) {
        // Both streams share 100 lanes, from z = -40 (i % 100 = 0) to 40 (99).
        const float z = -40.0f + 80.0f * static_cast<float>(i % 100) / 99.0f;
        const float side = i < 100 ? -1.0f : 1.0f;
        const glm::vec3 from{side * 50, 0, z};
        // Halving z squeezes each stream from 80 wide to 40 as it crosses.
        const glm::vec3 to{-side * 50, 0, z * 0.5f};
        const auto id = world.AddAgent(from, {});
        if (!id) {
            state.SkipWithError("agent could not be placed");
            return;
        }
        world.SetDestination(*id, to);
        walkers.push_back({*id, from, to});
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        world.Update(dt);
        for (Walker& w : walkers) {
            const glm::vec3 goal = w.toB ? w.b : w.a;
            const glm::vec3 p = world.Position(w.id);
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(goal.x, goal.z)) < 1.5f) {
                // Flip first: the next line reads the new direction.
                w.toB = !w.toB;
                world.SetDestination(w.id, w.toB ? w.b : w.a);
            }
        }
    }
}
// 3600 steps of 1/60 s simulate one minute, so each run covers the same stretch of movement.
BENCHMARK(BM_Crowd200Crossing)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
