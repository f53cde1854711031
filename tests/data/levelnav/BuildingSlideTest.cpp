#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "data/GameData.h"
#include "data/units/Player.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "support/RealGame.h"

namespace {

// Where the stick is pressed, on the lower screen, and how far it is dragged.
constexpr float kPressX = 540.0f;
constexpr float kPressY = 700.0f;
constexpr float kDrag = 200.0f;

// The cut round a building is a polygon a little outside or inside its round rim (its radius
// plus the agent's); a player this near the rim is against it.
constexpr float kTouch = 0.25f;

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// One way of walking into a building: straight along `direction` (screen up is world +Z), on a
// line passing `across` times the cut's radius beside the building's centre: near the centre
// the push meets the building almost squarely, near the rim it meets it at its edge.
struct Approach {
    const char* name;
    engine::Vec3 direction;
    float across;
};

const Approach kApproaches[] = {
    {"from the south, near the middle", {0, 0, 1}, 0.3f},
    {"from the south, at the edge", {0, 0, 1}, -0.7f},
    {"from the north, near the middle", {0, 0, -1}, -0.3f},
    {"from the north, at the edge", {0, 0, -1}, 0.7f},
    {"from the west, near the middle", {1, 0, 0}, -0.3f},
    {"from the west, at the edge", {1, 0, 0}, 0.7f},
    {"from the east, near the middle", {-1, 0, 0}, 0.3f},
    {"from the east, at the edge", {-1, 0, 0}, -0.7f},
};

// The real game with every building of the level standing (those a later lighthouse reveals
// too), the player walked by the joystick as a player walks it.
class BuildingSlide : public ::testing::Test {
  protected:
    BuildingSlide() {
        for (const auto& building : Level().Buildings())
            if (building) building->gameObject().SetActive(true);
        game.world.Step();  // obstacles switched on are cut at the next navigation stage
    }

    ::Level& Level() { return *game.Data().Level; }
    ::Player& ThePlayer() { return *game.Data().Player; }
    engine::Vec3 At() { return ThePlayer().transform().position(); }
    engine::Input& Input() { return game.world.scene->Module<engine::Input>(); }
    float AgentRadius() {
        return game.world.scene->Module<engine::NavigationModule>().world()->Settings().agentRadius;
    }

    // Presses the stick toward `direction` and returns the player's place after each of
    // `frames` frames of walking.
    std::vector<engine::Vec3> Walk(engine::Vec3 direction, int frames) {
        Input().Queue(engine::PointerDown{{kPressX, kPressY}});
        game.world.Step();
        Input().Queue(
            engine::PointerMove{{kPressX + kDrag * direction.x, kPressY + kDrag * direction.z}});
        std::vector<engine::Vec3> trail{At()};
        for (int i = 0; i < frames; ++i) {
            game.world.Step();
            trail.push_back(At());
        }
        Input().Queue(engine::PointerUp{{kPressX, kPressY}});
        game.world.Step();
        return trail;
    }

    testing_support::RealGame game;
};

}  // namespace

TEST_F(BuildingSlide, WalkingIntoAnyBuildingSlidesAlongItAndAFreshPressWalksAwayAtFullSpeed) {
    int buildings = 0;
    for (const auto& building : Level().Buildings()) {
        ASSERT_TRUE(building);
        const auto* obstacle = building->gameObject().GetComponent<engine::NavMeshObstacle>();
        if (!obstacle) continue;  // nothing to walk into
        ASSERT_TRUE(obstacle->isCarving()) << building->gameObject().name();
        ++buildings;
        const engine::Vec3 centre = building->transform().position();
        const float rim = obstacle->radius + AgentRadius();
        for (const Approach& approach : kApproaches) {
            SCOPED_TRACE(building->gameObject().name() + ", " + approach.name);
            const engine::Vec3& d = approach.direction;
            const engine::Vec3 beside(d.z, 0, -d.x);
            ThePlayer().MoveTo(centre - 2.5f * rim * d + approach.across * rim * beside);
            const std::vector<engine::Vec3> trail = Walk(d, 60);
            // The first frames are in the open: that is the player's speed.
            const float step = Flat(trail[2], trail[1]);
            ASSERT_GT(step, 0.05f);

            // Against the building the walk slows where it turns, but it never stops.
            std::size_t touched = 0;
            constexpr std::size_t kWindow = 10;
            for (std::size_t i = kWindow; i < trail.size(); ++i) {
                if (!touched && Flat(trail[i], centre) < rim + kTouch) touched = i;
                EXPECT_GT(Flat(trail[i], trail[i - kWindow]), 0.2f * step * kWindow)
                    << "held at " << trail[i].x << ", " << trail[i].z << " after frame " << i;
            }
            ASSERT_GT(touched, 0u) << "walked past without touching the building";

            // Standing against it, a fresh press back or out to the side walks off at once.
            for (const engine::Vec3 away : {-d, approach.across > 0 ? beside : -beside}) {
                ThePlayer().MoveTo(centre - 2.5f * rim * d + approach.across * rim * beside);
                Walk(d, static_cast<int>(touched) + 3);
                const engine::Vec3 against = At();
                EXPECT_LT(Flat(against, centre), rim + kTouch) << "against the building";
                const std::vector<engine::Vec3> off = Walk(away, 10);
                EXPECT_GT(Flat(off.back(), off.front()), 0.9f * 10 * step)
                    << "pressed toward " << away.x << ", " << away.z << " from " << against.x
                    << ", " << against.z;
            }
        }
    }
    EXPECT_GE(buildings, 9) << "the five lighthouses, both shops and both houses";
    EXPECT_FALSE(game.Data().InputDisable) << "nothing else took the stick meanwhile";
}

TEST_F(BuildingSlide, FromTheStartThePlayerWalksRoundTheMainLighthouseAndOffItsCorner) {
    engine::Transform* main = nullptr;
    for (const auto& building : Level().Buildings())
        if (building && building->gameObject().name() == "Lighthouse Main")
            main = &building->transform();
    ASSERT_NE(main, nullptr);
    const engine::Vec3 centre = main->position();
    const float rim =
        main->gameObject().GetComponent<engine::NavMeshObstacle>()->radius + AgentRadius();
    const engine::Vec3 start = ThePlayer().LevelStart();
    ASSERT_LT(std::abs(start.x - centre.x), 0.01f) << "the tower stands straight up-screen";

    // Straight up the screen the walk meets the tower squarely and stops against it, as at a
    // wall; a fresh press to the side walks on at once.
    ThePlayer().MoveTo(start);
    const std::vector<engine::Vec3> up = Walk({0, 0, 1}, 90);
    const float step = Flat(up[2], up[1]);
    EXPECT_LT(Flat(At(), centre), rim + kTouch);
    EXPECT_LT(At().z, centre.z);
    for (const float side : {1.0f, -1.0f}) {
        ThePlayer().MoveTo(start);
        Walk({0, 0, 1}, 90);
        const std::vector<engine::Vec3> off = Walk({side, 0, 0}, 20);
        EXPECT_GT(Flat(off.back(), off.front()), 0.9f * 20 * step) << "pressed toward " << side;
    }

    // A hair off straight up, it slides round the tower and walks on north of it.
    for (const float lean : {0.02f, -0.02f}) {
        ThePlayer().MoveTo(start);
        Walk(glm::normalize(engine::Vec3(lean, 0, 1)), 150);
        EXPECT_GT(At().z, centre.z + rim)
            << "leaning " << lean << ", held at " << At().x << ", " << At().z;
    }
}
