#include "engine/anim/AnimatorPose.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void AnimatorPose::Clear() {
    bindings_.clear();
    uses_.clear();
}

void AnimatorPose::Read(const GameObject& target, CurveProperty property, Vec3& v, Quat& q) {
    const Transform& t = target.transform();
    switch (property) {
        case CurveProperty::LocalPosition:
            v = t.localPosition();
            break;
        case CurveProperty::LocalScale:
            v = t.localScale();
            break;
        case CurveProperty::LocalEuler:
            q = t.localRotation();
            break;
    }
}

std::vector<std::string> AnimatorPose::Bind(GameObject& root,
                                            const AnimatorController& controller) {
    Clear();
    std::vector<std::string> missing;
    uses_.resize(controller.states.size());
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const auto& curves = controller.states[s].clip.curves;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            GameObject* target = root.FindByPath(curves[c].path);
            if (!target || target == &root) {
                if (std::find(missing.begin(), missing.end(), curves[c].path) == missing.end())
                    missing.push_back(curves[c].path);
                continue;
            }
            auto same = [&](const Binding& b) {
                return b.target.get() == target && b.property == curves[c].property;
            };
            auto it = std::find_if(bindings_.begin(), bindings_.end(), same);
            if (it == bindings_.end()) {
                Binding b;
                b.target = target;
                b.property = curves[c].property;
                Read(*target, b.property, b.rest, b.restRotation);
                bindings_.push_back(b);
                it = bindings_.end() - 1;
            }
            uses_[s].push_back({static_cast<int>(c), static_cast<int>(it - bindings_.begin())});
        }
    }
    return missing;
}

void AnimatorPose::BeginFade() {
    for (Binding& b : bindings_)
        if (GameObject* target = b.target.get()) Read(*target, b.property, b.from, b.fromRotation);
}

void AnimatorPose::Apply(const AnimatorController& controller, int state, float clipTime,
                         float weight) {
    for (Binding& b : bindings_) {
        b.value = b.rest;
        b.rotation = b.restRotation;
    }
    const auto& curves = controller.states[state].clip.curves;
    for (const Use& use : uses_[state]) {
        Binding& b = bindings_[use.binding];
        const AnimationCurve& curve = curves[use.curve];
        const Vec3 v = curve.Sample(clipTime);
        switch (b.property) {
            case CurveProperty::LocalPosition:
                b.value = curve.relative ? b.rest + v : v;
                break;
            case CurveProperty::LocalScale:
                b.value = curve.relative ? b.rest * v : v;
                break;
            case CurveProperty::LocalEuler: {
                // Held poses and flat stretches of a curve turn the same angles frame after
                // frame.
                if (!b.turnKnown || !SameBits(v, b.turnAngles)) {
                    b.turnAngles = v;
                    b.turn = EulerToQuat(v);
                    b.turnKnown = true;
                }
                b.rotation = curve.relative ? b.restRotation * b.turn : b.turn;
                break;
            }
        }
    }
    const bool fading = weight < 1.0f;
    for (Binding& b : bindings_) {
        GameObject* target = b.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        // A value the transform holds already is not written again: writing would only make
        // everything below it work its world pose out anew.
        switch (b.property) {
            case CurveProperty::LocalPosition: {
                const Vec3 p = fading ? glm::mix(b.from, b.value, weight) : b.value;
                if (!SameBits(p, t.localPosition())) t.SetLocalPosition(p);
                break;
            }
            case CurveProperty::LocalScale: {
                const Vec3 s = fading ? glm::mix(b.from, b.value, weight) : b.value;
                if (!SameBits(s, t.localScale())) t.SetLocalScale(s);
                break;
            }
            case CurveProperty::LocalEuler: {
                const Quat q =
                    fading ? SlerpClamped(b.fromRotation, b.rotation, weight) : b.rotation;
                if (!SameBits(q, t.localRotation())) t.SetLocalRotation(q);
                break;
            }
        }
    }
}

}  // namespace engine
