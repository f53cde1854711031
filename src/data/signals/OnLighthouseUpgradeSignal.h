#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Lighthouse;

// A lighthouse reached a new level.
class OnLighthouseUpgradeSignal : public engine::Signal<engine::Ref<Lighthouse>> {};
