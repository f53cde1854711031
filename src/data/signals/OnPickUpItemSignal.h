#pragma once

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"

class PickUpItem;

// A piece was accepted and flies to the player: book it.
class OnPickUpItemSignal : public engine::Signal<engine::Ref<PickUpItem>> {};
