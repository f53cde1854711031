#pragma once

#include <string>

namespace Corvel::LogExtensions {

// The framework's debug log helper. Messages are dropped: debug chatter never reaches the
// player's log.
void Log(const std::string& message);

}  // namespace Corvel::LogExtensions
