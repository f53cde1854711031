/*
 * Gathers named shader globals into one uniform block. The constructor builds the numbered names
 * once, so read need not assemble strings for each slot on every call.
 */
#include "engine/render/LightCircles.h"

namespace engine {

LightCircleReader::LightCircleReader() {
    for (int i = 0; i < kLightCircleCount; ++i) {
        positionNames_[i] = "_ObjPos" + std::to_string(i + 1);
        radiusNames_[i] = "_Radius" + std::to_string(i + 1);
    }
}

LightCircleUniforms LightCircleReader::read(const ShaderGlobals& globals) const {
    LightCircleUniforms out;
    for (int i = 0; i < kLightCircleCount; ++i) {
        const glm::vec4 centre = globals.getVector(positionNames_[i]).value_or(glm::vec4(0.0f));
        const float radius = globals.getFloat(radiusNames_[i]).value_or(0.0f);
        // The count moves on for lit slots alone: with just slots 2 and 5 lit, they land in
        // circles[0] and circles[1].
        if (radius > 0.0f)
            out.circles[out.count++] = glm::vec4(centre.x, centre.y, centre.z, radius);
    }
    out.nightTint = globals.getVector("_NightTint").value_or(kDefaultNightTint);
    out.edgeSoftness =
        std::max(globals.getFloat("_EdgeSoftness").value_or(kDefaultEdgeSoftness), 0.0f);
    return out;
}

}  // namespace engine
