/*
 * Turns UI draw items into overlay quads that sample one atlas. A list or set of canvases goes
 * through AppendItem, which sends each screen item to AppendImage or AppendText; these look up
 * shapes and glyphs in caches and paint what is missing into the atlas. A false result means the
 * atlas had no room, and it climbs back to Append, which empties atlas and caches together and
 * runs the pass a second time. Canvas quads are kept between frames, and a generation number ties
 * them to the atlas contents they were made from. Both forms of Append end with PublishUsed, since
 * only then are all the regions the frame draws known.
 */
#include "engine/ui/gl/UiOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/SpriteShapes.h"
#include "engine/ui/gl/SpriteRaster.h"

namespace engine {
namespace {

// The size fills the high 32 bits and the code point the low 32, so no two pairs share a key: 'A'
// (65) at size 32 gives 32 * 2^32 + 65.
std::uint64_t GlyphKey(int pixelSize, char32_t codePoint) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
}

float Length(Vec2 v) {
    return std::sqrt(glm::dot(v, v));
}

// The item's rectangle as an upright box: its bounds, or for a turned item its own size around
// its centre.
UiRect UprightBox(const UiQuad& quad) {
    const float lx = Length(quad.axisX);
    const float ly = Length(quad.axisY);
    // The tolerance is relative to the axis length: a 100-pixel x axis may lean 0.01 pixel and
    // still count as upright. Axes of zero length pass too (0 <= 0) and take the plain bounds.
    const bool upright =
        std::abs(quad.axisX.y) <= 1e-4f * lx && std::abs(quad.axisY.x) <= 1e-4f * ly;
    const UiRect bounds = quad.Bounds();
    if (upright) return bounds;
    const Vec2 size(lx, ly);
    return {bounds.center() - size * 0.5f, size};
}

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    // The caller must keep `at` below the text's size, for the lead byte is read unchecked. The
    // cast to unsigned keeps bytes from 0x80 up from turning negative in the comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes more. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    char32_t cp = lead & (extra ? 0x7F >> (extra + 1) : 0x7F);
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) {
            // Only the lead byte is stepped over, so a good character right after a cut-off
            // sequence is still read, and a loop over the text moves on at each call.
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The inverse of NextCodePoint, needed because Font::render takes a string: 0xE9 becomes C3 A9.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The direction of the quad's x axis; screen right for an upright or degenerate one.
Vec2 RightOf(const UiQuad& quad) {
    // The length test guards the division: an axis of zero length would give a direction that is
    // not a number.
    const float lx = Length(quad.axisX);
    return lx > 0.0f ? quad.axisX / lx : Vec2(1.0f, 0.0f);
}

}  // namespace

// The 32-pixel font stays in fonts_, so FontOfSize finds an open font to share for each later size
// and does not go back to the path.
UiOverlay::UiOverlay(RenderAssets& assets, std::string fontPath)
    : assets_(assets), fontPath_(std::move(fontPath)), atlas_(assets) {
    FontOfSize(32);  // fails here, once, when the font is missing
}

int UiOverlay::RasterSize(int wanted, bool projected) {
    // A world text below the smallest fixed size keeps its own: 3 stays 3. Screen sizes are only
    // capped, 200 to 128.
    if (!projected || wanted < kWorldTextSizes[0]) return std::min(wanted, kMaxTextPixels);
    int fixed = kWorldTextSizes[0];
    // The sizes ascend, so the last one that fits is the largest: a world text wanted at 30 ends
    // on 28.
    for (const int size : kWorldTextSizes)
        if (size <= wanted) fixed = size;
    return fixed;
}

UiOverlay::Prepared UiOverlay::Prepare(float fontSize, std::string_view text, int& budget) {
    const int wanted = static_cast<int>(std::lround(fontSize));
    // AppendText draws nothing at a size that rounds to 0, so there is nothing to make ready.
    if (wanted < 1) return Prepared::All;
    return PrepareAt(RasterSize(wanted, false), text, budget);
}

UiOverlay::Prepared UiOverlay::PrepareWorld(std::string_view text, int& budget) {
    // Small sizes come first and the first incomplete one ends the call. Calling again with a new
    // budget passes quickly over the glyphs already made and goes on from there.
    for (const int size : kWorldTextSizes) {
        if (size > kLargestPrefetch) break;
        if (const Prepared done = PrepareAt(size, text, budget); done != Prepared::All) return done;
    }
    return Prepared::All;
}

UiOverlay::Prepared UiOverlay::PrepareShape(const std::string& sprite, int& budget) {
    // Plain and panel quads draw from the white block (AppendImage).
    if (sprite == "white" || sprite == "panel" || !SpriteShapes::Has(sprite) ||
        shapes_.contains(sprite))
        return Prepared::All;
    // This test follows the ones for shapes that need no work, so those report All even on a spent
    // budget.
    if (budget <= 0) return Prepared::OutOfBudget;
    budget = 0;
    return ShapeRegion(sprite) ? Prepared::All : Prepared::AtlasFull;
}

UiOverlay::Prepared UiOverlay::PrepareAt(int pixelSize, std::string_view text, int& budget) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t codePoint = NextCodePoint(text, at);
        // Glyphs already held cost nothing. With a budget of 2, "abca" makes a and b and stops at
        // c; the next call with 2 makes c, finds the last a, and returns All with 1 left.
        if (glyphs_.contains(GlyphKey(pixelSize, codePoint))) continue;
        if (budget <= 0) return Prepared::OutOfBudget;
        --budget;
        if (!MakeGlyph(pixelSize, codePoint)) return Prepared::AtlasFull;
    }
    return Prepared::All;
}

void UiOverlay::Append(const UiDrawList& list, std::vector<OverlayQuad>& overlay) {
    const std::size_t start = overlay.size();
    // A full atlas starts over once; what still does not fit is left out this frame.
    if (!AppendAll(list, overlay)) {
        // Only this list's quads are dropped. They point at places in the atlas that StartOver is
        // about to empty, so they can't be kept alongside the second pass.
        overlay.resize(start);
        StartOver();
        AppendAll(list, overlay);
    }
    atlas_.PublishUsed();
}

bool UiOverlay::AppendAll(const UiDrawList& list, std::vector<OverlayQuad>& overlay) {
    bool fitted = true;
    // The call stands left of && so that one item without room does not stop the rest from being
    // appended.
    for (const UiDrawItem& item : list.items)
        fitted = AppendItem(item, overlay) && fitted;
    return fitted;
}

bool UiOverlay::AppendItem(const UiDrawItem& item, std::vector<OverlayQuad>& overlay) {
    // A skipped item counts as fitted, otherwise a leftover world item would make Append start the
    // atlas over.
    if (item.space != UiSpace::Screen) return true;
    return item.kind == UiDrawKind::Text ? AppendText(item, overlay) : AppendImage(item, overlay);
}

void UiOverlay::Append(const std::vector<const UiCanvasDraw*>& canvases, const Mat4& viewProjection,
                       Vec2 viewport, std::vector<OverlayQuad>& overlay) {
    // Counts over both passes: a canvas laid out before and after a restart adds 2.
    laidOut_ = 0;
    for (auto& [id, laid] : laid_)
        laid.seen = false;
    // A full atlas starts over once (every canvas is laid out again); what still does not fit
    // is left out this frame.
    if (!LayOutAll(canvases, viewProjection, viewport)) {
        StartOver();
        LayOutAll(canvases, viewProjection, viewport);
    }
    worldOrder_.clear();
    for (const UiCanvasDraw* draw : canvases) {
        // LayOutAll has made an entry for each of these ids, so the lookup adds none. Pointers to
        // entries of an unordered_map hold until the entry itself is erased.
        const Laid& laid = laid_[draw->id];
        if (laid.world) worldOrder_.push_back(&laid);
    }
    // Farther canvases go in first so that nearer ones cover them: depth 9 before depth 4. The
    // stable sort leaves equal depths in the callers' order, so they don't swap from frame to
    // frame.
    std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                     [](const Laid* a, const Laid* b) { return a->depth > b->depth; });
    for (const Laid* laid : worldOrder_)
        overlay.insert(overlay.end(), laid->quads.begin(), laid->quads.end());
    for (const UiCanvasDraw* draw : canvases) {
        const Laid& laid = laid_[draw->id];
        if (!laid.world) overlay.insert(overlay.end(), laid.quads.begin(), laid.quads.end());
    }
    // Canvases not passed in this frame lose their quads here; if one returns, it is laid out
    // anew.
    std::erase_if(laid_, [](const auto& entry) { return !entry.second.seen; });
    atlas_.PublishUsed();
}

bool UiOverlay::LayOutAll(const std::vector<const UiCanvasDraw*>& canvases,
                          const Mat4& viewProjection, Vec2 viewport) {
    bool fitted = true;
    for (const UiCanvasDraw* draw : canvases) {
        Laid& laid = laid_[draw->id];
        laid.seen = true;
        // A new entry has generation -1 while generation_ starts at 0 and only counts up, so it is
        // stale whatever its version. The camera matters only to world canvases. One that is not
        // stale needs no atlas_.Use, as its images were sent in the frame that laid it out.
        const bool stale =
            laid.version != draw->version || laid.generation != generation_ ||
            (laid.world && (laid.viewProjection != viewProjection || laid.viewport != viewport));
        if (stale) fitted = LayOut(*draw, viewProjection, viewport, laid) && fitted;
    }
    return fitted;
}

bool UiOverlay::LayOut(const UiCanvasDraw& draw, const Mat4& viewProjection, Vec2 viewport,
                       Laid& laid) {
    ++laidOut_;
    laid.version = draw.version;
    laid.generation = generation_;
    laid.viewProjection = viewProjection;
    laid.viewport = viewport;
    // The first item decides for the whole canvas, and an empty canvas counts as a screen one.
    laid.world = !draw.items.empty() && draw.items.front().space == UiSpace::World;
    laid.quads.clear();
    bool fitted = true;
    if (!laid.world) {
        for (const UiDrawItem& item : draw.items)
            fitted = AppendItem(item, laid.quads) && fitted;
        return fitted;
    }
    // Projection rewrites the items, so it works on a copy and the canvas keeps its world items
    // for the next camera. The member vector keeps its storage between canvases.
    projected_.assign(draw.items.begin(), draw.items.end());
    for (UiDrawItem& item : projected_) {
        float depth = 0.0f;
        if (!ProjectWorldItem(item, viewProjection, viewport, depth)) continue;
        // The last item that projects sets the canvas's depth. If none does, the old depth stays,
        // which is harmless as there are no quads to order.
        laid.depth = depth;
        fitted = AppendItem(item, laid.quads) && fitted;
    }
    return fitted;
}

// Atlas and caches must empty together, as a cached region would otherwise point at whatever is
// painted there next; the new generation makes the kept canvas quads stale for the same reason.
// Not to be called while a text is being laid out: AppendText holds pointers into glyphs_. Fonts
// and named textures are unaffected.
void UiOverlay::StartOver() {
    atlas_.Clear();
    shapes_.clear();
    glyphs_.clear();
    ++generation_;
}

bool UiOverlay::AppendImage(const UiDrawItem& item, std::vector<OverlayQuad>& overlay) {
    const UiRect box = UprightBox(item.quad);
    const UiRect& window = item.unitWindow;
    OverlayQuad q;
    q.right = item.upright ? Vec2(1.0f, 0.0f) : RightOf(item.quad);
    q.size = window.size * box.size;
    // A cropped window sits off the box's centre along the box's own, possibly turned, axes.
    const Vec2 offset = (window.center() - Vec2(0.5f)) * box.size;
    const Vec2 up(-q.right.y, q.right.x);
    q.position = box.center() + offset.x * q.right + offset.y * up - q.size * 0.5f;
    q.color = item.color;
    q.texture = atlas_.texture();
    // Both corners on one white texel leave just the item's colour. Plain and panel quads keep
    // this, as does a texture key that was never set, which no restart of the atlas could cure.
    q.uvMin = q.uvMax = atlas_.white();
    if (item.radial) q.radialFill = item.radial->amount;
    bool fitted = true;
    if (!item.texture.empty()) {
        const auto named = named_.find(item.texture);
        if (named != named_.end()) {
            q.texture = named->second;
            // Overlay texture rows run from the top; the unit window's y runs up.
            q.uvMin = {window.min.x, 1.0f - window.max().y};
            q.uvMax = {window.max().x, 1.0f - window.min.y};
        }
    } else if (item.sprite == "panel") {
        // The radius is worked out at the unscaled size and scaled back up: a 200x100 box at scale
        // 2 gets twice the radius of a 100x50 one. A scale of zero or less counts as 1, which
        // avoids dividing by it.
        const float scale = item.unitScale > 0.0f ? item.unitScale : 1.0f;
        q.cornerRadius = SpriteShapes::PanelCornerRadius(box.size / scale) * scale;
    } else if (item.sprite != "white") {
        if (const UiAtlas::Region* region = ShapeRegion(item.sprite)) {
            atlas_.Use(*region);
            q.uvMin = region->At({window.min.x, 1.0f - window.max().y});
            q.uvMax = region->At({window.max().x, 1.0f - window.min.y});
        } else {
            fitted = false;
        }
    }
    overlay.push_back(q);
    return fitted;
}

bool UiOverlay::AppendText(const UiDrawItem& item, std::vector<OverlayQuad>& overlay) {
    const int wanted = static_cast<int>(std::lround(item.fontSize));
    if (wanted < 1) return true;
    // A world text changes size as the camera moves: it takes the fixed sizes, and with the
    // first glyph it lacks those next to its size too (the camera moves it across the view,
    // nearer and farther). A screen text scaled by its element (popping in, a held button) is
    // drawn from its glyphs at rest, scaled: a pop-in rasterises nothing but the text at rest.
    int pixelSize = RasterSize(wanted, item.projected);
    if (item.scaled && !item.projected)
        pixelSize = std::clamp(static_cast<int>(std::lround(item.restFontSize)), 1, kMaxTextPixels);
    const bool exact = !item.projected && !item.scaled && wanted <= pixelSize;
    // A text drawn at its own size keeps whole pixels; any other takes the size asked for.
    const float scale = exact ? 1.0f : item.fontSize / static_cast<float>(pixelSize);
    Prefetch also;
    if (item.projected) {
        // For 28 the range is 18 to 42, which takes in 20, 24, 32 and 40. Left at 0 to 0, as for
        // screen texts, it matches no fixed size.
        also.from = pixelSize * 2 / 3;
        also.to = std::min(pixelSize * 3 / 2, kLargestPrefetch);
    }
    struct Placed {
        // Stays valid while later characters add glyphs, since an unordered_map does not move its
        // elements when it grows.
        const Glyph* glyph;
        int x;
    };
    std::vector<Placed> placed;
    bool fitted = true;
    int pen = 0;
    int left = 0;
    int right = 0;
    char32_t previous = 0;
    const std::string_view text = item.text;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t cp = NextCodePoint(text, at);
        const Glyph* glyph = GlyphOf(pixelSize, cp, also);
        if (!glyph) {
            fitted = false;
            continue;
        }
        // A character the font lacks takes no width and leaves `previous` alone, so kerning
        // applies between the neighbours that are drawn.
        if (!glyph->provided) continue;
        if (previous) pen += FontOfSize(pixelSize).kerning(previous, cp);
        const int x = pen + glyph->left;
        // Ink may reach outside the pen's path. A first glyph with left -1, width 10 and advance 8
        // spans -1 to 9, so the line is 10 wide, and subtracting `left` below puts its edge on the
        // box's.
        left = std::min(left, x);
        right = std::max(right, x + static_cast<int>(glyph->size.x));
        placed.push_back({glyph, x});
        pen += glyph->advance;
        previous = cp;
    }
    // Counts the advance of trailing spaces, which have no ink to widen the line.
    right = std::max(right, pen);
    const float lineHeight = static_cast<float>(FontOfSize(pixelSize).lineHeight());
    const Vec2 size(static_cast<float>(right - left), lineHeight);
    const UiRect box = AlignText(UprightBox(item.quad), size * scale, item.alignment);
    for (const Placed& p : placed) {
        if (!p.glyph->ink) continue;
        OverlayQuad q;
        q.size = p.glyph->size * scale;
        // Glyph images hang from the top of the line.
        q.position = {box.min.x + static_cast<float>(p.x - left) * scale, box.max().y - q.size.y};
        q.color = item.color;
        q.texture = atlas_.texture();
        q.uvMin = p.glyph->region.min;
        q.uvMax = p.glyph->region.max;
        atlas_.Use(p.glyph->region);
        overlay.push_back(q);
    }
    return fitted;
}

const UiAtlas::Region* UiOverlay::ShapeRegion(const std::string& sprite) {
    const auto found = shapes_.find(sprite);
    if (found != shapes_.end()) return &found->second;
    const auto region =
        atlas_.Add(RasterizeSprite(SpriteShapes::Build(sprite), kSpriteTextureSize));
    // Nothing is cached on failure, so the shape is tried again once the atlas has started over. A
    // pointer returned from here lasts until StartOver.
    if (!region) return nullptr;
    return &shapes_.emplace(sprite, *region).first->second;
}

const UiOverlay::Glyph* UiOverlay::GlyphOf(int pixelSize, char32_t codePoint,
                                           const Prefetch& also) {
    const auto key = [codePoint](int size) { return GlyphKey(size, codePoint); };
    const auto found = glyphs_.find(key(pixelSize));
    if (found != glyphs_.end()) return &found->second;
    const Glyph* glyph = MakeGlyph(pixelSize, codePoint);
    if (!glyph) return nullptr;
    // They go with the glyph wanted now, so that moving the camera on later sends nothing.
    auto prefetch = [&](int size) {
        if (size < 1 || glyphs_.contains(key(size))) return;
        if (const Glyph* near = MakeGlyph(size, codePoint); near && near->ink)
            atlas_.Use(near->region);
    };
    // Runs only when the wanted glyph was missing. A neighbour size that finds no room is ignored:
    // the text itself can be drawn, so it is no reason to start over.
    for (const int size : kWorldTextSizes)
        if (size >= also.from && size <= also.to) prefetch(size);
    return glyph;
}

// Callers look in glyphs_ first; making a glyph twice would take atlas room for a second copy that
// emplace then ignores. Null means the atlas is full, and nothing is recorded.
const UiOverlay::Glyph* UiOverlay::MakeGlyph(int pixelSize, char32_t codePoint) {
    const std::uint64_t key = GlyphKey(pixelSize, codePoint);
    const Font& font = FontOfSize(pixelSize);
    Glyph glyph;
    if (const auto placement = font.placement(codePoint)) {
        glyph.provided = true;
        glyph.left = placement->left;
        glyph.advance = placement->advance;
        const Image image = font.render(EncodeUtf8(codePoint));
        glyph.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
        // Looks at the alpha byte of each RGBA pixel and stops at the first that is not zero. A
        // glyph without ink, such as a space, takes no atlas room.
        for (std::size_t i = 3; i < image.rgba.size() && !glyph.ink; i += 4)
            glyph.ink = image.rgba[i] != 0;
        if (glyph.ink) {
            const auto region = atlas_.Add(image);
            if (!region) return nullptr;
            glyph.region = *region;
        }
    }
    // Characters that the font lacks or that have no ink are recorded too, so they are not looked
    // up in the font again.
    return &glyphs_.emplace(key, glyph).first->second;
}

const Font& UiOverlay::FontOfSize(int pixelSize) {
    // Creates an empty slot for a new size. If opening the font throws, the slot stays empty; the
    // test below and the search for an open font both pass over it, so a later call tries again.
    auto& font = fonts_[pixelSize];
    if (font) return *font;
    // The first one reads the file; the others share its bytes.
    const Font* opened = nullptr;
    for (const auto& [size, other] : fonts_)
        if (other) opened = other.get();
    font = opened ? std::make_unique<Font>(pixelSize, *opened)
                  : std::make_unique<Font>(pixelSize, fontPath_);
    return *font;
}

}  // namespace engine
