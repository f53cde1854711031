#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Miner;
class ResourceSpot;

// A miner should start mining the spot.
class OnActivateMineningSignal
    : public engine::Signal<engine::Ref<ResourceSpot>, engine::Ref<Miner>> {};
