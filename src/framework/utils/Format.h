#pragma once

#include <string>

namespace Corvel {

// A float in its shortest round-trip form: "10", "2.5", "0.45".
std::string FormatFloat(float value);

}  // namespace Corvel
