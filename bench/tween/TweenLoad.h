#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace bench_load {

// Holds the free value a float tween drives; the tween is dropped with it.
struct Gauge : engine::Component {
    float value = 0.0f;
};

// `count` objects, each with one endless tween. `mixed` cycles through every kind of tween the
// game uses; otherwise they all move.
inline void AddRunningTweens(engine::Scene& scene, engine::TweenManager& tweens, int count,
                             bool mixed) {
    using engine::Vec3;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = scene.CreateObject("tweened " + std::to_string(i));
        const float f = static_cast<float>(i);
        o.transform().SetLocalPosition(Vec3(f, 0.0f, -f));
        const Vec3 to(f + 3.0f, 1.0f, 2.0f - f);
        engine::Tween t;
        switch (mixed ? i % 8 : 0) {
            case 0:
                t = tweens.Move(o, to, 2.0f);
                break;
            case 1:
                t = tweens.LocalMove(o, to, 2.0f).SetEase(engine::Ease::OutBack);
                break;
            case 2:
                t = tweens.Jump(o, to, 2.0f, 2, 2.0f);
                break;
            case 3:
                t = tweens.RotateEuler(o, Vec3(0.0f, 270.0f, 30.0f), 2.0f);
                break;
            case 4:
                t = tweens.Scale(o, 1.5f, 2.0f).SetEase(engine::Ease::OutBounce);
                break;
            case 5:
                t = tweens.PunchScale(o, Vec3(0.3f), 2.0f, 10, 1.0f);
                break;
            case 6:
                t = tweens.ShakeRotation(o, 2.0f, 15.0f, 10, 90.0f, true);
                break;
            default: {
                engine::Ref<Gauge> gauge = &o.AddComponent<Gauge>();
                t = tweens.Float(
                    gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; },
                    1.0f, 2.0f);
                break;
            }
        }
        t.SetLoops(-1);
    }
}

}  // namespace bench_load
