#include "framework/utils/LogExtensions.h"

namespace Corvel::LogExtensions {

void Log(const std::string& /*message*/) {}

}  // namespace Corvel::LogExtensions
