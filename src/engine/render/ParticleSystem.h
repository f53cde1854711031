#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

// How an effect looks. Each particle starts at the emitter with a speed drawn from
// [speedMin, speedMax] along a direction within `spread` radians of `direction` (pi: any
// direction), lives a lifetime drawn from [lifetimeMin, lifetimeMax], falls with `gravity`,
// and blends size and colour linearly from start to end over its life.
struct ParticleSettings {
    int burstCount = 20;
    float emissionRate = 0.0f;  // particles per second while emitting (smoke); 0: bursts only
    float lifetimeMin = 0.6f;
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;
    float speedMax = 3.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 0.6f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float startSize = 0.2f;
    float endSize = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 500;
};

// A CPU particle system. It draws from its own seeded generator: effects are only looks, and
// they must not shift the game's random sequence between windowed and headless runs.
class ParticleSystem {
  public:
    explicit ParticleSystem(ParticleSettings settings = {}, std::uint32_t seed = 1);

    void setOrigin(glm::vec3 origin) { origin_ = origin; }
    glm::vec3 origin() const { return origin_; }
    void burst() { burst(settings_.burstCount); }
    void burst(int count);
    void setEmitting(bool emitting) { emitting_ = emitting; }
    bool emitting() const { return emitting_; }
    void clear() { particles_.clear(); }

    // Ages, moves and drops particles; then emits the continuous share of this step.
    void update(float dt);
    // Appends one render particle per live particle.
    void emit(std::vector<Particle>& out) const;

    std::size_t aliveCount() const { return particles_.size(); }
    const ParticleSettings& settings() const { return settings_; }
    ParticleSettings& settings() { return settings_; }

  private:
    struct Live {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };
    void spawn();
    float uniform(float a, float b);

    ParticleSettings settings_;
    std::minstd_rand random_;
    std::vector<Live> particles_;
    glm::vec3 origin_{0.0f};
    bool emitting_ = false;
    float emissionDebt_ = 0.0f;
};

}  // namespace engine
