/*
 * Builds the directional light afresh on each call from the object's current forward axis and
 * `color`, and keeps the component in the GraphicsModule's light list while it is enabled.
 */
#include "engine/graphics/MainLight.h"

#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

DirectionalLight MainLight::light() const {
    return {transform().forward(), color};
}

void MainLight::OnEnable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->lights().Add(*this);
}

void MainLight::OnDisable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->lights().Remove(*this);
}

}  // namespace engine
