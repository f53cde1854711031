#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Backpack;
class OnPickUpItemSignal;
class PickUpItem;

// Takes what touches the player's pickup trigger: pieces within the carrying capacity, any
// coin, and a dropped backpack. A taken piece is booked at once and flies into the player.
class PickupSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PickupSystem)

  public:
    void OnInit() override;

  private:
    void PickUp(engine::GameObject& obj);
    bool Accepts(const PickUpItem& item) const;
    void FlyIntoPlayer(PickUpItem& item);
    void CollectBackpack(Backpack& backpack);
    // Tumbles the object into the player's local target point; `landed` runs when it arrives.
    void Fly(engine::GameObject& object, std::function<void()> landed);
    // Landed pieces are hidden at once and removed a little later: kept, they would pile up in
    // the scene and its physics over hours of play.
    void RemoveLater(engine::GameObject& landed);
    engine::Routine Remove(engine::Ref<engine::GameObject> landed);

  public:
    static constexpr float kLandedLifetime = 10.0f;

  private:
    // The local target point of a flight.
    engine::Vec3 playerPosition{0.0f};
    OnPickUpItemSignal* onPickUpItemSignal = nullptr;
};
