/*
 * Caches the local and world paths and rebuilds them on demand: a world query first refreshes the
 * local path, then transforms it if the matrix has changed.
 */
#include "engine/path/BezierPathComponent.h"

#include "engine/core/Transform.h"

namespace engine {

void BezierPathComponent::SetWaypoints(const std::vector<Vec3>& localWaypoints) {
    anchors = BezierPath::FromWaypoints(localWaypoints).anchors();
}

const BezierPath& BezierPathComponent::localPath() const {
    if (!local_ || local_->anchors() != anchors) {
        local_.emplace(anchors);
        // The world path derives from the local one, so it must go too, even if the matrix is
        // unchanged.
        world_.reset();
    }
    return *local_;
}

const BezierPath& BezierPathComponent::worldPath() const {
    const BezierPath& local = localPath();
    const Mat4 toWorld = transform().localToWorld();
    if (!world_ || toWorld != worldKey_) {
        world_.emplace(local.Transformed(toWorld));
        worldKey_ = toWorld;
    }
    return *world_;
}

}  // namespace engine
