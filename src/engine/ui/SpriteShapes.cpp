/*
 * Each sprite is a small painter function that appends shaded primitives to a ShapeBuilder, back
 * to front, since later triangles cover earlier ones. One static table pairs the sprite names with
 * their painters, and Names, Has and Build all work from it, so an added entry shows up in all
 * three. Build looks the name up, runs the painter on a fresh builder and takes the finished
 * triangles. Painters work in the unit square whatever the drawn size; the panel alone reads that
 * size, to keep its corners round once stretched.
 */
#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/ui/ShapeBuilder.h"

namespace engine {
namespace {

constexpr float kPanelCornerShare = 0.25f;  // of the shorter side
constexpr float kPanelCornerMax = 32.0f;    // canvas units

// The radius is divided by each side separately, so that stretching the unit square to w by h
// gives both corner radii the same length again. At 200 x 40 the radius is 10, the unit radii are
// 0.05 and 0.25, and both come back as 10 when drawn.
void Panel(ShapeBuilder& b, Vec2 size) {
    // The floor keeps the divisions below finite for a zero or negative side.
    const float w = std::max(size.x, 1e-6f);
    const float h = std::max(size.y, 1e-6f);
    const float r = SpriteShapes::PanelCornerRadius({w, h});
    b.RoundedRect({0.0f, 0.0f}, {1.0f, 1.0f}, {r / w, r / h}, 1.0f);
}

void Coin(ShapeBuilder& b) {
    b.Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}, 0.75f);
    b.Ellipse({0.5f, 0.5f}, {0.41f, 0.41f}, 1.0f);
    b.Ring({0.5f, 0.5f}, 0.31f, 0.26f, 0.82f);
    b.Rect({0.46f, 0.34f}, {0.54f, 0.66f}, 0.82f);
}

// The left cap and the body share shade 0.7 and merge into one outline. The lighter end face comes
// after them: centred on the body's right edge with the same half height of 0.2, it hides that
// straight edge.
void Log(ShapeBuilder& b) {
    b.Ellipse({0.25f, 0.5f}, {0.1f, 0.2f}, 0.7f);
    b.Rect({0.25f, 0.3f}, {0.75f, 0.7f}, 0.7f);
    b.Rect({0.3f, 0.41f}, {0.62f, 0.45f}, 0.55f);
    b.Rect({0.36f, 0.56f}, {0.68f, 0.6f}, 0.55f);
    b.Ellipse({0.75f, 0.5f}, {0.12f, 0.2f}, 1.0f);
    b.Ellipse({0.75f, 0.5f}, {0.06f, 0.1f}, 0.8f);
}

void Rock(ShapeBuilder& b) {
    b.Convex({{0.1f, 0.2f},
              {0.35f, 0.08f},
              {0.75f, 0.1f},
              {0.93f, 0.35f},
              {0.82f, 0.7f},
              {0.5f, 0.86f},
              {0.18f, 0.66f}},
             0.75f);
    b.Convex({{0.35f, 0.55f}, {0.6f, 0.45f}, {0.76f, 0.64f}, {0.5f, 0.8f}}, 1.0f);
    b.Convex({{0.2f, 0.25f}, {0.4f, 0.16f}, {0.45f, 0.3f}}, 0.6f);
}

void Sword(ShapeBuilder& b) {
    const auto mark = b.Mark();
    b.Convex({{0.44f, 0.36f}, {0.56f, 0.36f}, {0.56f, 0.84f}, {0.5f, 0.96f}, {0.44f, 0.84f}}, 1.0f);
    // A darker left half over the blade makes the centre line read as a ridge.
    b.Rect({0.44f, 0.36f}, {0.5f, 0.84f}, 0.85f);
    b.Rect({0.31f, 0.3f}, {0.69f, 0.37f}, 0.6f);
    b.Rect({0.465f, 0.14f}, {0.535f, 0.3f}, 0.5f);
    b.Ellipse({0.5f, 0.11f}, {0.055f, 0.055f}, 0.6f);
    b.Rotate(mark, {0.5f, 0.54f}, -45.0f);
}

void Axe(ShapeBuilder& b) {
    const auto mark = b.Mark();
    b.Rect({0.46f, 0.06f}, {0.54f, 0.84f}, 0.55f);
    b.Convex({{0.46f, 0.54f}, {0.46f, 0.82f}, {0.26f, 0.9f}, {0.14f, 0.68f}, {0.26f, 0.46f}}, 1.0f);
    b.Convex({{0.26f, 0.9f}, {0.14f, 0.68f}, {0.26f, 0.46f}, {0.21f, 0.68f}}, 0.8f);
    b.Rect({0.54f, 0.62f}, {0.64f, 0.76f}, 0.8f);
    b.Rotate(mark, {0.5f, 0.5f}, -20.0f);
}

void Pick(ShapeBuilder& b) {
    const auto mark = b.Mark();
    b.Rect({0.47f, 0.08f}, {0.53f, 0.84f}, 0.55f);
    // The band ends at 35 and 145 degrees, mirror images about the vertical. The two points below
    // start from those ends: 0.611 is 35 degrees in radians, and 0.36 and 0.44 are the band's own
    // radii. A change to the angle or the radii has to be made in all three calls, or the points
    // come away from the band.
    b.Arc({0.5f, 0.44f}, 0.36f, 0.44f, 35.0f, 145.0f, 1.0f);
    b.Convex({{0.5f + 0.36f * std::cos(0.611f), 0.44f + 0.36f * std::sin(0.611f)},
              {0.5f + 0.44f * std::cos(0.611f), 0.44f + 0.44f * std::sin(0.611f)},
              {0.9f, 0.52f}},
             1.0f);
    b.Convex({{0.5f - 0.44f * std::cos(0.611f), 0.44f + 0.44f * std::sin(0.611f)},
              {0.5f - 0.36f * std::cos(0.611f), 0.44f + 0.36f * std::sin(0.611f)},
              {0.1f, 0.52f}},
             1.0f);
    b.Rotate(mark, {0.5f, 0.5f}, -30.0f);
}

// The handle goes first so that the bag covers its feet, which start at 0.78, below the bag's top
// at 0.82. The lighter flap repeats the bag's top edge and corner radii, so the two outlines
// coincide there.
void Backpack(ShapeBuilder& b) {
    b.Rect({0.38f, 0.78f}, {0.43f, 0.92f}, 0.55f);
    b.Rect({0.57f, 0.78f}, {0.62f, 0.92f}, 0.55f);
    b.Rect({0.38f, 0.87f}, {0.62f, 0.92f}, 0.55f);
    b.RoundedRect({0.16f, 0.06f}, {0.84f, 0.82f}, {0.12f, 0.12f}, 0.8f);
    b.RoundedRect({0.16f, 0.54f}, {0.84f, 0.82f}, {0.12f, 0.12f}, 1.0f);
    b.RoundedRect({0.3f, 0.13f}, {0.7f, 0.42f}, {0.06f, 0.06f}, 0.65f);
    b.Rect({0.47f, 0.48f}, {0.53f, 0.6f}, 0.5f);
}

void Gear(ShapeBuilder& b) {
    constexpr int kTeeth = 8;
    const Vec2 c(0.5f);
    for (int i = 0; i < kTeeth; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / kTeeth;
        // The offset is in radians from the middle of the tooth, so opposite offsets give a
        // symmetric tooth at every angle.
        const auto at = [&](float radius, float offset) {
            return c + radius * Vec2(std::cos(a + offset), std::sin(a + offset));
        };
        b.Convex({at(0.33f, -0.22f), at(0.48f, -0.14f), at(0.48f, 0.14f), at(0.33f, 0.22f)}, 1.0f);
    }
    // The ring's outer radius of 0.36 reaches past the teeth's inner corners at 0.33, which leaves
    // no gap between them, while the teeth stay well clear of the hole at 0.15.
    b.Ring(c, 0.36f, 0.15f, 1.0f);
}

void Close(ShapeBuilder& b) {
    b.Line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.08f, 1.0f);
    b.Line({0.2f, 0.8f}, {0.8f, 0.2f}, 0.08f, 1.0f);
}

void PointingHand(ShapeBuilder& b) {
    b.Rect({0.36f, 0.02f}, {0.74f, 0.12f}, 0.7f);
    b.RoundedRect({0.3f, 0.1f}, {0.78f, 0.5f}, {0.1f, 0.1f}, 1.0f);
    // The raised finger has the palm's shade and joins it; the folded fingers below are darker so
    // that they stand out against the palm.
    b.RoundedRect({0.3f, 0.38f}, {0.44f, 0.95f}, {0.07f, 0.07f}, 1.0f);
    b.RoundedRect({0.44f, 0.4f}, {0.56f, 0.58f}, {0.05f, 0.05f}, 0.85f);
    b.RoundedRect({0.56f, 0.38f}, {0.67f, 0.55f}, {0.05f, 0.05f}, 0.85f);
    b.RoundedRect({0.67f, 0.36f}, {0.77f, 0.5f}, {0.05f, 0.05f}, 0.85f);
    b.Convex({{0.32f, 0.18f}, {0.32f, 0.34f}, {0.17f, 0.44f}, {0.12f, 0.38f}}, 0.9f);
}

// A sliding switch: a rounded track and its knob, on the right when on.
void Switch(ShapeBuilder& b, bool on) {
    // The radius is half the track's height of 0.46, so the ends are half circles. The knob sits
    // on the centre of one of them, 0.96 - 0.23 = 0.73 or 0.04 + 0.23 = 0.27, and its radius of
    // 0.19 leaves a margin of 0.04.
    b.RoundedRect({0.04f, 0.27f}, {0.96f, 0.73f}, {0.23f, 0.23f}, on ? 0.9f : 0.4f);
    b.Ellipse({on ? 0.73f : 0.27f, 0.5f}, {0.19f, 0.19f}, 1.0f);
}

void Arrow(ShapeBuilder& b) {
    // The shaft runs to 0.55, a little into the head that starts at 0.5, so no seam shows.
    b.Rect({0.4f, 0.06f}, {0.6f, 0.55f}, 1.0f);
    b.Convex({{0.14f, 0.5f}, {0.86f, 0.5f}, {0.5f, 0.95f}}, 1.0f);
}

using Painter = std::function<void(ShapeBuilder&, Vec2)>;

// Built on the first call and unchanged afterwards, so pointers to its entries stay good. The
// order here is the order Names reports, and with a repeated name the first entry would win.
const std::vector<std::pair<std::string, Painter>>& Table() {
    static const std::vector<std::pair<std::string, Painter>> table = {
        {"white",
         [](ShapeBuilder& b, Vec2) {
             b.Rect({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
         }},
        {"panel", Panel},
        {"circle",
         [](ShapeBuilder& b, Vec2) {
             b.Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f);
         }},
        {"coin", [](ShapeBuilder& b, Vec2) { Coin(b); }},
        {"log", [](ShapeBuilder& b, Vec2) { Log(b); }},
        {"rock", [](ShapeBuilder& b, Vec2) { Rock(b); }},
        {"sword", [](ShapeBuilder& b, Vec2) { Sword(b); }},
        {"axe", [](ShapeBuilder& b, Vec2) { Axe(b); }},
        {"pick", [](ShapeBuilder& b, Vec2) { Pick(b); }},
        {"backpack", [](ShapeBuilder& b, Vec2) { Backpack(b); }},
        {"gear", [](ShapeBuilder& b, Vec2) { Gear(b); }},
        {"close", [](ShapeBuilder& b, Vec2) { Close(b); }},
        {"pointing_hand", [](ShapeBuilder& b, Vec2) { PointingHand(b); }},
        {"arrow", [](ShapeBuilder& b, Vec2) { Arrow(b); }},
        {"switch_on", [](ShapeBuilder& b, Vec2) { Switch(b, true); }},
        {"switch_off", [](ShapeBuilder& b, Vec2) { Switch(b, false); }},
    };
    return table;
}

// Compares exactly, case included, and returns null for an unknown name.
const Painter* FindPainter(std::string_view name) {
    for (const auto& [key, painter] : Table())
        if (key == name) return &painter;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& SpriteShapes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Table())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

// A 100 x 40 panel gets 0.25 * 40 = 10, while 200 x 160 would get 40 and is held at 32. The cap is
// a fixed length, so it has its intended effect when the size is in canvas units.
float SpriteShapes::PanelCornerRadius(Vec2 size) {
    return std::min(kPanelCornerShare * std::min(size.x, size.y), kPanelCornerMax);
}

bool SpriteShapes::Has(std::string_view name) {
    return FindPainter(name) != nullptr;
}

SpriteGeometry SpriteShapes::Build(std::string_view name, Vec2 size) {
    const Painter* painter = FindPainter(name);
    if (!painter) return {};
    ShapeBuilder builder;
    (*painter)(builder, size);
    return builder.Take();
}

}  // namespace engine
