#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// The child transforms an animator drives: one binding per (child path, property) that any
// state's curves name. A bound property that the playing state does not animate goes back to
// its rest value (the value it had when bound); a crossfade blends from the pose on the
// transforms when it began. What a state does to each binding is worked out when bound, so a
// frame only samples the curves that move.
class AnimatorPose {
  public:
    // Returns the curve paths that name no child of `root`; their curves are left out.
    std::vector<std::string> Bind(GameObject& root, const AnimatorController& controller);
    void Clear();

    // Takes the pose now on the transforms as the start of a crossfade.
    void BeginFade();
    // Writes the pose of `state` at clip time `clipTime`, blended from the fade start by
    // `weight` (1: the state alone). `controller` is the one bound.
    void Apply(const AnimatorController& controller, int state, float clipTime, float weight);

    std::size_t bindingCount() const { return bindings_.size(); }

  private:
    struct Binding {
        Ref<GameObject> target;
        CurveProperty property;
        Vec3 rest{0.0f};
        Quat restRotation = IdentityQuat();
        Vec3 from{0.0f};
        Quat fromRotation = IdentityQuat();
    };
    // What one state does to one binding.
    struct Part {
        int binding = 0;
        int curve = -1;    // the state's curve on the binding, or -1: held at rest
        bool held = true;  // `value` / `rotation` hold at every clip time
        bool relative = false;
        std::size_t key = 0;  // where the curve's key search ended last
        Vec3 value{0.0f};
        Quat rotation = IdentityQuat();
        // An Euler curve's last angles; `rotation` is what they gave. Held poses and flat
        // stretches of a curve turn the same angles frame after frame.
        bool turnKnown = false;
        Vec3 angles{0.0f};
    };

    static void Read(const GameObject& target, CurveProperty property, Vec3& v, Quat& q);
    void Plan(const AnimatorController& controller, const std::vector<std::vector<int>>& curveOf);
    void Evaluate(Part& part, const Vec3& sample) const;

    std::vector<Binding> bindings_;
    std::vector<std::vector<Part>> parts_;  // per state, one per binding in binding order
};

}  // namespace engine
