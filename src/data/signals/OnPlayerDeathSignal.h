#pragma once

#include "engine/signal/Signal.h"

// The player's health ran out (after the backpack was dropped).
class OnPlayerDeathSignal : public engine::Signal<> {};
