/*
 * Publishes the object's world position and radius as shader globals chosen by slot; without a
 * GraphicsModule it does nothing.
 */
#include "engine/graphics/LitCircle.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

void LitCircle::Publish() {
    GraphicsModule* graphics = scene().GetModule<GraphicsModule>();
    if (!graphics) return;
    const Vec3 p = transform().position();
    graphics->globals().setVector("_ObjPos" + std::to_string(slot), Vec4(p, 0.0f));
    graphics->globals().setFloat("_Radius" + std::to_string(slot), radius);
}

// Only the radius is cleared; the last position stays, and OnEnable writes both again.
void LitCircle::OnDisable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->globals().setFloat("_Radius" + std::to_string(slot), 0.0f);
}

}  // namespace engine
