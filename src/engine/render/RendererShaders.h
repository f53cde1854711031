#pragma once

#include <string>

namespace engine::shaders {

// Vertex attribute slots shared by the shaders and the vertex array setup.
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kWorld = 2;  // four columns: 2..5
inline constexpr unsigned kColor = 6;  // per vertex; white for meshes without colours

// A counting fragment shader writes its pass's `uCount` instead of a colour, keeping every
// discard: added up, the framebuffer then holds how many fragments each pixel shaded.
extern const char* const kWorldVertex;
// The world's fragments test `circles` lit circles, no more and no fewer: a frame draws with the
// variant for as many as it has lit, or the next larger one.
std::string worldFragment(bool counting, int circles);
inline constexpr int kWorldVariantCircles[] = {0, 1, 2, 4, 8, 16};
extern const char* const kDiscVertex;
std::string discFragment(bool counting = false);
extern const char* const kOverlayVertex;
std::string overlayFragment(bool counting = false);

}  // namespace engine::shaders
