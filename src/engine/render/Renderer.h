#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // draw items drawn
    int particles = 0;
    int shadows = 0;
    int overlayQuads = 0;
    int overlayDrawCalls = 0;  // of drawCalls
    int textureUploads = 0;
    int meshUploads = 0;  // meshes drawn for the first time
    int triangles = 0;    // sent to the driver, quads of shadows, particles and overlay included
};

// Fragments per pixel of the viewport, by pass: the opaque world, what blends over it (shadows,
// transparent items, particles), and the overlay.
struct FragmentCounts {
    double opaque = 0.0;
    double blended = 0.0;
    double overlay = 0.0;
};

// Draws frames with OpenGL ES 3.0 into the current context's default framebuffer: opaque items
// instanced per mesh + material, blob shadows, transparent items back to front, particles, then
// the overlay. Construct and destroy it while its context is current; it keeps GPU copies of
// the meshes and textures of one RenderAssets, uploaded in the first frame that draws them.
// A frame sends all its data (new meshes and textures, instances, quads) before its first draw,
// so that a driver drawing on a thread of its own never holds the caller back for it.
// Throws RenderError when a shader fails to build.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(const RenderFrame& frame, const RenderAssets& assets, const ShaderGlobals& globals);
    // Hands what was drawn to the driver now rather than at the swap: a driver that draws on
    // threads of its own starts on it while the caller goes on.
    void flush();
    // Draws one of everything it can draw, then clears: a driver that readies its shaders at
    // their first draw does that work now, early in a launch, and not in the first frame.
    // Leaves no GPU copies behind; the framebuffer holds the clear colour afterwards.
    void warmUp();
    // Counts of the last render().
    const RenderStats& stats() const;
    // Draws the frame with every fragment shader writing a count instead of its colour, in the
    // same order, and adds the counts up (at most 255 a pixel and pass). With `depthTested` the
    // depth tests are those of the frame, so a fragment counts when it passes (is shaded);
    // without, every fragment the triangles cover counts (a rasteriser still tests each one).
    // Leaves the framebuffer cleared to the frame's clear colour and stats() as they were.
    // For benchmarks: it reads the framebuffer back, which waits for the driver.
    FragmentCounts countFragments(const RenderFrame& frame, const RenderAssets& assets,
                                  const ShaderGlobals& globals, bool depthTested = true);

    // The framebuffer as drawn so far (call before the window swaps), rows top down.
    Image readPixels() const;
    // readPixels() as a PNG; throws RenderError naming the path when it cannot be written.
    void saveScreenshot(const std::string& path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
