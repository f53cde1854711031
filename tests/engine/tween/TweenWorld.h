#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace tween_test {

// A scene with a tween manager and a frame time that adds up exactly in float.
struct TweenWorld {
    static constexpr float kDt = 0.125f;

    explicit TweenWorld(std::uint64_t seed = 1) : scene(seed) {}

    engine::GameObject& Make(const std::string& name, const engine::Vec3& position = {},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        return o;
    }

    void Run(float seconds, float dt = kDt) {
        for (float t = 0.0f; t + 1e-4f < seconds; t += dt)
            scene.Step(dt);
    }

    engine::Scene scene;
    engine::TweenManager& tweens = scene.AddModule<engine::TweenManager>();
};

}  // namespace tween_test
