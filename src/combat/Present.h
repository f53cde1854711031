#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace combat {

// A unit counts as gone from the moment it is destroyed, not only once the frame has removed it:
// a second blow in the same frame must not kill it again.
template <class T>
bool Present(const engine::Ref<T>& unit) {
    return unit && !unit->gameObject().destroyRequested();
}

}  // namespace combat
