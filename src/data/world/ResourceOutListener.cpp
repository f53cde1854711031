/*
 * Turns the three physics trigger callbacks into events, passing on the touching collider's object
 * rather than the collider, with this listener's house reference.
 */
#include "data/world/ResourceOutListener.h"

#include "data/world/HelperBuilding.h"
#include "engine/physics/Collider.h"

void ResourceOutListener::OnTriggerEnter(engine::Collider& other) {
    TriggerEnterEvent.Raise(other.gameObject(), helperBuilding_);
}

void ResourceOutListener::OnTriggerStay(engine::Collider& other) {
    TriggetrStayEvent.Raise(other.gameObject(), helperBuilding_);
}

void ResourceOutListener::OnTriggerExit(engine::Collider& other) {
    TriggetExitEvent.Raise(other.gameObject(), helperBuilding_);
}
