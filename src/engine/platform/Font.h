#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

struct _TTF_Font;

namespace engine {

class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// A TrueType font at one pixel size, rasterising UTF-8 text for the overlay. Throws FontError
// naming the path when the file is missing or unreadable. The file is read into memory once and
// shared by the sizes opened from it: a glyph rasterised for the first time reads its outline
// from there rather than through seeks and reads of the file.
class Font {
  public:
    explicit Font(int pixelSize, const std::string& path = kDefaultFontPath);
    // The same file at another size.
    Font(int pixelSize, const Font& sameFile);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // White glyphs on transparent pixels, rows top down, so a quad's colour tints the text.
    // An empty text gives a zero-width image of one line's height.
    Image render(std::string_view utf8) const;
    glm::ivec2 measure(std::string_view utf8) const;
    int lineHeight() const;
    int pixelSize() const { return pixelSize_; }

    // Where a code point's own image (render of it alone) sits: its left edge at the pen plus
    // `left`, and how far it moves the pen. None when the font lacks the code point.
    struct GlyphPlacement {
        int left = 0;
        int advance = 0;
    };
    std::optional<GlyphPlacement> placement(char32_t codePoint) const;
    // Pen adjustment between two neighbouring code points, in pixels.
    int kerning(char32_t previous, char32_t next) const;

  private:
    struct Library {
        Library();
        ~Library();
        Library(const Library&) = delete;
        Library& operator=(const Library&) = delete;
    };
    struct Closer {
        void operator()(_TTF_Font* font) const;
    };

    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    void Open(const Bytes& file, const std::string& path);

    Library library_;
    std::string path_;
    Bytes file_;  // outlives font_, which reads from it
    std::unique_ptr<_TTF_Font, Closer> font_;
    int pixelSize_;
};

}  // namespace engine
