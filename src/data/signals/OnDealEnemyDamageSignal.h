#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Damageble;

// The one damage request, for either team: target and damage.
class OnDealEnemyDamageSignal : public engine::Signal<engine::Ref<Damageble>, float> {};
