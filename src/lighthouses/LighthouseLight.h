#pragma once

#include <cstdint>

class Lighthouse;

// What a lighthouse does with its lit zone: the zone scale follows the level of the
// lighthouse's building as radiusOrigin + radiusMupliply x level; the trigger volume is scaled by
// it (a sphere of radius 0.5 at scale 1, so the world radius is half the scale) and the world
// radius is published to the shader through the lighthouse's PosChecker.
class LighthouseLight {
  public:
    LighthouseLight() = delete;

    // Brings the zone to the size of the saved level: on over one second, or off at level 0.
    static void PreStart(Lighthouse& lighthouse);
    // Collapses the zone to nothing (a lost or broken lighthouse).
    static void DisableLightHouse(Lighthouse& lighthouse);
    // Applies the current zone scale to the trigger volume and the shader.
    static void SetRadius(Lighthouse& lighthouse);
    // Marks or unmarks the buildings inside the zone of the saved level.
    static void SetLightOnBuildings(Lighthouse& lighthouse, bool inLight);
    // Applies the current zone scale and lowers the light column to nothing over one second.
    static void HideCylinder(Lighthouse& lighthouse);

    // The saved level and ID of the lighthouse's own building record (0 without a building).
    static std::int32_t Level(const Lighthouse& lighthouse);
    static std::int32_t BuildID(const Lighthouse& lighthouse);
    static float ScaleForLevel(const Lighthouse& lighthouse, std::int32_t level);
    // World radius of the zone's trigger volume as it is now.
    static float ZoneRadius(const Lighthouse& lighthouse);
};
