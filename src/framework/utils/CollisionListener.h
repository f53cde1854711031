#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactListener.h"

namespace Corvel {

// Sits beside a collider and turns its contact callbacks into events that systems subscribe
// to. Each event carries the other party's object and nothing is filtered: subscribers decide
// what they care about. An event without subscribers is not raised.
class CollisionListener : public engine::Component, public engine::ContactListener {
  public:
    engine::Event<engine::GameObject&> CollisionEnterEvent;
    engine::Event<engine::GameObject&> CollisionExitEvent;
    engine::Event<engine::GameObject&> TriggerEnterEvent;
    engine::Event<engine::GameObject&> TriggetExitEvent;
    engine::Event<engine::GameObject&> TriggetrStayEvent;

    void OnCollisionEnter(engine::Collider& other) override;
    void OnCollisionExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Zones overlap trees and rocks for as long as they stand; nobody subscribes to most stays.
    bool WantsStays() const override { return !TriggetrStayEvent.empty(); }
};

}  // namespace Corvel
