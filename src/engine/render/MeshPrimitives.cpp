/*
 * Generates the primitive meshes by placing vertices with their normals in a MeshBuilder, which
 * settles the winding. Sphere and capsule share one latitude-longitude generator, while cylinder,
 * cone and disc share the flat cap. Points are repeated wherever two faces need different normals,
 * so edges between them stay sharp. Round shapes are raised to at least 3 segments before any
 * vertex is made.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Unit direction in the XZ plane: angle 0 is +X and a quarter turn is +Z.
glm::vec3 around(float angle) {
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// A flat ring of `segments` triangles around `centre`, facing `normal`.
void addCap(MeshBuilder& b, glm::vec3 centre, float radius, int segments, glm::vec3 normal) {
    const std::uint32_t middle = b.vertex(centre, normal);
    std::vector<std::uint32_t> rim;
    // The rim runs one step past the last segment, repeating the first point, so that rim[i + 1]
    // below is valid without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        rim.push_back(b.vertex(centre + around(kTau * i / segments) * radius, normal));
    }
    for (int i = 0; i < segments; ++i)
        b.triangle(middle, rim[i], rim[i + 1]);
}

// Sphere-like surface: the upper half is lifted by `halfStretch`, the lower half lowered, and
// the two equators joined by a straight wall (a capsule; a sphere when halfStretch is 0).
MeshData latLong(float radius, float halfStretch, int segments, int rings) {
    segments = std::max(segments, 3);
    // An odd count is raised by one so that a row falls exactly on the equator, where the halves
    // part: 7 becomes 8, and 0 becomes 2.
    rings = std::max(rings + rings % 2, 2);
    struct Row {
        float latitude;
        float lift;
    };
    // Rows run from the top pole to the bottom one. With 8 rings a sphere has 9 rows; a capsule
    // has 10, as its equator appears twice, once at each end of the straight wall.
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) {
        const float lat = glm::pi<float>() * i / rings;
        if (i < rings / 2) rows.push_back({lat, halfStretch});
        if (i == rings / 2) {
            rows.push_back({lat, halfStretch});
            if (halfStretch > 0.0f) rows.push_back({lat, -halfStretch});
        }
        if (i > rings / 2) rows.push_back({lat, -halfStretch});
    }
    MeshBuilder b;
    std::vector<std::vector<std::uint32_t>> grid;
    for (const Row& row : rows) {
        std::vector<std::uint32_t>& line = grid.emplace_back();
        for (int j = 0; j <= segments; ++j) {
            const float lon = kTau * j / segments;
            const glm::vec3 n{std::sin(row.latitude) * std::cos(lon), std::cos(row.latitude),
                              std::sin(row.latitude) * std::sin(lon)};
            // The lift moves the position but not the normal, so the two equator rows share
            // horizontal normals and the wall shades smoothly into both caps.
            line.push_back(b.vertex(n * radius + glm::vec3(0.0f, row.lift, 0.0f), n));
        }
    }
    for (std::size_t r = 0; r + 1 < grid.size(); ++r) {
        for (int j = 0; j < segments; ++j) {
            // All points of the first row meet at the pole, so there the quad's first two corners
            // coincide and only its second triangle is kept.
            b.quad(grid[r][j], grid[r][j + 1], grid[r + 1][j + 1], grid[r + 1][j]);
        }
    }
    return b.take();
}

}  // namespace

MeshData makeBox(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            // Each face has four corners of its own with one flat normal, 24 vertices in all. The
            // other two axes follow cyclically: for axis 1 (y), u is 2 (z) and v is 0 (x).
            n[axis] = side;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::uint32_t corner[4];
            // The signs walk round the face's edge, as quad requires; listing the corners row by
            // row would make its two triangles overlap.
            const float us[4] = {-1, 1, 1, -1};
            const float vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = side * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                corner[k] = b.vertex(p, n);
            }
            b.quad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return b.take();
}

MeshData makeSphere(float radius, int segments, int rings) {
    return latLong(radius, 0.0f, segments, rings);
}

MeshData makeCapsule(float radius, float height, int segments, int rings) {
    // Half the length less the cap's radius is left for the wall: radius 0.5 and height 2 give
    // 0.5, so the top is at 0.5 + 0.5 = 1. A height below 2 * radius gives 0, a plain sphere.
    return latLong(radius, std::max(height * 0.5f - radius, 0.0f), segments, rings);
}

MeshData makeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder b;
    std::vector<std::uint32_t> low;
    std::vector<std::uint32_t> high;
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 n = around(kTau * i / segments);
        low.push_back(b.vertex(n * radius + glm::vec3(0.0f, -h, 0.0f), n));
        high.push_back(b.vertex(n * radius + glm::vec3(0.0f, h, 0.0f), n));
    }
    for (int i = 0; i < segments; ++i)
        b.quad(low[i], low[i + 1], high[i + 1], high[i]);
    // The caps bring their own rim vertices, since the side's point outwards and would round off
    // the shading at the edge.
    addCap(b, {0.0f, h, 0.0f}, radius, segments, {0.0f, 1.0f, 0.0f});
    addCap(b, {0.0f, -h, 0.0f}, radius, segments, {0.0f, -1.0f, 0.0f});
    return b.take();
}

MeshData makeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder b;
    // The side normal tilts up by the slope; the apex gets one vertex per face so each face
    // shades along its own middle direction.
    auto sideNormal = [&](float angle) {
        // In profile the side runs along (-radius, height), and (height, radius) is at right
        // angles to it. Radius 0.5 and height 1 give (1, 0.5), about (0.89, 0.45) once normalized.
        return glm::normalize(around(angle) * height + glm::vec3(0.0f, radius, 0.0f));
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments;
        const float a1 = kTau * (i + 1) / segments;
        const std::uint32_t p0 = b.vertex(around(a0) * radius - glm::vec3(0, h, 0), sideNormal(a0));
        const std::uint32_t p1 = b.vertex(around(a1) * radius - glm::vec3(0, h, 0), sideNormal(a1));
        const std::uint32_t apex = b.vertex({0.0f, h, 0.0f}, sideNormal((a0 + a1) * 0.5f));
        b.triangle(p0, p1, apex);
    }
    addCap(b, {0.0f, -h, 0.0f}, radius, segments, {0.0f, -1.0f, 0.0f});
    return b.take();
}

MeshData makePlane(float width, float depth) {
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    MeshBuilder b;
    b.quad(b.vertex({-x, 0, -z}, up), b.vertex({x, 0, -z}, up), b.vertex({x, 0, z}, up),
           b.vertex({-x, 0, z}, up));
    return b.take();
}

MeshData makeDisc(float radius, int segments) {
    MeshBuilder b;
    addCap(b, glm::vec3(0.0f), radius, std::max(segments, 3), {0.0f, 1.0f, 0.0f});
    return b.take();
}

}  // namespace engine
