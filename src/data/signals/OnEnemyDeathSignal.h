#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class EnemySpawner;

// An enemy died; its spawner, empty for wave enemies.
class OnEnemyDeathSignal : public engine::Signal<engine::Ref<EnemySpawner>> {};
