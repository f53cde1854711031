/*
 * Steps the switched-on particle emitters by the frame's time, in switch-on order.
 */
#include "engine/graphics/GraphicsModule.h"

#include "engine/graphics/ParticleEmitter.h"

namespace engine {

void GraphicsModule::AfterUpdate(Scene&, float deltaTime) {
    for (ParticleEmitter* emitter : emitters_)
        emitter->Advance(deltaTime);
}

}  // namespace engine
