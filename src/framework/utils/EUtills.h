#pragma once

#include <iterator>
#include <ranges>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Corvel::EUtills {

// The element at a uniformly random index 0 .. count - 1, one draw from `random`.
// The list must not be empty.
template <std::ranges::random_access_range List>
std::ranges::range_reference_t<List> GetRandom(List& list, engine::Random& random) {
    const auto count = static_cast<int>(std::ranges::size(list));
    if (count == 0) throw std::invalid_argument("GetRandom: the list is empty");
    return std::ranges::begin(list)[random.RangeInt(0, count)];
}

}  // namespace Corvel::EUtills
