#pragma once

#include "engine/ui/SpriteTriangle.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Values of UiImage::fillOrigin for each method. A radial fill starts at the middle of that
// edge's direction from the centre, so the default (0) starts at twelve o'clock.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin360 { Top, Right, Bottom, Left };

struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1.0f;  // clamped to 0..1
    bool clockwise = true;
};

// The part of the unit square a horizontal or vertical fill keeps (the whole square for a
// radial fill); it is also the UV window of a cropped texture.
UiRect FillWindow(const FillSettings& fill);

// The sprite's triangles cut to the filled part: a horizontal or vertical fill keeps amount of
// the width or height from the origin side; a radial fill keeps the pie of amount x 360 degrees
// around the centre, starting from the origin direction and turning clockwise or not.
// Amount 0 keeps nothing; amount 1 returns the geometry unchanged.
SpriteGeometry ApplyFill(const SpriteGeometry& geometry, const FillSettings& fill);

}  // namespace engine
