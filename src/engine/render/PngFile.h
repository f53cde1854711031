#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Throws RenderError naming the path when the file cannot be written.
void writePng(const std::string& path, const Image& image);

}  // namespace engine
