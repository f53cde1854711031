/*
 * Places and hit-tests flat UI shapes. MapRect turns a rectangle and an affine map into a quad,
 * and a quad is hit-tested by taking the point back into unit space, where the plain rectangle
 * test decides.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool UiRect::Contains(Vec2 p) const {
    // A negative size puts max() below min, so the edges are sorted first: min 5 with size -2
    // covers 3 up to, but not including, 5.
    const Vec2 lo = glm::min(min, max());
    const Vec2 hi = glm::max(min, max());
    return p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y;
}

std::array<Vec2, 4> UiQuad::Corners() const {
    return {origin, origin + axisX, origin + axisX + axisY, origin + axisY};
}

UiRect UiQuad::Bounds() const {
    const auto corners = Corners();
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

std::optional<Vec2> UiQuad::ToUnit(Vec2 p) const {
    const float det = axisX.x * axisY.y - axisX.y * axisY.x;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const Vec2 d = p - origin;
    // Cramer's rule on d = u * axisX + v * axisY: axes (2, 0) and (0, 4) with d (1, 1) give det 8
    // and the result (0.5, 0.25).
    return Vec2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
}

bool UiQuad::Contains(Vec2 p) const {
    const auto unit = ToUnit(p);
    return unit && UiRect{{0.0f, 0.0f}, {1.0f, 1.0f}}.Contains(*unit);
}

UiAffine UiTranslate(Vec2 offset) {
    UiAffine m(1.0f);
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

UiAffine UiScale(Vec2 scale) {
    UiAffine m(1.0f);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    return m;
}

UiAffine UiRotateScale(const Quat& rotation, Vec2 scale) {
    const Vec3 x = Rotate(rotation, Vec3(scale.x, 0.0f, 0.0f));
    const Vec3 y = Rotate(rotation, Vec3(0.0f, scale.y, 0.0f));
    UiAffine m(1.0f);
    m[0] = glm::vec3(x.x, x.y, 0.0f);
    m[1] = glm::vec3(y.x, y.y, 0.0f);
    return m;
}

UiQuad MapRect(const UiAffine& m, const UiRect& rect) {
    const Vec2 origin = Apply(m, rect.min);
    // Subtracting origin cancels the map's translation, leaving pure edge vectors.
    const Vec2 axisX = Apply(m, rect.min + Vec2(rect.size.x, 0.0f)) - origin;
    const Vec2 axisY = Apply(m, rect.min + Vec2(0.0f, rect.size.y)) - origin;
    return {origin, axisX, axisY};
}

}  // namespace engine
