/*
 * Declares a component that is also a contact listener: subscribers attach to its public events,
 * and the overrides raise them as colliders enter, stay and leave.
 */
#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"

class HelperBuilding;

// Relays the trigger of a helper house's pile area, with the house.
class ResourceOutListener : public engine::Component, public engine::ContactListener {
  public:
    using TriggerEvent = engine::Event<engine::GameObject&, engine::Ref<::HelperBuilding>>;

    // Handlers get the object that touched the trigger first, then the house.
    TriggerEvent TriggerEnterEvent;
    TriggerEvent TriggetrStayEvent;
    TriggerEvent TriggetExitEvent;

    const engine::Ref<::HelperBuilding>& HelperBuilding() const { return helperBuilding_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Stays are wanted only while the stay event has a subscriber.
    bool WantsStays() const override { return !TriggetrStayEvent.empty(); }

    static void Describe(engine::TypeBuilder<ResourceOutListener>& type);

  private:
    engine::Ref<::HelperBuilding> helperBuilding_;
};
