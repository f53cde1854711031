#pragma once

#include <string>
#include <vector>

#include "data/save/PlayerData.h"

namespace Corvel {

// What a loaded record needed before the game could run on it.
struct RecordRepair {
    // Why the record cannot be used at all (a shape the game never writes), or empty.
    std::string corrupt;
    // One line per value brought back into the range the game itself produces.
    std::vector<std::string> repairs;
};

// Saved state is not content: a value the game could not have written is brought into range
// here rather than stopping the game. Limits that depend on the level's content (steps, prices)
// are applied by the systems that load them.
RecordRepair RepairLoadedRecord(PlayerData& data);

// Counters and levels never grow past this: far beyond any play, far below any overflow in
// the sums and products made from them.
inline constexpr std::int32_t kMostOfACounter = 1'000'000'000;
inline constexpr std::int32_t kMostUpgradeLevels = 10'000;

// Invalid UTF-8 sequences replaced by U+FFFD; true when something was replaced.
bool RepairUtf8(std::string& text);

}  // namespace Corvel
