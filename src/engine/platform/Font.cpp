/*
 * Loads a font file into shared memory, opens it through SDL_ttf at one pixel size, and measures
 * or rasterises text from it. Both constructors end in Open, which the second reaches with the
 * first font's bytes instead of reading the file again. Every later call goes through font_, and
 * render turns SDL's surface into a tightly packed RGBA image.
 */
#include "engine/platform/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

Font::Library::Library() {
    // SDL_ttf counts its starts, so every Font holds one of its own. As the first member, library_
    // is started before the font opens and stopped after it is closed.
    if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

Font::Library::~Library() {
    TTF_Quit();
}

void Font::Closer::operator()(_TTF_Font* font) const {
    TTF_CloseFont(font);
}

Font::Font(int pixelSize, const std::string& path) : path_(path), pixelSize_(pixelSize) {
    // With an error code the check returns false instead of throwing a filesystem exception, so a
    // bad path still ends in FontError.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw FontError("font file not found: " + path);
    }
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed, neither good nor at its end.
    if (!in.good() && !in.eof()) throw FontError("cannot read font " + path);
    Open(std::move(bytes), path);
}

Font::Font(int pixelSize, const Font& sameFile) : path_(sameFile.path_), pixelSize_(pixelSize) {
    Open(sameFile.file_, path_);
}

void Font::Open(const Bytes& file, const std::string& path) {
    // SDL reads this memory in place without copying it, so the bytes are held before anything
    // points into them. An empty file is refused by the next call.
    file_ = file;
    SDL_RWops* source = SDL_RWFromConstMem(file_->data(), static_cast<int>(file_->size()));
    if (!source) throw FontError("cannot read font " + path + ": " + SDL_GetError());
    // The 1 hands `source` to SDL_ttf, which closes it even when opening fails.
    font_.reset(TTF_OpenFontRW(source, 1, pixelSize_));
    if (!font_) throw FontError("cannot read font " + path + ": " + TTF_GetError());
    // The light hinter keeps the rows crisp and makes a glyph in well under half the time of
    // the font's own hinting, which the first frame to show a new text waits for.
    TTF_SetFontHinting(font_.get(), TTF_HINTING_LIGHT);
}

Font::~Font() = default;

int Font::lineHeight() const {
    return TTF_FontHeight(font_.get());
}

glm::ivec2 Font::measure(std::string_view utf8) const {
    if (utf8.empty()) return {0, lineHeight()};
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    glm::ivec2 size{0};
    if (TTF_SizeUTF8(font_.get(), text.c_str(), &size.x, &size.y) != 0) {
        throw FontError(std::string("cannot measure text: ") + TTF_GetError());
    }
    return size;
}

// A glyph whose ink starts at -2 gets left = -2; one whose ink starts at 3 gets 0, as its image
// begins at the pen.
std::optional<Font::GlyphPlacement> Font::placement(char32_t codePoint) const {
    if (!TTF_GlyphIsProvided32(font_.get(), codePoint)) return std::nullopt;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_.get(), codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return std::nullopt;
    // A text's image starts at the leftmost ink or the pen, whichever is further left.
    return GlyphPlacement{std::min(0, minX), advance};
}

int Font::kerning(char32_t previous, char32_t next) const {
    return TTF_GetFontKerningSizeGlyphs32(font_.get(), previous, next);
}

Image Font::render(std::string_view utf8) const {
    if (utf8.empty()) return Image{0, lineHeight(), {}};
    const std::string text(utf8);
    // A space alone has no ink: the renderer refuses it, but it is an empty image, not a fault.
    int width = 0;
    if (TTF_SizeUTF8(font_.get(), text.c_str(), &width, nullptr) == 0 && width <= 0)
        return Image{0, lineHeight(), {}};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_.get(), text.c_str(), {255, 255, 255, 255});
    if (glyphs == nullptr) throw FontError(std::string("cannot render text: ") + TTF_GetError());
    // Conversion fixes the byte order in memory as R, G, B, A on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) throw FontError(std::string("cannot convert text: ") + SDL_GetError());
    Image image{rgba->w, rgba->h, {}};
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may exceed width * 4.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.pixel(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
