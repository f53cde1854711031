/*
 * Builds the GLSL ES 3.00 sources for three kinds of drawing: lit world geometry, soft discs and
 * overlay quads. Vertex stages are constant strings, while fragment stages are assembled on each
 * call, because their text depends on whether fragments are counted and, for the world, on the
 * number of lit circles. Each fragment source passes through WithCounting, which puts the
 * definition of COUNTED near the top for the last statement of main to use. The attribute
 * locations written in the vertex sources have to agree with the slots in the header, and a
 * varying must keep its name and type in both stages.
 */
#include "engine/render/RendererShaders.h"

#include <algorithm>

#include "engine/render/LightCircles.h"

namespace engine::shaders {

namespace {

// Every fragment shader ends in COUNTED: nothing in a frame, the pass's counter when counting.
std::string WithCounting(const std::string& source, bool counting) {
    // GLSL ES wants #version on the very first line, so the definition goes in right after that
    // line's newline. A source must therefore start with its #version line.
    const std::size_t line = source.find('\n') + 1;
    // The inserted text stands before the source's own precision statement, and a fragment shader
    // has no default precision for floats, hence the explicit highp. The macro may name fragColor
    // before its declaration, since it expands only where it is used.
    const char* define = counting
                             ? "uniform highp vec4 uCount;\n#define COUNTED fragColor = uCount;\n"
                             : "#define COUNTED\n";
    return source.substr(0, line) + define + source.substr(line);
}

}  // namespace

// The world matrix arrives as four instanced columns. Dividing the normal by squared scale works
// out as follows: with scale 2 on x, the normal's x is divided by 4 and then doubled by the
// matrix, giving the 1/2 an inverse transpose would. The floor of 1e-12 avoids dividing by zero on
// an axis scaled to nothing. Alpha is not part of vTint; the fragment stage reads it from uColor.
const char* const kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aWorld0;
layout(location = 3) in vec4 aWorld1;
layout(location = 4) in vec4 aWorld2;
layout(location = 5) in vec4 aWorld3;
layout(location = 6) in vec3 aColor;  // white unless the mesh has colours of its own
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vGround;  // world x and z: all the lit circles need
// The vertex's colour under the main light (as it is, unlit), the material's colour included.
// Lit per vertex: the low-poly faces are flat, so a face is lit as per pixel, at a fraction of
// the work a pixel.
out vec3 vTint;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    vGround = p.xz;
    vTint = aColor * uColor.rgb;
    if (uLit != 0) {
        // For rotation times scale, the inverse transpose equals the matrix divided by the
        // squared scale per axis: cheaper than inverse() per vertex and exact without shear.
        vec3 scale2 = vec3(dot(aWorld0.xyz, aWorld0.xyz), dot(aWorld1.xyz, aWorld1.xyz),
                           dot(aWorld2.xyz, aWorld2.xyz));
        vec3 n = normalize(mat3(world) * (aNormal / max(scale2, vec3(1e-12))));
        vTint *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    }
    gl_Position = uViewProjection * p;
}
)";

// Emissive light is added after the night tint, so darkness does not dim it. As an example of the
// fade, with uEdgeScale 0.5 a pixel 1 unit past the start of the nearest edge gets t = 0.5 and
// inside = 0.5, halfway between the night tint and its full colour.
std::string worldFragment(bool counting, int circles) {
    // The circles are tested one by one in straight code: a software rasteriser pays more for
    // running a loop per pixel than for what the loop does.
    std::string tests;
    // With no circles no test is written, nearest stays at 1e30, t clamps to 1 and every lit pixel
    // takes the full night tint.
    for (int i = 0; i < circles; ++i) {
        const std::string c = "uCircles[" + std::to_string(i) + "]";
        // The value is negative within the part of a circle that is fully lit; the clamp that
        // follows turns it into 0, which means no tint.
        tests += "        nearest = min(nearest, distance(vGround, " + c + ".xy) - " + c + ".z);\n";
    }
    // GLSL does not allow an array of size zero, so the variant without circles still declares one
    // slot that it never reads.
    const std::string declared = std::to_string(std::max(circles, 1));
    return WithCounting(R"(#version 300 es
precision highp float;
in vec2 vGround;
in vec3 vTint;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform highp int uLit;  // shared with the vertex stage, whose ints are highp
// Per lit circle: x and z of the centre, and the distance from it where the edge starts to
// fade. A slot past the lit ones lies far away.
uniform vec4 uCircles[)" + declared +
                            R"(];
uniform vec3 uNightTint;
uniform float uEdgeScale;  // one over the width of the edge's fade
out vec4 fragColor;
void main() {
    vec3 color = vTint;
    if (uLit != 0) {
        // Every edge fades alike, so the circle whose edge starts nearest lights the pixel most:
        // one fade for all of them instead of one per circle.
        float nearest = 1e30;
)" + tests + R"(        float t = clamp(nearest * uEdgeScale, 0.0, 1.0);
        float inside = 1.0 - t * t * (3.0 - 2.0 * t);
        color *= mix(uNightTint, vec3(1.0), inside);
    }
    fragColor = vec4(color + uEmissive, uColor.a);
    COUNTED
}
)",
                        counting);
}

// Blob shadows and particles: soft discs on instanced quads, spanned by two axes (the ground's
// for shadows, the camera's for particles). One program for both, so a driver readies one.
const char* const kDiscVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, w half the disc's width
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uAxisX;
uniform vec3 uAxisY;
uniform vec3 uLift;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 p = aCentre.xyz + (uAxisX * aCorner.x + uAxisY * aCorner.y) * aCentre.w + uLift;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// A distance of 1 from the centre is the rim, and the quad's corners beyond it are discarded
// before COUNTED, so they add nothing to a count. With uSoftFrom 0.5, a fragment at r = 0.75 keeps
// half its alpha. uSoftFrom has to stay below 1, as smoothstep is undefined for equal edges.
std::string discFragment(bool counting) {
    return WithCounting(R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform float uSoftFrom;  // share of the radius where the edge starts to fade
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(uSoftFrom, 1.0, r)));
    COUNTED
}
)",
                        counting);
}

// Positions are pixels with y growing upwards from the bottom edge: in a viewport 800 wide, x =
// 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;  // pixels from the quad's centre
layout(location = 4) in vec4 aShape;  // half size, corner radius, radial fill
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For rounded corners, d is the signed distance to the outline, and alpha ramps over one pixel
// around it. With half size 50 x 20 and radius 8, the point (50, 0) has d = 0 and half alpha,
// while (50, 20) has d of about 3.3 and vanishes. The radial fill measures its angle from +y
// towards +x, so a fill of 0.25 keeps just the quadrant where both are positive.
std::string overlayFragment(bool counting) {
    return WithCounting(R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    float corner = vShape.z;
    if (corner > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - corner);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vShape.w < 1.0) {
        float angle = atan(vLocal.x, vLocal.y);
        if (angle < 0.0) angle += 6.28318531;
        if (angle > vShape.w * 6.28318531) discard;
    }
    fragColor = color;
    COUNTED
}
)",
                        counting);
}

}  // namespace engine::shaders
