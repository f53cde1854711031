#pragma once

#include "support/ControlledGame.h"

namespace economy_test {
using testing_support::ControlledGame;
}  // namespace economy_test
