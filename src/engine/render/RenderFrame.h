#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"

namespace engine {

struct DrawItem {
    MeshHandle mesh{};
    MaterialHandle material{};
    glm::mat4 world{1.0f};
    // Lies behind most of what else is drawn (the ground): drawn after the other opaque items,
    // which then hide it before it is shaded.
    bool background = false;
};

// A soft dark disc on the ground under a unit.
struct BlobShadow {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    float opacity = 0.35f;
};

// A camera-facing square of `size` world units.
struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// A 2D quad in screen pixels, origin bottom left, drawn in list order over the scene.
// The texture (none = plain white) is multiplied by `color`; uvMin/uvMax pick a part of it with
// (0, 0) at the image's top left, so an image shows upright by default. A positive
// cornerRadius rounds the corners (half the side gives a circle); radialFill below 1 keeps only
// that share of a full turn, clockwise from twelve o'clock.
struct OverlayQuad {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    TextureHandle texture{};
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    float cornerRadius = 0.0f;
    float radialFill = 1.0f;
    // The quad's x axis on the screen (unit length; its y axis is this turned a quarter
    // counter-clockwise). A turned quad turns about its centre; position and size are those of
    // the quad before the turn.
    glm::vec2 right{1.0f, 0.0f};
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f};
};

struct RenderFrame {
    glm::ivec2 viewport{540, 960};  // drawable pixels
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 clearColor{0.05f, 0.07f, 0.12f, 1.0f};
    DirectionalLight light{};
    glm::vec3 ambient{0.35f};
    std::vector<DrawItem> items{};
    std::vector<BlobShadow> shadows{};
    std::vector<Particle> particles{};
    std::vector<OverlayQuad> overlay{};

    // Keeps the vectors' storage so a frame can be refilled without allocating.
    void clearLists() {
        items.clear();
        shadows.clear();
        particles.clear();
        overlay.clear();
    }
};

}  // namespace engine
