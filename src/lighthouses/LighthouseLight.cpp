/*
 * Drives a lighthouse's lit zone from one number, the zone scale. PreStart and DisableLightHouse
 * change that number, mostly through a one-second tween, and SetRadius passes it on to the trigger
 * volume and the shader. The light column is scaled by tweens of its own, and buildings are marked
 * by an overlap search sized from the saved level, not from the scale of the moment. The class
 * holds no state: everything lives on the lighthouse, its collider, cylinder and checker.
 */
#include "lighthouses/LighthouseLight.h"

#include <vector>

#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "data/world/PosChecker.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/CollisionListener.h"
#include "lighthouses/PosCheckerLight.h"
#include "lighthouses/ZoneFields.h"

namespace {

constexpr float kTweenSeconds = 1.0f;

engine::TweenManager& Tweens(const Lighthouse& lighthouse) {
    return lighthouse.scene().Module<engine::TweenManager>();
}

// The radius tweens are addressed by the lighthouse component itself.
engine::Ref<engine::Object> RadiusKey(Lighthouse& lighthouse) {
    return engine::Ref<engine::Object>(static_cast<engine::Object*>(&lighthouse));
}

void SetVolumeScale(Lighthouse& lighthouse, float scale) {
    if (const auto& listener = lighthouse.collider())
        listener->transform().SetLocalScale(engine::Vec3(scale));
}

void SetListenerEnabled(Lighthouse& lighthouse, bool enabled) {
    if (const auto& listener = lighthouse.collider()) listener->SetEnabled(enabled);
}

// Only stores the number; the shader learns of it at the next SetRadius.
void CopyNumber(Lighthouse& lighthouse) {
    if (const auto& checker = lighthouse.posChecker())
        checker->number = LighthouseLight::BuildID(lighthouse);
}

// Tweens the zone scale to `to`, applying it on every step.
engine::Tween TweenRadius(Lighthouse& lighthouse, float to) {
    // The callbacks hold a Ref and test it on each call, because the lighthouse can be destroyed
    // while the tween runs.
    engine::Ref<Lighthouse> self(&lighthouse);
    return Tweens(lighthouse)
        .Float(
            RadiusKey(lighthouse), [self] { return self ? ZoneScale(*self) : 0.0f; },
            [self](float value) {
                if (self) ZoneScale(*self) = value;
            },
            to, kTweenSeconds)
        .OnUpdate([self] {
            // Without this step only the stored number would grow, while the trigger volume and
            // the drawn circle stayed behind.
            if (self) LighthouseLight::SetRadius(*self);
        });
}

}  // namespace

std::int32_t LighthouseLight::Level(const Lighthouse& lighthouse) {
    // Only the building itself may be absent; one that exists must already have its upgrades
    // holder and level record. BuildID relies on the holder in the same way.
    const auto& building = lighthouse.Building();
    return building ? building->BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level : 0;
}

std::int32_t LighthouseLight::BuildID(const Lighthouse& lighthouse) {
    const auto& building = lighthouse.Building();
    return building ? building->BuildingUpgradsHolder()->BuildID() : 0;
}

// With radiusOrigin 4 and radiusMupliply 3, level 2 gives scale 10, a world radius of 5. Level 0
// still gives 4, so switching a zone off needs its own branch in the callers.
float LighthouseLight::ScaleForLevel(const Lighthouse& lighthouse, std::int32_t level) {
    return lighthouse.radiusOrigin() + lighthouse.radiusMupliply() * static_cast<float>(level);
}

float LighthouseLight::ZoneRadius(const Lighthouse& lighthouse) {
    // What the trigger volume covers: an unbuilt lighthouse keeps its scale but no volume.
    if (const auto& listener = lighthouse.collider())
        return listener->transform().localScale().x * 0.5f;
    // With no trigger volume to measure, the stored scale stands in for it.
    return ZoneScale(lighthouse) * 0.5f;
}

void LighthouseLight::PreStart(Lighthouse& lighthouse) {
    CopyNumber(lighthouse);
    const std::int32_t level = Level(lighthouse);
    const auto& cylinder = lighthouse.cylinder();
    // Only the volume and the column are zeroed; the stored zone scale is left alone and nothing
    // is published to the shader.
    if (level <= 0) {
        SetLightOnBuildings(lighthouse, false);
        SetListenerEnabled(lighthouse, false);
        SetVolumeScale(lighthouse, 0.0f);
        if (cylinder) cylinder->transform().SetLocalScale(engine::Vec3(0.0f));
        return;
    }
    // Buildings count as lit at once over the full radius, while the volume is still growing
    // towards it.
    SetLightOnBuildings(lighthouse, true);
    SetListenerEnabled(lighthouse, true);

    engine::Ref<Lighthouse> self(&lighthouse);
    // The completion step applies the final scale and repeats the marking, which picks up
    // buildings that came into the zone during the growth.
    TweenRadius(lighthouse, ScaleForLevel(lighthouse, level)).OnComplete([self] {
        if (!self) return;
        SetRadius(*self);
        SetLightOnBuildings(*self, true);
    });
    if (cylinder) {
        // The column starts with no width and grows from there. Its target leaves out
        // radiusOrigin: with radiusMupliply 3 at level 2 it is 3 x 2 x 0.5 = 3.
        cylinder->transform().SetLocalScale(engine::Vec3(0.0f, 1.0f, 0.0f));
        Tweens(lighthouse)
            .Scale(*cylinder, lighthouse.radiusMupliply() * static_cast<float>(level) * 0.5f,
                   kTweenSeconds);
    }
}

void LighthouseLight::DisableLightHouse(Lighthouse& lighthouse) {
    // The area searched follows the saved level at the time of the call, so a level lowered
    // beforehand also shrinks the area that goes dark.
    SetLightOnBuildings(lighthouse, false);
    ZoneScale(lighthouse) = 0.0f;
    CopyNumber(lighthouse);
    if (Level(lighthouse) <= 0) {
        SetListenerEnabled(lighthouse, false);
        SetVolumeScale(lighthouse, 0.0f);
        return;
    }
    // A zone still growing would otherwise light up again after going dark.
    Tweens(lighthouse).Kill(RadiusKey(lighthouse));
    // The zone scale is already 0 here, so the volume and the published radius drop at once.
    SetRadius(lighthouse);
    engine::Ref<Lighthouse> self(&lighthouse);
    TweenRadius(lighthouse, 0.0f).OnComplete([self] {
        if (self) SetRadius(*self);
    });
    if (const auto& cylinder = lighthouse.cylinder()) {
        cylinder->transform().SetLocalScale(engine::Vec3(0.0f, 1.0f, 0.0f));
        Tweens(lighthouse).Scale(*cylinder, 0.0f, kTweenSeconds);
    }
}

void LighthouseLight::SetRadius(Lighthouse& lighthouse) {
    const float scale = ZoneScale(lighthouse);
    SetVolumeScale(lighthouse, scale);
    // The checker takes a world radius, hence the half: scale 10 is published as 5.
    if (const auto& checker = lighthouse.posChecker())
        PosCheckerLight::Set(*checker, scale * 0.5f, BuildID(lighthouse));
}

void LighthouseLight::SetLightOnBuildings(Lighthouse& lighthouse, bool inLight) {
    const auto& cylinder = lighthouse.cylinder();
    // The column marks the middle of the zone when there is one; otherwise the lighthouse's own
    // position does.
    const engine::Vec3 centre =
        cylinder ? cylinder->transform().position() : lighthouse.transform().position();
    const float radius = ScaleForLevel(lighthouse, Level(lighthouse)) * 0.5f;
    // Buildings are gathered before any is changed. One with several colliders can be listed more
    // than once, which does no harm because each entry writes the same value.
    std::vector<engine::Ref<Building>> inside;
    for (engine::Collider* collider :
         lighthouse.scene().Module<engine::PhysicsWorld>().OverlapSphere(centre, radius))
        if (Building* building = collider->gameObject().GetComponent<Building>())
            inside.emplace_back(building);
    for (const auto& building : inside)
        if (building) building->InLight = inLight;
}

void LighthouseLight::HideCylinder(Lighthouse& lighthouse) {
    SetRadius(lighthouse);
    const auto& cylinder = lighthouse.cylinder();
    if (!cylinder) return;
    engine::Vec3 flat = cylinder->transform().localScale();
    // Only the height goes to zero; the column keeps its width while it sinks.
    flat.y = 0.0f;
    Tweens(lighthouse).Scale(*cylinder, flat, kTweenSeconds);
}
