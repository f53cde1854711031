#pragma once

#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Enemy;

// A defeated enemy's coins: they hop out of the body and wait to be picked up like any piece.
class CreateMoneySystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(CreateMoneySystem)

  public:
    void OnInit() override;

    void CreateMoney(const engine::Ref<Enemy>& enemy);
};
