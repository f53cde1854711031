/*
 * Shared conversions for the dump sections: floats and positions become short decimals, resource
 * types become names, and the game data is looked up through the bootstrap.
 */
#include "app/dump/DumpValues.h"

#include <charconv>
#include <cmath>

#include "framework/boot/Bootstrap.h"

namespace app {

double DumpNumber(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    // Widening 0.7f directly would give 0.699999988; printing the shortest float text and reading
    // that as a double gives 0.7.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0.0;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

nlohmann::json DumpPosition(const engine::Vec3& position) {
    return nlohmann::json::array(
        {DumpNumber(position.x), DumpNumber(position.y), DumpNumber(position.z)});
}

const char* DumpResourceName(ResourceType type) {
    switch (type) {
        case ResourceType::Money:
            return "Money";
        case ResourceType::Wood:
            return "Wood";
        case ResourceType::Stone:
            return "Stone";
    }
    return "Stone";
}

const Corvel::GameData* DumpGameData() {
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    // The pointer is borrowed and may be null, so callers check it first.
    return root && root->GameData() ? root->GameData().get() : nullptr;
}

}  // namespace app
