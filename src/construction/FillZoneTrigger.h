#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class GameObject;
}

class FillZoneComponent;

// Makes a fill zone react to the player: it sits on the zone's object (which carries the trigger
// volume), fills the zone's image while the player stands inside and empties it when the player
// leaves. Other bodies change nothing. FillZoneComponent holds the data and the events; this is
// its behaviour.
class FillZoneTrigger : public engine::Component, public engine::ContactListener {
  public:
    // Gives every fill zone under `root` (inactive ones included) its trigger, once.
    static void AttachAll(engine::GameObject& root);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool WantsStays() const override { return false; }

  private:
    FillZoneComponent* Zone() const;
    // Fills from where the image is to full over the whole fill time, then completes.
    void StartFill(FillZoneComponent& zone);
};
