#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class ResourceSpot;

// The first unit left a full spot: start its restore countdown.
class OnResourceSpotIsEmptySignal : public engine::Signal<engine::Ref<ResourceSpot>> {};
