#pragma once

#include "engine/content/ContentError.h"

namespace engine {

// An animator controller file that cannot be used is a content error like any other: it names
// the file, the JSON pointer of the offending value and the reason.
using AnimError = ContentError;

}  // namespace engine
