#pragma once

#include "engine/core/GameObject.h"
#include "framework/states/GameSystem.h"

class SwitchHelperStateSignal;

// Invitations: puts the helpers invited in earlier runs back to work at their houses, and
// invites a waiting helper when the player's invitation trigger touches it, for good.
// Initialises after BuildingSystem (which fills the active list) and HelperStateMachineSystem
// (which listens to the state switches dispatched here).
class InvateHelperSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(InvateHelperSystem)

  public:
    void OnInit() override;

    void LoadHelpers();
    void InitializeInvateTriggers();
    void InvateTrigger(engine::GameObject& obj);

  private:
    SwitchHelperStateSignal* switchHelperStateSignal = nullptr;
};
