#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Enemy;

// An enemy has been built and should start patrolling.
class OnEnemySpawnedAndSetPatrolStateSignal : public engine::Signal<engine::Ref<Enemy>> {};
