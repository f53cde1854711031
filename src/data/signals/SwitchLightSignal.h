#pragma once

#include "engine/signal/Signal.h"

// The scene light should change: true for night.
class SwitchLightSignal : public engine::Signal<bool> {};
