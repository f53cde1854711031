/*
 * Adds up frame time and destroys the object once its lifetime is reached.
 */
#include "economy/EffectLifetime.h"

#include "engine/core/Scene.h"

void EffectLifetime::Update() {
    elapsed_ += scene().time().deltaTime;
    if (elapsed_ >= lifetime && !gameObject().destroyRequested()) scene().Destroy(gameObject());
}
