/*
 * Snaps the player's facing to the joystick each frame, with stick y as world z. At rest or with
 * input disabled the last facing stays, since a zero vector has no direction.
 */
#include "gathering/movement/PlayerRotateSystem.h"

#include <glm/geometric.hpp>

#include "data/GameData.h"
#include "data/units/Player.h"
#include "engine/core/GameObject.h"
#include "gathering/joystick/JoystickMono.h"

void PlayerRotateSystem::OnUpdate() {
    if (!game->Joystick || !game->Player) return;
    const engine::Vec3& joy = game->Joystick->Joy;
    if (glm::dot(joy, joy) < 1e-10f || game->InputDisable) return;
    LookToDirection();
}

void PlayerRotateSystem::LookToDirection() {
    const engine::Vec3& joy = game->Joystick->Joy;
    game->Player->transform().SetRotation(
        engine::LookRotation(engine::Vec3(joy.x, 0.0f, joy.y), engine::Vec3(0.0f, 1.0f, 0.0f)));
}
