#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

using namespace engine;

namespace {

// At the origin looking along +Z, 60 degrees tall, square, from 0.5 to 50 units.
Frustum Ahead() {
    return Frustum::FromViewProjection(perspectiveProjection(60.0f, 1.0f, 0.5f, 50.0f) *
                                       lookAtView({0, 0, 0}, {0, 0, 1}));
}

}  // namespace

TEST(Frustum, KeepsWhatTouchesTheViewAndDropsWhatLiesOutside) {
    const Frustum f = Ahead();
    struct Case {
        glm::vec3 centre;
        float radius;
        bool shown;
    };
    // At 10 units ahead, the sides of the view lie at tan(30°)·10 ≈ 5.77.
    const Case cases[] = {
        {{0, 0, 10}, 0.5f, true},     // straight ahead
        {{0, 0, -3}, 1.0f, false},    // behind the eye
        {{0, 0, -3}, 3.6f, true},     // behind, but reaching past the near plane
        {{9, 0, 10}, 1.0f, false},    // off to the right
        {{-9, 0, 10}, 1.0f, false},   // and to the left
        {{6.5f, 0, 10}, 1.0f, true},  // its edge crosses the side
        {{0, 9, 10}, 1.0f, false},    // above
        {{0, 0, 60}, 5.0f, false},    // beyond the far plane
        {{0, 0, 53}, 5.0f, true},     // reaching back over it
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.mayShow({c.centre, c.radius}), c.shown)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(Frustum, TheDefaultShowsEverything) {
    const Frustum all;
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1e6f, -1e6f, 3), glm::vec3(0, 0, -1e9f)})
        EXPECT_TRUE(all.mayShow({p, 0.0f}));
}

TEST(Frustum, PlacedSpheresFollowTheirObjectAndItsLargestScale) {
    const BoundingSphere local = SphereAround({-1, 0, -1}, {1, 2, 1});
    EXPECT_EQ(local.centre, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(local.radius, std::sqrt(3.0f));

    glm::mat4 world = glm::translate(glm::mat4(1.0f), {10, 0, 5});
    world = glm::rotate(world, glm::radians(90.0f), glm::vec3(1, 0, 0));
    world = glm::scale(world, {1, 3, 2});
    const BoundingSphere placed = PlaceSphere(local, world);
    // The local up axis, stretched three times, now points along +Z.
    EXPECT_NEAR(placed.centre.x, 10.0f, 1e-5f);
    EXPECT_NEAR(placed.centre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(placed.centre.z, 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(placed.radius, 3.0f * std::sqrt(3.0f));
}
