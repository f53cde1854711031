/*
 * Drives child transforms from the curves of a controller's states. Bind finds the targets,
 * records their rest values and has Plan lay out, for each state, one part per binding; Apply then
 * walks the parts of the playing state and writes each target. The bindings are shared by the
 * states, while the parts belong to one state and keep its sampling caches. Bind must come before
 * Apply, and BeginFade before an Apply with a weight below 1, which blends from the values
 * BeginFade stored.
 */
#include "engine/anim/AnimatorPose.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void AnimatorPose::Clear() {
    bindings_.clear();
    parts_.clear();
}

// Fills `v` for position and scale or `q` for rotation, and leaves the other argument as it was.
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
    // Starting from nothing makes a second Bind read the rest values again from the transforms as
    // they are now.
    Clear();
    std::vector<std::string> missing;
    // Per state and binding, the curve that drives it; a later curve on the same binding wins.
    std::vector<std::vector<int>> curveOf(controller.states.size());
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const auto& curves = controller.states[s].clip.curves;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            GameObject* target = root.FindByPath(curves[c].path);
            // A path that leads back to the root counts as missing too, so the animator's own
            // object is not driven. Each such path is listed once, however many curves name it.
            if (!target || target == &root) {
                if (std::find(missing.begin(), missing.end(), curves[c].path) == missing.end())
                    missing.push_back(curves[c].path);
                continue;
            }
            auto same = [&](const Binding& b) {
                return b.target.get() == target && b.property == curves[c].property;
            };
            // States that animate the same property of the same child share one binding, so its
            // rest value is read once, by the first curve that names it.
            auto it = std::find_if(bindings_.begin(), bindings_.end(), same);
            if (it == bindings_.end()) {
                Binding b;
                b.target = target;
                b.property = curves[c].property;
                Read(*target, b.property, b.rest, b.restRotation);
                bindings_.push_back(b);
                it = bindings_.end() - 1;
            }
            const auto binding = static_cast<std::size_t>(it - bindings_.begin());
            // Grows on demand, with -1 for bindings this state has no curve on: at size 1, binding
            // 3 resizes the row to 4 and leaves entries 1 and 2 at -1.
            if (curveOf[s].size() <= binding) curveOf[s].resize(binding + 1, -1);
            curveOf[s][binding] = static_cast<int>(c);
        }
    }
    // Has to wait until the loop is done, because a later state can still add bindings that
    // earlier states must hold at rest.
    Plan(controller, curveOf);
    return missing;
}

inline void AnimatorPose::Evaluate(Part& part, const Vec3& v) const {
    const Binding& b = bindings_[part.binding];
    switch (b.property) {
        case CurveProperty::LocalPosition:
            part.value = part.relative ? b.rest + v : v;
            break;
        case CurveProperty::LocalScale:
            part.value = part.relative ? b.rest * v : v;
            break;
        case CurveProperty::LocalEuler:
            // `turnKnown` forces the first conversion. Without it a first sample of zero angles
            // could match the initial `angles` and leave `rotation` at identity instead of the
            // rest rotation of a relative curve.
            if (!part.turnKnown || !SameBits(v, part.angles)) {
                part.angles = v;
                part.turnKnown = true;
                const Quat turn = EulerToQuat(v);
                part.rotation = part.relative ? b.restRotation * turn : turn;
            }
            break;
    }
}

void AnimatorPose::Plan(const AnimatorController& controller,
                        const std::vector<std::vector<int>>& curveOf) {
    parts_.assign(controller.states.size(), {});
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const auto& curves = controller.states[s].clip.curves;
        for (std::size_t b = 0; b < bindings_.size(); ++b) {
            Part part;
            part.binding = static_cast<int>(b);
            // Rows of `curveOf` can be shorter than `bindings_`, since they stop at the last
            // binding their state uses; anything past the end counts as no curve.
            part.curve = b < curveOf[s].size() ? curveOf[s][b] : -1;
            if (part.curve < 0) {
                part.value = bindings_[b].rest;
                part.rotation = bindings_[b].restRotation;
            } else {
                const AnimationCurve& curve = curves[part.curve];
                part.relative = curve.relative;
                part.held = curve.IsConstant();
                // A constant curve is worked out here once, at time 0, and Apply then writes the
                // stored result without sampling.
                if (part.held) Evaluate(part, curve.Sample(0.0f));
            }
            parts_[s].push_back(part);
        }
    }
}

void AnimatorPose::BeginFade() {
    for (Binding& b : bindings_)
        if (GameObject* target = b.target.get()) Read(*target, b.property, b.from, b.fromRotation);
}

// `state` must be a valid index into the controller given to Bind, because it selects both the
// curves and the parts.
void AnimatorPose::Apply(const AnimatorController& controller, int state, float clipTime,
                         float weight) {
    const auto& curves = controller.states[state].clip.curves;
    const bool fading = weight < 1.0f;
    for (Part& part : parts_[state]) {
        const Binding& b = bindings_[part.binding];
        GameObject* target = b.target.get();
        if (!target) continue;
        // Parts without a curve are held, so the index -1 is not used here. `part.key` carries the
        // search position from one frame to the next.
        if (!part.held) Evaluate(part, curves[part.curve].Sample(clipTime, part.key));
        // A transform set to the value it holds leaves everything below it as it was.
        Transform& t = target->transform();
        switch (b.property) {
            case CurveProperty::LocalPosition:
                // With `from` at 0, a value of 10 and a weight of 0.25, the transform gets 2.5.
                t.SetLocalPosition(fading ? glm::mix(b.from, part.value, weight) : part.value);
                break;
            case CurveProperty::LocalScale:
                t.SetLocalScale(fading ? glm::mix(b.from, part.value, weight) : part.value);
                break;
            case CurveProperty::LocalEuler:
                t.SetLocalRotation(fading ? SlerpClamped(b.fromRotation, part.rotation, weight)
                                          : part.rotation);
                break;
        }
    }
}

}  // namespace engine
