#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestIsland.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavCrowd.h"

namespace engine::test {
namespace {

using nav_detail::NavCrowd;

// Two crowds on one navmesh, one stepping lone agents apart and one stepping everyone itself,
// given the same orders: the agents must move the same to the last bit.
class NavCrowdSplit : public ::testing::Test {
  protected:
    void Both(const std::function<void(NavCrowd&)>& order) {
        order(split);
        order(whole);
    }
    // Obstacles go straight into the tile cache, as the world puts them there.
    dtObstacleRef AddCylinder(glm::vec3 base, float radius) {
        const float pos[3] = {base.x, base.y - 0.5f, base.z};
        dtObstacleRef ref = 0;
        EXPECT_TRUE(dtStatusSucceed(data.cache->addObstacle(pos, radius + 0.4f, 3.0f, &ref)));
        Rebuild();
        return ref;
    }
    void RemoveObstacle(dtObstacleRef ref) {
        EXPECT_TRUE(dtStatusSucceed(data.cache->removeObstacle(ref)));
        Rebuild();
    }
    void Rebuild() {
        for (bool done = false; !done;)
            ASSERT_TRUE(dtStatusSucceed(data.cache->update(0.0f, data.mesh.get(), &done)));
        Both([](NavCrowd& c) { c.MeshChanged(); });
    }

    NavBuildInput input = WalledIsland();
    nav_detail::NavMeshData data = nav_detail::BakeNavMesh(input);
    NavCrowd split{*data.mesh, input.settings, true};
    NavCrowd whole{*data.mesh, input.settings, false};
};

TEST_F(NavCrowdSplit, MovesEveryAgentExactlyAsTheCrowdDoes) {
    struct Walker {
        glm::vec3 from;
        std::optional<glm::vec3> to;
        NavAgentParams params;
    };
    const std::vector<Walker> walkers = {
        {{-20, 0, -20}, glm::vec3{20, 0, 20}, {}},   // through a gap, turning
        {{-18, 0, -10}, glm::vec3{-2, 0, -10}, {}},  // a head-on pair
        {{-2, 0, -10.2f}, glm::vec3{-18, 0, -10.2f}, {}},
        {{-10, 0, -28}, glm::vec3{-10, 0, 8}, {.radius = 0.8f}},  // reaches one who does not
        {{-6, 0, -16}, std::nullopt, {.radius = 0.3f}},           // reaches nobody
        {{15, 0, -20}, glm::vec3{15, 0, 20}, {}},                 // warped on the way
        {{-25, 0, 25}, glm::vec3{25, 0, -25}, {}},                // changes speed
        {{5, 0, -25}, glm::vec3{25, 0, -25}, {}},                 // stops and goes on
        {{10, 0, 10}, glm::vec3{-10, 0, 0}, {}},                  // through the near gap
        {{-28, 0, 28}, glm::vec3{28, 0, 28}, {}},                 // a long way to the far gap
        {{20, 0, -3}, glm::vec3{21, 0, -4}, {}},                  // sent on within one polygon
        {{2, 0, -14}, glm::vec3{16, 0, -8}, {}},                  // round a post on a tile corner
    };
    // Cut across tile borders, the polygons on either side no longer meet edge to edge.
    AddCylinder({8.4f, 0, -10.8f}, 1.0f);
    std::vector<NavAgentId> ids;
    for (const Walker& w : walkers) {
        const auto a = split.Add(w.from, w.params);
        const auto b = whole.Add(w.from, w.params);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(*a, *b);
        ids.push_back(*a);
        if (w.to) Both([&](NavCrowd& c) { EXPECT_TRUE(c.SetDestination(*a, *w.to)); });
    }
    dtObstacleRef nearPlug = 0;
    dtObstacleRef farPlug = 0;
    const std::map<int, std::function<void()>> orders = {
        // Cuts the far end of a long path, then with both gaps shut the east is out of reach.
        {20,
         [&] {
             farPlug = AddCylinder({0, 0, kFarGapZ}, 2.0f);
         }},
        {100, [&] { Both([&](NavCrowd& c) { c.SetSpeed(ids[6], 1.5f); }); }},
        {150, [&] { Both([&](NavCrowd& c) { c.Stop(ids[7]); }); }},
        {180,
         [&] {
             nearPlug = AddCylinder({0, 0, kNearGapZ}, 2.0f);
         }},
        {200, [&] { Both([&](NavCrowd& c) {
                        c.Warp(ids[5], {20, 0, -5});
                    }); }},
        {290, [&] { Both([&](NavCrowd& c) {
                        c.SetDestination(ids[10], {23, 0, -6});
                    }); }},
        {300,
         [&] {
             Both([&](NavCrowd& c) {
                 c.SetAcceleration(ids[6], 30.0f);
                 c.SetSpeed(ids[6], 5.0f);
             });
         }},
        {400, [&] { Both([&](NavCrowd& c) { c.Resume(ids[7]); }); }},
        {500, [&] { RemoveObstacle(nearPlug); }},
        {800, [&] { RemoveObstacle(farPlug); }},
        // A step aside from where it stands: the same polygon, another target.
        {900, [&] { Both([&](NavCrowd& c) {
                        c.SetDestination(ids[1], {-2, 0, -11.5f});
                    }); }},
        {600,
         [&] {
             Both([&](NavCrowd& c) {
                 c.SetDestination(ids[0], {-20, 0, -20});
                 c.SetDestination(ids[4], {-6, 0, 10});
                 c.Remove(ids[2]);
             });
             ids.erase(ids.begin() + 2);
         }},
    };
    int alone = 0;
    int crowded = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        if (const auto it = orders.find(frame); it != orders.end()) it->second();
        Both([](NavCrowd& c) { c.Update(1.0f / 60.0f); });
        alone += split.SteppedAlone();
        crowded += static_cast<int>(ids.size()) - split.SteppedAlone();
        for (const NavAgentId id : ids) {
            ASSERT_EQ(split.Position(id), whole.Position(id))
                << "agent " << id << " frame " << frame;
            ASSERT_EQ(split.Velocity(id), whole.Velocity(id))
                << "agent " << id << " frame " << frame;
        }
    }
    // Both ways were taken, and often.
    EXPECT_GT(alone, 2000);
    EXPECT_GT(crowded, 1000);
    EXPECT_LT(Flat(split.Position(ids[0]), {-20, 0, -20}), 0.5f);
}

}  // namespace
}  // namespace engine::test
