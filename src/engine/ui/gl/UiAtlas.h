#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"

namespace engine {

// One texture that the overlay's sprites, glyphs and plain white all come from, so that a canvas
// draws in one batch. Each image has a one-pixel border copied from its own edge, so linear
// filtering at an edge reads what a texture of its own would. An image goes where it lies lowest
// on the skyline of those before it, leftmost among equals: the glyphs of many sizes, a few of
// each, fill the gaps beside the tall ones rather than leave the rows above them empty. The
// pixels go to the renderer only in frames that draw something added since they last went:
// images added ahead (glyphs made before their text shows) wait, and go with the first frame
// that needs one.
class UiAtlas {
  public:
    static constexpr int kSize = 1024;

    // Where an image landed, in texture units (0..1, rows from the top).
    struct Region {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        std::uint32_t serial = 0;  // counts the images added, from 1
        Vec2 At(Vec2 unit) const { return min + unit * (max - min); }
    };

    explicit UiAtlas(RenderAssets& assets);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    TextureHandle texture() const { return texture_; }
    // The centre of the white block: plain quads sample one white texel.
    Vec2 white() const { return white_; }
    // None when the atlas has no room left; Clear() then starts it over.
    std::optional<Region> Add(const Image& image);
    // Everything but the white block is forgotten.
    void Clear();
    // Hands the pixels to the renderer when they changed since the last time.
    void Publish();
    // The frame draws from the region: PublishUsed then sends it if it has not gone yet.
    void Use(const Region& region) { used_ = used_ || region.serial > publishedSerial_; }
    // Publishes when a region used since the last time was added after it; forgets the uses.
    void PublishUsed();
    // Times the pixels were handed over.
    int publishCount() const { return publishCount_; }
    // Images added so far.
    std::uint32_t added() const { return serial_; }
    // Rows of the kSize that hold images: how full it is.
    int rowsInUse() const { return top_; }

  private:
    // A stretch of the skyline: columns [x, x + width) are taken from row 0 to y.
    struct Span {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct Spot {
        int x = 0;
        int y = 0;
    };
    std::optional<Spot> SpotFor(int width, int height) const;
    void Raise(Spot at, int width, int height);
    void Blit(const Image& image, int x, int y);

    RenderAssets& assets_;
    TextureHandle texture_;
    Image pixels_;
    Vec2 white_{0.0f};
    std::vector<Span> skyline_;  // left to right, covering every column
    int top_ = 0;                // its highest point
    bool whole_ = true;   // the whole image changed (it started over) since it was handed over
    int dirtyFirst_ = 0;  // else the rows [dirtyFirst_, dirtyEnd_) did
    int dirtyEnd_ = 0;
    int publishCount_ = 0;
    std::uint32_t serial_ = 0;           // of the last image added
    std::uint32_t publishedSerial_ = 0;  // of the last image handed over
    bool used_ = false;
};

}  // namespace engine
