/*
 * Forwards each contact callback to its own event, passing the game object that owns the other
 * collider rather than the collider, so subscribers need no physics types.
 */
#include "framework/utils/CollisionListener.h"

#include "engine/physics/Collider.h"

namespace Corvel {

void CollisionListener::OnCollisionEnter(engine::Collider& other) {
    CollisionEnterEvent.Raise(other.gameObject());
}

void CollisionListener::OnCollisionExit(engine::Collider& other) {
    CollisionExitEvent.Raise(other.gameObject());
}

void CollisionListener::OnTriggerEnter(engine::Collider& other) {
    TriggerEnterEvent.Raise(other.gameObject());
}

// WantsStays reports false while this event has no subscribers.
void CollisionListener::OnTriggerStay(engine::Collider& other) {
    TriggetrStayEvent.Raise(other.gameObject());
}

void CollisionListener::OnTriggerExit(engine::Collider& other) {
    TriggetExitEvent.Raise(other.gameObject());
}

}  // namespace Corvel
