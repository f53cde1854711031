/*
 * Reaches the transform and scene through the owning game object, and passes changes of the
 * enabled flag on to the scene. The transform and scene accessors need an owner; the other methods
 * also work before one is set.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyRequested() &&
           !owner_->destroyRequested();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when the scene is not told.
    if (!owner_ || !owner_->activeInHierarchy() || owner_->scene().loading()) return;
    if (enabled) {
        owner_->scene().Activate(*this);
    } else {
        owner_->scene().Deactivate(*this);
    }
}

}  // namespace engine
