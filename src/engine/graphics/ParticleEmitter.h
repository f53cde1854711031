#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// A particle effect at the object's position (bursts, sparks, smoke, fireworks). Particles live in
// world space and advance on game time. The effect's generator is seeded once from the scene's
// random, so a seed gives the same effects. Switching the object off clears its particles.
class ParticleEmitter : public Component {
  public:
    ParticleSettings settings;
    bool playOnAwake = false;

    // A burst of settings.burstCount, and continuous emission when settings.emissionRate > 0.
    void Play();
    // Ends continuous emission; live particles play out.
    void Stop();
    void Burst(int count);
    void Clear();
    bool isEmitting() const { return system_ && system_->emitting(); }
    std::size_t aliveCount() const { return system_ ? system_->aliveCount() : 0; }

    // Moves to the object's position and advances (the GraphicsModule calls it each frame).
    void Advance(float deltaTime);
    void AppendParticles(std::vector<Particle>& out) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    ParticleSystem& System();

    std::optional<ParticleSystem> system_;
};

}  // namespace engine
