#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Building;

// A building's zone filled while it is unfinished or damaged.
class OnPutResourceForBuildingSignal : public engine::Signal<engine::Ref<Building>> {};
