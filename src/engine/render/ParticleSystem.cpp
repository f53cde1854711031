/*
 * Simulates short-lived particles on the CPU. Both burst and the continuous emission in update go
 * through spawn, which draws the random values and respects the particle limit; update ages and
 * moves the live ones, and emit turns them into render particles without changing them. Origin and
 * settings are read at spawn time, but gravity, sizes and colours are read live, so changing those
 * also affects particles already in flight.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Any unit vector not parallel to n, for building a frame around the emission direction.
glm::vec3 perpendicular(glm::vec3 n) {
    // Crossing with an axis nearly parallel to n would give a vector too short to normalize well,
    // so a steep n uses X instead of Y.
    const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(n, helper));
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint32_t seed)
    : settings_(settings), random_(seed == 0 ? 1 : seed) {}

float ParticleSystem::uniform(float a, float b) {
    // Own mapping rather than a std distribution: the same seed looks the same everywhere.
    const auto span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    const double t = static_cast<double>(random_() - std::minstd_rand::min()) / span;
    return a + (b - a) * static_cast<float>(t);
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    const float len = glm::length(settings_.direction);
    const glm::vec3 axis = len > 0.0f ? settings_.direction / len : glm::vec3(0, 1, 0);
    // Uniform over the spherical cap within `spread` of the axis.
    const float spread = std::clamp(settings_.spread, 0.0f, glm::pi<float>());
    // Equal steps in the cosine cover equal areas of a sphere, whereas drawing the angle itself
    // would crowd particles near the axis. A spread of pi draws from [-1, 1], the whole sphere; 0
    // always gives 1, straight along the axis.
    const float cosTheta = uniform(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = uniform(0.0f, glm::two_pi<float>());
    const glm::vec3 u = perpendicular(axis);
    const glm::vec3 v = glm::cross(axis, u);
    const glm::vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
    const float speed = uniform(settings_.speedMin, settings_.speedMax);
    // The floor keeps the lifetime above zero, because emit divides by it.
    const float lifetime = std::max(uniform(settings_.lifetimeMin, settings_.lifetimeMax), 1e-4f);
    particles_.push_back({origin_, dir * speed, 0.0f, lifetime});
}

void ParticleSystem::burst(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleSystem::update(float dt) {
    if (dt <= 0.0f) return;
    for (Live& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step; swapping
        // the two lines would alter every path.
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dropping the dead before emitting frees room under maxParticles, and particles spawned below
    // start at age 0 without being moved in this step.
    std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });
    if (emitting_ && settings_.emissionRate > 0.0f) {
        // Fractions carry over between steps: 30 per second at dt 0.05 adds 1.5, so one particle
        // spawns and 0.5 is kept. The debt is paid even when spawn refuses at the limit, so no
        // backlog bursts out later.
        emissionDebt_ += settings_.emissionRate * dt;
        while (emissionDebt_ >= 1.0f) {
            spawn();
            emissionDebt_ -= 1.0f;
        }
    } else {
        emissionDebt_ = 0.0f;
    }
}

void ParticleSystem::emit(std::vector<Particle>& out) const {
    for (const Live& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        out.push_back({p.position, glm::mix(settings_.startSize, settings_.endSize, t),
                       glm::mix(settings_.startColor, settings_.endColor, t)});
    }
}

}  // namespace engine
