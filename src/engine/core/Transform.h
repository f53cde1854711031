#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World values are
// derived through the parent chain on request and kept until this transform or an ancestor
// changes, so an object that does not move costs no matrix work. They are computed exactly as an
// uncached walk up the chain would, bit for bit.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { Store(localPosition_, p); }
    // A rotation that is already unit length is kept as it is, so writing back a rotation read
    // from a transform restores it bit for bit (normalising twice may move the last bit).
    void SetLocalRotation(const Quat& q) {
        Store(localRotation_, std::abs(glm::dot(q, q) - 1.0f) <= 1e-5f ? q : glm::normalize(q));
    }
    void SetLocalScale(const Vec3& s) { Store(localScale_, s); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { Store(localRotation_, EulerToQuat(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    Vec3 forward() const { return Rotate(rotation(), Vec3(0, 0, 1)); }
    Vec3 right() const { return Rotate(rotation(), Vec3(1, 0, 0)); }
    Vec3 up() const { return Rotate(rotation(), Vec3(0, 1, 0)); }

    Mat4 localMatrix() const { return Compose(localPosition_, localRotation_, localScale_); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    GameObject& gameObject() const { return owner_; }

    // Moves on every time the world values of this transform may have changed (its own local
    // values, an ancestor's, or its parent); a cache of something derived from the world pose
    // stays valid while this reads the same. Setting a local value to the bits it holds already
    // changes nothing, so it does not move: agents are set down every frame, mostly in place.
    std::uint32_t worldVersion() const { return worldVersion_; }
    // Forgets the world values of this transform and everything below it.
    void Invalidate();

  private:
    enum : std::uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8, kAll = 15 };

    const Transform* parentTransform() const;
    template <class T>
    void Store(T& local, const T& value) {
        if (SameBits(local, value)) return;
        local = value;
        Invalidate();
    }

    GameObject& owner_;
    // A world value is stale while its bit is set; a stale value is stale below it too.
    mutable std::uint8_t stale_ = kAll;
    std::uint32_t worldVersion_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_ = IdentityQuat();
    mutable Vec3 worldScale_{1.0f};
};

}  // namespace engine
