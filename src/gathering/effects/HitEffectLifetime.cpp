/*
 * Adds up frame time and destroys the whole game object, not just this component, once the age
 * reaches lifetime.
 */
#include "gathering/effects/HitEffectLifetime.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void HitEffectLifetime::Update() {
    age_ += scene().time().deltaTime;
    // Avoids a second request while the object is already due to go.
    if (age_ >= lifetime && !gameObject().destroyRequested()) scene().Destroy(gameObject());
}

void HitEffectLifetime::Describe(engine::TypeBuilder<HitEffectLifetime>& type) {
    type.Field("lifetime", &HitEffectLifetime::lifetime);
}
