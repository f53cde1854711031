#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// The child transforms an animator drives: one binding per (child path, property) that any
// state's curves name. A bound property that the playing state does not animate goes back to
// its rest value (the value it had when bound); a crossfade blends from the pose on the
// transforms when it began.
class AnimatorPose {
  public:
    // Returns the curve paths that name no child of `root`; their curves are left out.
    std::vector<std::string> Bind(GameObject& root, const AnimatorController& controller);
    void Clear();

    // Takes the pose now on the transforms as the start of a crossfade.
    void BeginFade();
    // Writes the pose of `state` at clip time `clipTime`, blended from the fade start by
    // `weight` (1: the state alone).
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
        // This frame's value.
        Vec3 value{0.0f};
        Quat rotation = IdentityQuat();
        // The last angles an Euler curve gave and their rotation.
        bool turnKnown = false;
        Vec3 turnAngles{0.0f};
        Quat turn = IdentityQuat();
    };
    struct Use {
        int curve;
        int binding;
    };

    static void Read(const GameObject& target, CurveProperty property, Vec3& v, Quat& q);

    std::vector<Binding> bindings_;
    std::vector<std::vector<Use>> uses_;  // per state
};

}  // namespace engine
