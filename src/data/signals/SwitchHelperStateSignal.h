#pragma once

#include "data/units/HelperState.h"
#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class Helper;

// Puts a helper into a state of its work cycle.
class SwitchHelperStateSignal : public engine::Signal<engine::Ref<Helper>, HelperState> {};
