/*
 * Counts game time and requests the object's destruction once, skipping the request when one is
 * pending.
 */
#include "engine/graphics/EffectLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void EffectLifetime::Update() {
    elapsed_ += scene().time().deltaTime;
    if (elapsed_ >= lifetime && !gameObject().destroyRequested()) scene().Destroy(gameObject());
}

}  // namespace engine
