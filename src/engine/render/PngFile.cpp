#include "engine/render/PngFile.h"

#include "engine/render/RenderError.h"

// Internal linkage keeps this copy of the writer from clashing with any other in the program.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

void writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        throw RenderError("cannot write " + path + ": the image is empty or malformed");
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        throw RenderError("cannot write " + path);
    }
}

}  // namespace engine
