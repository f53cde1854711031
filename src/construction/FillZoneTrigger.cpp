/*
 * Drives a fill zone from the player's contacts. AttachAll places the trigger on zone objects; on
 * entry a tween raises the image's fillAmount to 1 and then runs the zone's completion step, and
 * on exit OnFillExit is raised before ResetFill is called. The zone is looked up again at each
 * contact, so the trigger keeps no pointer to it.
 */
#include "construction/FillZoneTrigger.h"

#include "data/units/Player.h"
#include "data/world/FillZoneComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"

namespace {

// The zone's completion step is a protected virtual (a trolley zone answers it otherwise); a
// derived class may name it, and the call through the pointer still dispatches virtually.
struct CompletionStep : FillZoneComponent {
    // Naming the member through CompletionStep satisfies the protected access rule, yet the
    // pointer has the base class's type, so it can be applied to a plain FillZoneComponent without
    // a cast.
    static void Invoke(FillZoneComponent& zone) {
        void (FillZoneComponent::*step)() = &CompletionStep::InvokeFillCompleteEvent;
        (zone.*step)();
    }
};

bool IsPlayer(const engine::Collider& other) {
    return other.gameObject().GetComponent<Player>() != nullptr;
}

}  // namespace

void FillZoneTrigger::AttachAll(engine::GameObject& root) {
    for (FillZoneComponent* zone : root.GetComponentsInChildren<FillZoneComponent>(true)) {
        engine::GameObject& object = zone->gameObject();
        // A zone class that reacts to contacts itself needs no trigger.
        if (dynamic_cast<engine::ContactListener*>(zone)) continue;
        // The check makes a second AttachAll over the same tree harmless.
        if (!object.GetComponent<FillZoneTrigger>()) object.AddComponent<FillZoneTrigger>();
    }
}

FillZoneComponent* FillZoneTrigger::Zone() const {
    return gameObject().GetComponent<FillZoneComponent>();
}

void FillZoneTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (FillZoneComponent* zone = Zone()) StartFill(*zone);
}

void FillZoneTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    FillZoneComponent* zone = Zone();
    if (!zone) return;
    zone->OnFillExit.Raise();
    zone->ResetFill();
}

// A zone without an image starts no tween, so its completion step is not reached from here.
void FillZoneTrigger::StartFill(FillZoneComponent& zone) {
    engine::Ref<engine::UiImage> image = zone.fill();
    if (!image) return;
    auto& tweens = scene().Module<engine::TweenManager>();
    const engine::Ref<engine::Object> key(static_cast<engine::Object*>(image.get()));
    // The image is the tween's key. Ending the earlier tween first keeps two of them from writing
    // the same fillAmount after a quick re-entry.
    tweens.Kill(key);
    tweens
        .Float(
            key, [image] { return image ? image->fillAmount : 0.0f; },
            [image](float value) {
                if (image) image->fillAmount = value;
            },
            1.0f, zone.timeToFill())
        .OnComplete(engine::WhileAlive(&zone, &CompletionStep::Invoke));
}
