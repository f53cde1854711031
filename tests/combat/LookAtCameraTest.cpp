/*
 * Checks that the component gives a bar above a unit the camera's world rotation, however the unit
 * itself is turned. Two bars hang under the same unit, one with the component as it comes and one
 * with lateUpdate set, and both must match after a single step.
 */
#include <gtest/gtest.h>

#include "combat/LookAtCameraComponent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GraphicsTypes.h"
#include "lighthouses/support/IslandWorld.h"

namespace {

// Angle in degrees between two rotations. The absolute value treats q and -q as the same rotation,
// and the minimum keeps rounding from pushing acos out of its range. A dot product of 0.7071 gives
// 90.
float Angle(const engine::Quat& a, const engine::Quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * 57.29578f;
}

}  // namespace

TEST(LookAtCamera, ABarKeepsTheScreenOrientationHoweverTheCameraTurns) {
    island::IslandWorld w;  // brings the drawing modules and their camera rig
    engine::Scene& scene = w.scene();
    engine::GameObject& camera = scene.CreateObject("Camera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& unit = scene.CreateObject("Unit");
    unit.transform().SetEulerAngles({0, 130, 0});
    engine::GameObject& bar = scene.CreateObject("Bar", &unit);
    bar.transform().SetLocalPosition({0, 2.4f, 0});
    bar.AddComponent<LookAtCameraComponent>();
    engine::GameObject& late = scene.CreateObject("Late Bar", &unit);
    late.AddComponent<LookAtCameraComponent>().lateUpdate = true;

    for (const engine::Vec3 view :
         {engine::Vec3(53, 0, 0), engine::Vec3(30, 75, 0), engine::Vec3(60, -140, 10)}) {
        SCOPED_TRACE(view.y);
        camera.transform().SetEulerAngles(view);
        // Turning the parent each round would carry along a bar that merely kept its local
        // rotation.
        unit.transform().SetEulerAngles(unit.transform().eulerAngles() + engine::Vec3(0, 47, 0));
        w.Step();
        const engine::Quat q = camera.transform().rotation();
        EXPECT_LT(Angle(bar.transform().rotation(), q), 0.05f);
        EXPECT_LT(Angle(late.transform().rotation(), q), 0.05f);
    }
}
