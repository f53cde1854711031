/*
 * Turns floats and positions into JSON numbers in shortest decimal form, each larger helper
 * building on the smaller one.
 */
#include "framework/area/DumpValues.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Corvel {

double DumpNumber(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    // Without a precision, to_chars picks the fewest digits that read back as this float; widening
    // 0.7f directly would give about 0.699999988.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0.0;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

nlohmann::json DumpPosition(const engine::Vec3& position) {
    return nlohmann::json::array(
        {DumpNumber(position.x), DumpNumber(position.y), DumpNumber(position.z)});
}

nlohmann::json DumpPositionOf(const engine::GameObject& object) {
    return DumpPosition(object.transform().position());
}

}  // namespace Corvel
