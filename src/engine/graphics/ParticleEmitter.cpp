/*
 * Wraps a ParticleSystem that is made on first use. Play, Burst and Advance go through System(),
 * which brings settings and position up to date first; Stop, Clear and AppendParticles do nothing
 * while there is no system yet.
 */
#include "engine/graphics/ParticleEmitter.h"

#include <limits>

#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

ParticleSystem& ParticleEmitter::System() {
    if (!system_) {
        // Drawn once per emitter, so the order in which emitters first reach this line decides
        // which seed each gets.
        const int seed = scene().random().RangeInt(1, std::numeric_limits<int>::max());
        system_.emplace(settings, static_cast<std::uint32_t>(seed));
    }
    // Copied on each call, so changes to the public settings reach a running effect.
    system_->settings() = settings;
    system_->setOrigin(transform().position());
    return *system_;
}

void ParticleEmitter::Awake() {
    System();
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    ParticleSystem& system = System();
    if (settings.burstCount > 0) system.burst(settings.burstCount);
    // With a rate of 0, Play also ends an emission already running.
    system.setEmitting(settings.emissionRate > 0.0f);
}

void ParticleEmitter::Stop() {
    if (system_) system_->setEmitting(false);
}

void ParticleEmitter::Burst(int count) {
    System().burst(count);
}

void ParticleEmitter::Clear() {
    if (system_) system_->clear();
}

void ParticleEmitter::Advance(float deltaTime) {
    System().update(deltaTime);
}

void ParticleEmitter::AppendParticles(std::vector<Particle>& out) const {
    if (system_) system_->emit(out);
}

void ParticleEmitter::OnEnable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->emitters().Add(*this);
}

void ParticleEmitter::OnDisable() {
    Clear();
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->emitters().Remove(*this);
}

}  // namespace engine
