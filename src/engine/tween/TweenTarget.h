#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// The game object whose transform a tween drives, however the caller holds it.
struct TweenTarget {
    TweenTarget(GameObject& object) : object(&object) {}
    TweenTarget(GameObject* object) : object(object) {}
    TweenTarget(const Ref<GameObject>& object) : object(object) {}
    TweenTarget(Transform& transform) : object(&transform.gameObject()) {}

    Ref<GameObject> object;
};

}  // namespace engine
