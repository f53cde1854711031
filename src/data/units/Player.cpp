/*
 * Switches the agent, if there is one, off and on around a move, leaving it enabled even if it was
 * off before.
 */
#include "data/units/Player.h"

#include "data/units/UnitNavMesh.h"
#include "engine/nav/NavMeshAgent.h"

void Player::MoveTo(const engine::Vec3& position) {
    engine::NavMeshAgent* agent = unitNavMesh_ ? unitNavMesh_->Agent().get() : nullptr;
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(position);
    if (agent) agent->SetEnabled(true);
}

void Player::Awake() {
    levelStart_ = transform().position();
}
