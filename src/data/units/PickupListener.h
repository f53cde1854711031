#pragma once

#include "framework/utils/CollisionListener.h"

// The player's pickup trigger.
class PickupListener : public Corvel::CollisionListener {};
