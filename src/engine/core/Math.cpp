#include "engine/core/Math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// As glm::angleAxis. The sine and cosine of a zero are exact, so a turn by nothing is built
// without them, to the same bits: most rotations turn about one or two axes only.
Quat AxisTurn(float radians, const Vec3& axis) {
    if (radians == 0.0f) return Quat(1.0f, axis * (radians * 0.5f));
    return glm::angleAxis(radians, axis);
}

// The cosine and sine of half a turn, when neither is zero (the turn is finite and not too
// small): then zeros added to them, or to their products, change nothing.
bool HalfTurn(float radians, float& c, float& s) {
    if (!std::isfinite(radians)) return false;
    const float half = radians * 0.5f;
    s = std::sin(half);
    c = std::cos(half);
    return s != 0.0f && c != 0.0f;
}

Quat Normalized(float w, float x, float y, float z) {
    const float inverse = 1.0f / std::sqrt((w * w + x * x) + (y * y + z * z));
    return Quat(w * inverse, x * inverse, y * inverse, z * inverse);
}

// Turns with one or two of their angles zero (of either sign), as the full product
// qy * qx * qz and its normalisation give them. Written out, every part of the product is one
// product of cosines and sines plus zeros, or a sum of zeros only, in which one term always
// cancels another's sign, so that it comes out +0. False when a part that should not be zero
// is (a turn too small, or products that underflow), for the full product to take it.
bool OneAxisTurn(int axis, float radians, Quat& out) {
    float c = 1.0f, s = 0.0f;
    if (!HalfTurn(radians, c, s)) return false;
    const float inverse = 1.0f / std::sqrt(c * c + s * s);
    const float turn = s * inverse;
    out = Quat(c * inverse, axis == 0 ? turn : 0.0f, axis == 1 ? turn : 0.0f,
               axis == 2 ? turn : 0.0f);
    return true;
}

// `still` is the axis whose angle is zero; a and b are the other two in axis order.
bool TwoAxesTurn(int still, float a, float b, Quat& out) {
    float ca = 1.0f, sa = 0.0f, cb = 1.0f, sb = 0.0f;
    if (!HalfTurn(a, ca, sa) || !HalfTurn(b, cb, sb)) return false;
    const float w = ca * cb;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    switch (still) {
        case 0:  // y and z
            x = sa * sb, y = sa * cb, z = ca * sb;
            break;
        case 1:  // x and z
            x = sa * cb, y = -(sa * sb), z = ca * sb;
            break;
        default:  // x and y
            x = cb * sa, y = sb * ca, z = -(sb * sa);
            break;
    }
    if (w == 0.0f || x == 0.0f || y == 0.0f || z == 0.0f) return false;
    out = Normalized(w, x, y, z);
    return true;
}

bool FewAxesTurn(float rx, float ry, float rz, Quat& out) {
    const bool x = rx != 0.0f, y = ry != 0.0f, z = rz != 0.0f;
    if (!y && !z) return x && OneAxisTurn(0, rx, out);
    if (!x && !z) return OneAxisTurn(1, ry, out);
    if (!x && !y) return OneAxisTurn(2, rz, out);
    if (!x) return TwoAxesTurn(0, ry, rz, out);
    if (!y) return TwoAxesTurn(1, rx, rz, out);
    if (!z) return TwoAxesTurn(2, rx, ry, out);
    return false;
}
}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
    const float rx = degrees.x * kDeg2Rad;
    const float ry = degrees.y * kDeg2Rad;
    const float rz = degrees.z * kDeg2Rad;
    Quat q;
    if (FewAxesTurn(rx, ry, rz, q)) return q;
    const Quat qx = AxisTurn(rx, Vec3(1, 0, 0));
    const Quat qy = AxisTurn(ry, Vec3(0, 1, 0));
    const Quat qz = AxisTurn(rz, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 QuatToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; read the angles back from its matrix (column-major glm: m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return IdentityQuat();
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: any perpendicular right axis will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat SlerpClamped(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, glm::clamp(t, 0.0f, 1.0f));
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine
