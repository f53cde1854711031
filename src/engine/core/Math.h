#pragma once

#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Euler angles in degrees, applied z first, then x, then y (about the parent's axes).
Quat EulerToQuat(const Vec3& degrees);
// Inverse of EulerToQuat, each angle in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Slerp with t clamped to [0, 1].
Quat SlerpClamped(const Quat& a, const Quat& b, float t);
// Smallest signed difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// Whether two plain values hold the same bits: unlike ==, a changed sign of zero is a change,
// which is what a cache of a value's results must see. For values without padding (floats).
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Vec3 Rotate(const Quat& q, const Vec3& v);
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
