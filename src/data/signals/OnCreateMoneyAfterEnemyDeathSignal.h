#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Enemy;

// An enemy died: drop its coins (after its spawner heard of it).
class OnCreateMoneyAfterEnemyDeathSignal : public engine::Signal<engine::Ref<Enemy>> {};
