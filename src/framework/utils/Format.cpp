/*
 * Formats with std::to_chars, which ignores the locale and writes no terminator, so result.ptr
 * marks the end.
 */
#include "framework/utils/Format.h"

#include <charconv>

namespace Corvel {

std::string FormatFloat(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace Corvel
