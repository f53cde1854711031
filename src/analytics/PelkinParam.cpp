/*
 * Floats and doubles share one formatter but keep separate overloads, so 0.1f is stored as "0.1"
 * rather than with the digits of its widened double.
 */
#include "analytics/PelkinParam.h"

#include <charconv>

namespace {

template <class F>
std::string ShortestText(F value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not checked.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

PelkinParam::PelkinParam(std::string name, float value)
    : name(std::move(name)), value(ShortestText(value)) {}

PelkinParam::PelkinParam(std::string name, double value)
    : name(std::move(name)), value(ShortestText(value)) {}
