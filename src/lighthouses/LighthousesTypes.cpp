/*
 * Registers the area's four systems under the names content uses for them, along with the members
 * that content may fill in. LighthousesArea then bundles this registration with the dump function,
 * so the host needs only the one record.
 */
#include "lighthouses/LighthousesTypes.h"

#include "engine/content/TypeBuilder.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/VirtualCamera.h"
#include "lighthouses/BiomeSystem.h"
#include "lighthouses/LightChanger.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/LighthousesDump.h"
#include "lighthouses/ZoomOutLighthouseUpgrade.h"

void RegisterLighthousesTypes(engine::TypeRegistry& registry) {
    registry.Component<LighthouseSystem>("LighthouseSystem");
    // The strings are lookup names of their own: renaming a C++ member leaves them valid, while
    // changing a string cuts off data written under the old one. An authored OriginLight is
    // overwritten at start when a light is found.
    registry.Component<LightChanger>("LightChanger")
        .Field("Light", &LightChanger::Light)
        .Field("OriginLight", &LightChanger::OriginLight)
        .Field("NightLight", &LightChanger::NightLight)
        .Field("TimeTransition", &LightChanger::TimeTransition);
    registry.Component<ZoomOutLighthouseUpgrade>("ZoomOutLighthouseUpgrade")
        .Field("camera", &ZoomOutLighthouseUpgrade::camera)
        .Field("offset", &ZoomOutLighthouseUpgrade::offset)
        .Field("delay", &ZoomOutLighthouseUpgrade::delay);
    registry.Component<BiomeSystem>("BiomeSystem")
        .Field("DesertBiomeWood", &BiomeSystem::DesertBiomeWood)
        .Field("DesertBiomeStone", &BiomeSystem::DesertBiomeStone)
        .Field("CaveBiomeWood", &BiomeSystem::CaveBiomeWood)
        .Field("CaveBiomeStone", &BiomeSystem::CaveBiomeStone)
        .Field("ToxicBiomeWood", &BiomeSystem::ToxicBiomeWood)
        .Field("ToxicBiomeStone", &BiomeSystem::ToxicBiomeStone);
}

Corvel::GameArea LighthousesArea() {
    return {"lighthouses", RegisterLighthousesTypes, AddLighthousesSections};
}
