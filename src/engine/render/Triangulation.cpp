/*
 * Cuts a simple polygon into triangles by ear clipping. The outline is first reduced to a ring of
 * indices without consecutive duplicates, then checked for area and crossing edges and turned
 * counter-clockwise. Corners are then cut off one at a time until three remain. Triangles hold
 * indices into the caller's points, so the points are never copied into the result.
 */
#include "engine/render/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float turn(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(b - a, c - b);
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f &&
           cross(a - c, p - c) >= 0.0f;
}

// Each segment's ends must lie strictly on opposite sides of the other. Segments that merely touch
// or lie on one line give a zero and do not count as crossing.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = cross(b - a, c - a);
    const float d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c);
    const float d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

std::vector<std::uint32_t> distinctCorners(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < polygon.size(); ++i) {
        if (order.empty() || polygon[order.back()] != polygon[i]) order.push_back(i);
    }
    // The ring is closed, so a last point equal to the first is a consecutive duplicate too.
    while (order.size() > 1 && polygon[order.front()] == polygon[order.back()])
        order.pop_back();
    return order;
}

void requireSimple(std::span<const glm::vec2> p, const std::vector<std::uint32_t>& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            // Neighbouring edges share a corner and are not compared; the first and last edges are
            // neighbours through the closing point.
            if (i == 0 && j == n - 1) continue;
            if (segmentsCross(p[ring[i]], p[ring[(i + 1) % n]], p[ring[j]], p[ring[(j + 1) % n]])) {
                throw std::invalid_argument("polygon outline crosses itself");
            }
        }
    }
}

}  // namespace

float signedArea(std::span<const glm::vec2> polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice;
}

std::vector<std::uint32_t> triangulatePolygon(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> ring = distinctCorners(polygon);
    if (ring.size() < 3) throw std::invalid_argument("polygon needs at least three points");
    std::vector<glm::vec2> corners;
    for (std::uint32_t i : ring)
        corners.push_back(polygon[i]);
    const float area = signedArea(corners);
    if (std::abs(area) < 1e-8f) throw std::invalid_argument("polygon has no area");
    requireSimple(polygon, ring);
    // From here on a positive turn means a convex corner, which the ear test and the winding of
    // the output both rely on.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    std::vector<std::uint32_t> triangles;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        bool clipped = false;
        // Each pass removes one corner and starts again on the shorter ring. A counter-clockwise
        // square 0, 1, 2, 3 first loses corner 0 as triangle 3, 0, 1, and the remaining 1, 2, 3 is
        // the second triangle.
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const std::uint32_t a = ring[(i + n - 1) % n];
            const std::uint32_t b = ring[i];
            const std::uint32_t c = ring[(i + 1) % n];
            const float t = turn(polygon[a], polygon[b], polygon[c]);
            // A reflex corner cannot be an ear.
            if (t < 0.0f) continue;
            bool blocked = false;
            for (std::uint32_t k : ring) {
                if (k == a || k == b || k == c) continue;
                // An outline may visit one position twice under different indices. Such a twin
                // lies on the triangle's border and would otherwise block the ear.
                if (polygon[k] == polygon[a] || polygon[k] == polygon[b] ||
                    polygon[k] == polygon[c]) {
                    continue;
                }
                if (insideTriangle(polygon[k], polygon[a], polygon[b], polygon[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            // A straight corner adds no area: drop it without a triangle.
            if (t > 0.0f) triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full pass without a cut leaves the ring unchanged, so going on would loop forever.
        if (!clipped) throw std::invalid_argument("polygon outline cannot be triangulated");
    }
    // The last three corners may lie on one line, in which case they add no triangle.
    if (turn(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0.0f) {
        triangles.insert(triangles.end(), ring.begin(), ring.end());
    }
    return triangles;
}

}  // namespace engine
