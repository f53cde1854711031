#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Enemy;

// An enemy died: roll for its tool drop (after its coins).
class DropItemChanceSignal : public engine::Signal<engine::Ref<Enemy>> {};
