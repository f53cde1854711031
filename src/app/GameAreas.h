#pragma once

#include <span>

#include "framework/area/GameArea.h"

namespace app {

// Every game area the program runs with, in the order their types register: an area may build
// on the types of those above it. Adding an area is one line in GameAreas.cpp.
std::span<const Corvel::GameArea> GameAreas();

}  // namespace app
