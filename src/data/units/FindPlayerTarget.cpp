#include "data/units/FindPlayerTarget.h"

#include "data/units/Enemy.h"
#include "data/units/Player.h"
#include "engine/physics/Collider.h"

void FindPlayerTarget::Found(engine::Collider& other) {
    if (Player* player = other.gameObject().GetComponent<Player>())
        OnFindTarget.Raise(engine::Ref<Player>(player), enemy_);
}

void FindPlayerTarget::OnTriggerEnter(engine::Collider& other) {
    Found(other);
}

void FindPlayerTarget::OnTriggerStay(engine::Collider& other) {
    Found(other);
}

// Its sight sweeps over trees, rocks and other enemies every step; only the player's stays count.
bool FindPlayerTarget::WantsStaysFrom(const engine::Collider& other) const {
    return other.gameObject().GetComponent<Player>() != nullptr;
}

void FindPlayerTarget::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponent<Player>()) OnLostTarget.Raise(enemy_);
}
