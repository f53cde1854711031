#pragma once

#include <string>

namespace engine::shaders {

// Vertex attribute slots shared by the shaders and the vertex array setup.
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kWorld = 2;  // four columns: 2..5

extern const char* const kWorldVertex;
std::string worldFragment();  // sized to kLightCircleCount
extern const char* const kDiscVertex;
extern const char* const kDiscFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::shaders
