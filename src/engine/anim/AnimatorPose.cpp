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
            case CurveProperty::LocalEuler:
                b.rotation = curve.relative ? b.restRotation * EulerToQuat(v) : EulerToQuat(v);
                break;
        }
    }
    const bool fading = weight < 1.0f;
    for (Binding& b : bindings_) {
        GameObject* target = b.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        switch (b.property) {
            case CurveProperty::LocalPosition:
                t.SetLocalPosition(fading ? glm::mix(b.from, b.value, weight) : b.value);
                break;
            case CurveProperty::LocalScale:
                t.SetLocalScale(fading ? glm::mix(b.from, b.value, weight) : b.value);
                break;
            case CurveProperty::LocalEuler:
                t.SetLocalRotation(fading ? SlerpClamped(b.fromRotation, b.rotation, weight)
                                          : b.rotation);
                break;
        }
    }
}

}  // namespace engine
