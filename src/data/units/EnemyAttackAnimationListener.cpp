/*
 * Passes a clip's Impact event on with the weapon point and the enemy; other names return false.
 */
#include "data/units/EnemyAttackAnimationListener.h"

#include "data/units/Enemy.h"

void EnemyAttackAnimationListener::OnAnimationEvent() {
    OnAnimationEventPlayed.Raise(attackPoint_, enemy_);
}

bool EnemyAttackAnimationListener::OnAnimationEvent(const std::string& method) {
    if (method != "Impact") return false;
    OnAnimationEvent();
    return true;
}
