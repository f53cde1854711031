/*
 * Empties the zone's image with a tween and raises the event for a full one.
 */
#include "data/world/FillZoneComponent.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"

void FillZoneComponent::ResetFillZone() {
    if (!fill_) return;
    auto& tweens = scene().Module<engine::TweenManager>();
    const engine::Ref<engine::Object> target(fill_.get());
    // A fill still running would work against the emptying.
    tweens.Kill(target);
    engine::Ref<engine::UiImage> image = fill_;
    // A fill time of 2 seconds empties in 0.4. The image is checked at each step, as it may vanish
    // meanwhile.
    tweens.Float(
        target, [image] { return image ? image->fillAmount : 0.0f; },
        [image](float value) {
            if (image) image->fillAmount = value;
        },
        0.0f, timeToFill_ / 5.0f);
}

void FillZoneComponent::InvokeFillCompleteEvent() {
    OnFillComplete.Raise();
}
