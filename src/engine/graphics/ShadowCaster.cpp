/*
 * Builds the blob shadow from the object's current position and lists the component with the
 * GraphicsModule while it is enabled.
 */
#include "engine/graphics/ShadowCaster.h"

#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

BlobShadow ShadowCaster::shadow() const {
    const Vec3 p = transform().position();
    // The object's own height is ignored, so the shadow stays at groundLevel during a jump.
    return {Vec3(p.x, groundLevel, p.z), radius, opacity};
}

void ShadowCaster::OnEnable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->shadowCasters().Add(*this);
}

void ShadowCaster::OnDisable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->shadowCasters().Remove(*this);
}

}  // namespace engine
