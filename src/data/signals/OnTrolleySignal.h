#pragma once

#include "engine/signal/Signal.h"

// A trolley ride starts.
class OnTrolleySignal : public engine::Signal<> {};
