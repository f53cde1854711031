/*
 * Moves the player across the navmesh from the joystick vector and keeps the walk animation in
 * step with it. OnUpdate decides whether to move at all, and Move then turns the stick's x and y
 * into world x and z and copies the resulting position into the player data.
 */
#include "gathering/movement/PlayerMovmentSystem.h"

#include <glm/geometric.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationModule.h"
#include "gathering/joystick/JoystickMono.h"

namespace {

// Compared with a squared length, so a stick vector shorter than 0.00001 counts as at rest.
constexpr float kIdleSquared = 1e-10f;

}  // namespace

void PlayerMovmentSystem::OnUpdate() {
    if (!game->Joystick || !game->Player) return;
    const engine::Vec3& joy = game->Joystick->Joy;
    if (glm::dot(joy, joy) < kIdleSquared) {
        Animation(0.0f);
        return;
    }
    // The walk parameter keeps its value while input is off.
    if (game->InputDisable) return;
    Move();
    Animation(1.0f);
}

void PlayerMovmentSystem::Move() {
    const float speed =
        config->PlayerMoveSpeed() + (player->AxeItemData ? player->AxeItemData->PickSpeed : 0.0f);
    // The offset also scales with the stick's length: speed 4, a 0.02 s frame and a stick of
    // length 1 give 0.08 units.
    const float step = speed * scene().time().deltaTime;
    const engine::Vec3& joy = game->Joystick->Joy;
    const engine::Vec3 offset(joy.x * step, 0.0f, joy.y * step);

    engine::Transform& body = game->Player->transform();
    const engine::Vec3 to =
        scene().Module<engine::NavigationModule>().MoveAlongSurface(body.position(), offset);
    engine::NavMeshAgent* agent = nullptr;
    if (const auto& unit = game->Player->UnitNavMesh()) agent = unit->Agent().get();
    // The agent carries the object; off the navmesh the object moves by itself.
    if (!agent || !agent->Warp(to)) body.SetPosition(to);
    // Read back from the body, so the data holds where it really ended up, by either way of
    // moving.
    player->PlayerPosition = body.position();
}

void PlayerMovmentSystem::Animation(float value) {
    const auto& unit = game->Player->UnitNavMesh();
    if (unit && unit->Animator()) unit->Animator()->SetFloat("Move", value);
}
