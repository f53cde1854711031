#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/ImagePadding.h"
#include "engine/render/LightCircles.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderBatches.h"
#include "engine/render/RenderError.h"
#include "engine/render/RendererShaders.h"

namespace engine {

namespace {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    struct Copy {
        GLuint id = 0;
        std::uint32_t version = 0;
        // The image's share of its texture, which is padded to powers of two.
        glm::vec2 used{1.0f, 1.0f};
        glm::ivec2 size{0};  // of the image last sent whole, when it needed no padding
    };
    // An image that changes is kept three times and written in turns: the two frames before
    // read the others, so a write never waits for them. With two, a change in the frame after
    // a change waited for the frame before to be drawn (Mesa's software rasteriser counts a
    // texture as in use until the scene that drew it is taken again).
    std::array<Copy, 3> copies;
    std::size_t front = 0;  // the copy frames draw from
    const Copy& shown() const { return copies[front]; }
};

struct WorldUniforms {
    explicit WorldUniforms(const GlProgram& p)
        : viewProjection(p.uniform("uViewProjection")),
          color(p.uniform("uColor")),
          emissive(p.uniform("uEmissive")),
          lit(p.uniform("uLit")),
          lightDirection(p.uniform("uLightDirection")),
          lightColor(p.uniform("uLightColor")),
          ambient(p.uniform("uAmbient")),
          circles(p.uniform("uCircles")),
          nightTint(p.uniform("uNightTint")),
          edgeScale(p.uniform("uEdgeScale")),
          count(p.uniform("uCount")) {}
    GLint viewProjection, color, emissive, lit, lightDirection, lightColor, ambient, circles,
        nightTint, edgeScale, count;
};

// Looked up once: a location query per frame would stall a threaded GL driver.
struct OverlayUniforms {
    explicit OverlayUniforms(const GlProgram& p)
        : viewport(p.uniform("uViewport")),
          texture(p.uniform("uTexture")),
          count(p.uniform("uCount")) {}
    GLint viewport, texture, count;
};

struct DiscUniforms {
    explicit DiscUniforms(const GlProgram& p)
        : viewProjection(p.uniform("uViewProjection")),
          axisX(p.uniform("uAxisX")),
          axisY(p.uniform("uAxisY")),
          lift(p.uniform("uLift")),
          softFrom(p.uniform("uSoftFrom")),
          count(p.uniform("uCount")) {}
    GLint viewProjection, axisX, axisY, lift, softFrom, count;
};

// The world program for one number of lit circles.
struct WorldProgram {
    WorldProgram(bool counting, int circles)
        : circles(circles),
          program("world", shaders::kWorldVertex,
                  shaders::worldFragment(counting, circles).c_str()),
          uniforms(program) {}
    int circles;
    GlProgram program;
    WorldUniforms uniforms;
};

constexpr std::size_t kWorldVariants = std::size(shaders::kWorldVariantCircles);
static_assert(shaders::kWorldVariantCircles[kWorldVariants - 1] == kLightCircleCount);

// The programs, drawing or counting fragments; the uniforms of each are its own.
struct Programs {
    explicit Programs(bool counting)
        : world(makeWorld(counting, std::make_index_sequence<kWorldVariants>())),
          disc("disc", shaders::kDiscVertex, shaders::discFragment(counting).c_str()),
          overlay("overlay", shaders::kOverlayVertex, shaders::overlayFragment(counting).c_str()),
          discUniforms(disc),
          overlayUniforms(overlay) {}
    // The variant for `circles` lit circles: the one with that many slots, or the next larger.
    const WorldProgram& worldFor(int circles) const {
        for (const WorldProgram& w : world)
            if (w.circles >= circles) return w;
        return world.back();
    }
    std::array<WorldProgram, kWorldVariants> world;
    GlProgram disc;
    GlProgram overlay;
    DiscUniforms discUniforms;
    OverlayUniforms overlayUniforms;

  private:
    template <std::size_t... I>
    static std::array<WorldProgram, kWorldVariants> makeWorld(bool counting,
                                                              std::index_sequence<I...>) {
        return {WorldProgram(counting, shaders::kWorldVariantCircles[I])...};
    }
};

// Where each pass adds its fragments while counting.
constexpr glm::vec4 kCountOpaque{1.0f / 255.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kCountBlended{0.0f, 1.0f / 255.0f, 0.0f, 0.0f};
constexpr glm::vec4 kCountOverlay{0.0f, 0.0f, 1.0f / 255.0f, 0.0f};

// How one kind of disc lies and fades.
struct DiscPass {
    glm::vec3 axisX, axisY;
    glm::vec3 lift;
    float softFrom;
};

struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
    glm::vec4 shape;
};

constexpr std::size_t kOverlayQuadsAtStart = 2048;

// Per-instance data of the camera-facing and ground quads.
struct QuadInstance {
    glm::vec4 centre;  // xyz, w half the width
    glm::vec4 color;
};

const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLuint makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}

GLuint makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
}

void floatAttribute(GLuint slot, int size, GLsizei stride, std::size_t at, GLuint divisor = 0) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, offset(at));
    glVertexAttribDivisor(slot, divisor);
}

void pointWorldColumns(std::size_t firstInstance) {
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(shaders::kWorld + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              offset(firstInstance * sizeof(glm::mat4) + c * sizeof(glm::vec4)));
    }
}

template <class T>
GLuint upload(GlStreamBuffer& stream, const std::vector<T>& data) {
    return stream.upload(data.data(), data.size() * sizeof(T));
}

// The quad arrays' per-instance attributes, pointed at this frame's buffer (bound).
void pointQuadInstances() {
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance),
                          offset(offsetof(QuadInstance, centre)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance),
                          offset(offsetof(QuadInstance, color)));
}

void pointOverlayVertices() {
    const GLsizei stride = sizeof(OverlayVertex);
    floatAttribute(0, 2, stride, offsetof(OverlayVertex, position));
    floatAttribute(1, 2, stride, offsetof(OverlayVertex, uv));
    floatAttribute(2, 4, stride, offsetof(OverlayVertex, color));
    floatAttribute(3, 2, stride, offsetof(OverlayVertex, local));
    floatAttribute(4, 4, stride, offsetof(OverlayVertex, shape));
}

}  // namespace

struct Renderer::Impl {
    Programs drawing{false};
    std::unique_ptr<Programs> counting;  // made the first time fragments are counted
    Programs* active = &drawing;
    const WorldProgram* world = &drawing.world[0];  // this frame's variant of the active set
    bool depthTested = true;  // off only while counting every covered fragment

    GlStreamBuffer instanceStream;
    GLuint instanceBuffer = 0;  // this frame's turn of instanceStream
    GLuint cornerBuffer = makeBuffer();
    GLuint shadowVao = makeVertexArray();
    GlStreamBuffer shadowStream;
    GLuint shadowBuffer = 0;  // this frame's turn of shadowStream
    GLuint particleVao = makeVertexArray();
    GlStreamBuffer particleStream;
    GLuint particleBuffer = 0;  // this frame's turn of particleStream
    GLuint overlayVao = makeVertexArray();
    GlStreamBuffer overlayStream;
    GLuint overlayIndices = makeBuffer();
    GLuint overlayBuffer = 0;  // this frame's turn of overlayStream
    std::size_t overlayQuadCapacity = 0;
    GLuint white = 0;

    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    BatchBuilder batcher;
    BatchPlan plan;
    LightCircleReader circleReader;
    std::vector<QuadInstance> quadScratch;
    std::vector<OverlayVertex> overlayScratch;
    RenderStats stats;

    Impl();
    ~Impl();
    void setUpQuadArray(GLuint vao);
    const GpuMesh& gpuMesh(MeshHandle handle, const RenderAssets& assets);
    GLuint gpuTexture(TextureHandle handle, const RenderAssets& assets);
    // Into `copy`: `stored`, which is `image` or it padded to powers of two.
    void sendWhole(GpuTexture::Copy& copy, const Image& image, const Image& stored,
                   std::uint32_t version);

    bool isCounting() const { return active != &drawing; }
    // Counting adds every fragment up, so it always blends.
    void blend(bool on) const;
    void render(const RenderFrame& frame, const RenderAssets& assets, const ShaderGlobals& globals);
    void uploadFirst(const RenderFrame& frame, const RenderAssets& assets);
    void drawWorld(const RenderFrame& frame, const RenderAssets& assets,
                   const ShaderGlobals& globals);
    void drawBatches(const std::vector<DrawBatch>& batches, const RenderAssets& assets,
                     glm::vec4 count);
    void drawShadows(const RenderFrame& frame);
    void drawParticles(const RenderFrame& frame);
    void uploadDiscs(const RenderFrame& frame);
    void drawDiscs(const RenderFrame& frame, const DiscPass& pass, GLuint vao, GLuint buffer,
                   std::size_t count);
    void uploadOverlay(const RenderFrame& frame, const RenderAssets& assets);
    void drawOverlay(const RenderFrame& frame, const RenderAssets& assets);
    void growOverlayIndices(std::size_t quads);
    void dropAssetCopies();
};

Renderer::Impl::Impl() {
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    setUpQuadArray(shadowVao);
    setUpQuadArray(particleVao);

    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
    glBindVertexArray(0);
    // Enough for a busy screen from the start: growing mid-game sends them all again.
    growOverlayIndices(kOverlayQuadsAtStart);
    glVertexAttrib3f(shaders::kColor, 1.0f, 1.0f, 1.0f);

    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Sampled like every other texture, so that it needs no shader variant of its own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw RenderError("renderer set-up failed with GL error " + std::to_string(error));
    }
}

Renderer::Impl::~Impl() {
    dropAssetCopies();
    glDeleteTextures(1, &white);
    const GLuint arrays[] = {shadowVao, particleVao, overlayVao};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {cornerBuffer, overlayIndices};
    glDeleteBuffers(2, buffers);
}

void Renderer::Impl::dropAssetCopies() {
    for (const GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (const GpuTexture& t : textures)
        for (const GpuTexture::Copy& copy : t.copies)
            glDeleteTextures(1, &copy.id);
    meshes.clear();
    textures.clear();
}

void Renderer::Impl::setUpQuadArray(GLuint vao) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    floatAttribute(0, 2, 0, 0);
    floatAttribute(1, 4, sizeof(QuadInstance), offsetof(QuadInstance, centre), 1);
    floatAttribute(2, 4, sizeof(QuadInstance), offsetof(QuadInstance, color), 1);
    glBindVertexArray(0);
}

const GpuMesh& Renderer::Impl::gpuMesh(MeshHandle handle, const RenderAssets& assets) {
    const MeshData& mesh = assets.mesh(handle);  // throws for a handle it never gave out
    if (meshes.size() < handle.id) meshes.resize(handle.id);
    GpuMesh& gpu = meshes[handle.id - 1];
    if (gpu.vao != 0) return gpu;
    const bool colored = !mesh.colors.empty();
    const int floats = colored ? 9 : 6;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * floats);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = mesh.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        if (colored) {
            const glm::vec3 c = mesh.colors[i];
            interleaved.insert(interleaved.end(), {c.r, c.g, c.b});
        }
    }
    ++stats.meshUploads;
    gpu.vao = makeVertexArray();
    gpu.vertices = makeBuffer();
    gpu.indices = makeBuffer();
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    floatAttribute(shaders::kPosition, 3, stride, 0);
    floatAttribute(shaders::kNormal, 3, stride, 3 * sizeof(float));
    // Without an array the shader reads the constant white set at start.
    if (colored) floatAttribute(shaders::kColor, 3, stride, 6 * sizeof(float));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Instance columns are pointed at the frame's buffer per draw; any buffer will do here.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    for (GLuint c = 0; c < 4; ++c) {
        floatAttribute(shaders::kWorld + c, 4, sizeof(glm::mat4), c * sizeof(glm::vec4), 1);
    }
    glBindVertexArray(0);
    return gpu;
}

GLuint Renderer::Impl::gpuTexture(TextureHandle handle, const RenderAssets& assets) {
    if (!handle) return white;
    if (textures.size() < handle.id) textures.resize(handle.id);
    GpuTexture& texture = textures[handle.id - 1];
    const std::uint32_t version = assets.textureVersion(handle);
    if (texture.shown().version == version)
        return texture.shown().id != 0 ? texture.shown().id : white;
    // The first image goes into the copy nothing has drawn from yet.
    if (texture.shown().id != 0) texture.front = (texture.front + 1) % texture.copies.size();
    GpuTexture::Copy& gpu = texture.copies[texture.front];
    const Image& image = assets.texture(handle);
    // Only some rows changed (an atlas that was added to): send those.
    if (gpu.id != 0 && gpu.size == glm::ivec2(image.width, image.height)) {
        if (const auto rows = assets.changedRowsSince(handle, gpu.version)) {
            gpu.version = version;
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, image.width, rows->count, GL_RGBA,
                            GL_UNSIGNED_BYTE, image.pixel(0, rows->first));
            ++stats.textureUploads;
            return gpu.id;
        }
    }
    if (image.width <= 0 || image.height <= 0) {
        glDeleteTextures(1, &gpu.id);
        gpu = {.version = version};
        return white;
    }
    // Every texture is stored at power-of-two sizes: sampling then has one form for all of them
    // (a software rasteriser builds a shader variant per form, paid for in the first frame) and
    // older GPUs sample such textures fastest.
    const bool fits = PowerOfTwoAtLeast(image.width) == image.width &&
                      PowerOfTwoAtLeast(image.height) == image.height;
    const Image padded = fits ? Image{} : PadToPowerOfTwo(image);
    const Image& stored = fits ? image : padded;
    const bool first = texture.copies[(texture.front + 1) % texture.copies.size()].id == 0;
    sendWhole(gpu, image, stored, version);
    // The other copies too, the first time: made at a later change instead, each would be sent
    // whole in a frame played.
    if (first)
        for (GpuTexture::Copy& other : texture.copies)
            if (&other != &gpu) sendWhole(other, image, stored, version);
    return gpu.id;
}

void Renderer::Impl::sendWhole(GpuTexture::Copy& copy, const Image& image, const Image& stored,
                               std::uint32_t version) {
    if (copy.id == 0) glGenTextures(1, &copy.id);
    glBindTexture(GL_TEXTURE_2D, copy.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, stored.width, stored.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, stored.rgba.data());
    ++stats.textureUploads;
    copy.version = version;
    copy.used = {static_cast<float>(image.width) / static_cast<float>(stored.width),
                 static_cast<float>(image.height) / static_cast<float>(stored.height)};
    copy.size = &image == &stored ? glm::ivec2(image.width, image.height) : glm::ivec2(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A driver that draws on a thread of its own takes an upload only once every draw queued before
// it is done, and takes much data only as fast as it works through the draws: sent before the
// frame's draws, meshes, textures and the frame's vertex data wait for nothing.
void Renderer::Impl::uploadFirst(const RenderFrame& frame, const RenderAssets& assets) {
    const glm::mat4 viewProjection = frame.projection * frame.view;
    batcher.build(frame.items, assets,
                  {cameraPosition(frame.view), Frustum::FromViewProjection(viewProjection)}, plan);
    for (const auto* batches : {&plan.opaque, &plan.transparent})
        for (const DrawBatch& batch : *batches)
            gpuMesh(batch.mesh, assets);
    if (!plan.instances.empty()) instanceBuffer = upload(instanceStream, plan.instances);
    uploadDiscs(frame);
    uploadOverlay(frame, assets);
}

void Renderer::Impl::drawWorld(const RenderFrame& frame, const RenderAssets& assets,
                               const ShaderGlobals& globals) {
    const glm::mat4 viewProjection = frame.projection * frame.view;
    if (plan.instances.empty()) return;

    const LightCircleUniforms circles = circleReader.read(globals);
    world = &active->worldFor(circles.count);
    const WorldUniforms& u = world->uniforms;
    glUseProgram(world->program.id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const float length = glm::length(frame.light.direction);
    const glm::vec3 direction =
        length > 0.0f ? frame.light.direction / length : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(direction));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(frame.light.color));
    glUniform3fv(u.ambient, 1, glm::value_ptr(frame.ambient));
    // The shader's form: where each edge starts to fade, and one over the fade's width; the
    // variant's slots past the lit circles lie far off, where they light nothing.
    const float edge = std::max(circles.edgeSoftness, 1e-3f);
    std::array<glm::vec4, kLightCircleCount> packed;
    packed.fill({1e18f, 1e18f, 0.0f, 0.0f});
    for (int i = 0; i < circles.count; ++i) {
        const glm::vec4 c = circles.circles[i];
        packed[i] = {c.x, c.z, c.w - edge * 0.5f, 0.0f};
    }
    if (world->circles > 0) glUniform4fv(u.circles, world->circles, glm::value_ptr(packed[0]));
    glUniform3fv(u.nightTint, 1, glm::value_ptr(glm::vec3(circles.nightTint)));
    glUniform1f(u.edgeScale, 1.0f / edge);

    glEnable(GL_CULL_FACE);
    blend(false);
    glDepthMask(GL_TRUE);
    drawBatches(plan.opaque, assets, kCountOpaque);
}

void Renderer::Impl::drawBatches(const std::vector<DrawBatch>& batches, const RenderAssets& assets,
                                 glm::vec4 count) {
    const WorldUniforms& u = world->uniforms;
    glUniform4fv(u.count, 1, glm::value_ptr(count));
    MaterialHandle bound;
    for (const DrawBatch& batch : batches) {
        const GpuMesh& mesh = gpuMesh(batch.mesh, assets);
        if (mesh.indexCount == 0) continue;
        if (batch.material != bound) {
            const Material& m = assets.material(batch.material);
            glUniform4fv(u.color, 1, glm::value_ptr(m.color));
            glUniform3fv(u.emissive, 1, glm::value_ptr(m.emissive));
            glUniform1i(u.lit, m.lit ? 1 : 0);
            bound = batch.material;
        }
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        pointWorldColumns(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(batch.count);
        stats.triangles += mesh.indexCount / 3 * static_cast<int>(batch.count);
    }
    glBindVertexArray(0);
}

// The shadows' and particles' quads, each in this frame's turn of its stream.
void Renderer::Impl::uploadDiscs(const RenderFrame& frame) {
    quadScratch.clear();
    for (const BlobShadow& s : frame.shadows)
        quadScratch.push_back({glm::vec4(s.position, s.radius), glm::vec4(0, 0, 0, s.opacity)});
    if (!quadScratch.empty()) shadowBuffer = upload(shadowStream, quadScratch);
    quadScratch.clear();
    for (const Particle& p : frame.particles)
        quadScratch.push_back({glm::vec4(p.position, 0.5f * p.size), p.color});
    if (!quadScratch.empty()) particleBuffer = upload(particleStream, quadScratch);
}

void Renderer::Impl::drawShadows(const RenderFrame& frame) {
    if (frame.shadows.empty()) return;
    // Flat on the ground, a little above it against z-fighting.
    drawDiscs(frame, {{1, 0, 0}, {0, 0, 1}, {0, 0.02f, 0}, 0.45f}, shadowVao, shadowBuffer,
              frame.shadows.size());
    stats.shadows = static_cast<int>(frame.shadows.size());
}

void Renderer::Impl::drawParticles(const RenderFrame& frame) {
    if (frame.particles.empty()) return;
    // Facing the camera: the view matrix's rows are the camera's axes in world space.
    const glm::vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    const glm::vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
    drawDiscs(frame, {right, up, {0, 0, 0}, 0.6f}, particleVao, particleBuffer,
              frame.particles.size());
    stats.particles = static_cast<int>(frame.particles.size());
}

// `count` discs from `buffer` (see uploadDiscs).
void Renderer::Impl::drawDiscs(const RenderFrame& frame, const DiscPass& pass, GLuint vao,
                               GLuint buffer, std::size_t count) {
    const DiscUniforms& u = active->discUniforms;
    glUseProgram(active->disc.id());
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.axisX, 1, glm::value_ptr(pass.axisX));
    glUniform3fv(u.axisY, 1, glm::value_ptr(pass.axisY));
    glUniform3fv(u.lift, 1, glm::value_ptr(pass.lift));
    glUniform1f(u.softFrom, pass.softFrom);
    glUniform4fv(u.count, 1, glm::value_ptr(kCountBlended));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    pointQuadInstances();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<int>(count);
}

void Renderer::Impl::growOverlayIndices(std::size_t quads) {
    if (quads <= overlayQuadCapacity) return;
    overlayQuadCapacity = std::max(quads, overlayQuadCapacity * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(overlayQuadCapacity * 6);
    for (std::uint32_t q = 0; q < overlayQuadCapacity; ++q) {
        const std::uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// The overlay's vertices, in this frame's turn of the overlay stream; its textures first, since
// their padding scales each quad's window into them.
void Renderer::Impl::uploadOverlay(const RenderFrame& frame, const RenderAssets& assets) {
    if (frame.overlay.empty()) return;
    overlayScratch.clear();
    for (const OverlayQuad& q : frame.overlay) {
        gpuTexture(q.texture, assets);  // uploaded first: its padding scales the quad's window
        const glm::vec2 used =
            q.texture ? textures[q.texture.id - 1].shown().used : glm::vec2(1.0f);
        const glm::vec2 half = q.size * 0.5f;
        const glm::vec4 shape(half, std::min(q.cornerRadius, std::min(half.x, half.y)),
                              q.radialFill);
        // Bottom left, bottom right, top left, top right; image rows run from the top.
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const glm::vec2 centre = q.position + half;
        const glm::vec2 up(-q.right.y, q.right.x);
        for (glm::vec2 c : corners) {
            const glm::vec2 uv(glm::mix(q.uvMin.x, q.uvMax.x, c.x),
                               glm::mix(q.uvMax.y, q.uvMin.y, c.y));
            const glm::vec2 local = (c - 0.5f) * q.size;
            overlayScratch.push_back(
                {centre + local.x * q.right + local.y * up, uv * used, q.color, local, shape});
        }
    }
    growOverlayIndices(frame.overlay.size());
    overlayBuffer = upload(overlayStream, overlayScratch);
}

void Renderer::Impl::drawOverlay(const RenderFrame& frame, const RenderAssets& assets) {
    if (frame.overlay.empty()) return;
    const OverlayUniforms& u = active->overlayUniforms;
    glUseProgram(active->overlay.id());
    glUniform2f(u.viewport, static_cast<float>(frame.viewport.x),
                static_cast<float>(frame.viewport.y));
    glUniform1i(u.texture, 0);
    glUniform4fv(u.count, 1, glm::value_ptr(kCountOverlay));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    pointOverlayVertices();
    std::size_t start = 0;
    while (start < frame.overlay.size()) {
        std::size_t end = start + 1;
        while (end < frame.overlay.size() &&
               frame.overlay[end].texture == frame.overlay[start].texture) {
            ++end;
        }
        glBindTexture(GL_TEXTURE_2D, gpuTexture(frame.overlay[start].texture, assets));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       offset(start * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
        start = end;
    }
    glBindVertexArray(0);
    stats.overlayQuads = static_cast<int>(frame.overlay.size());
    stats.triangles += 2 * stats.overlayQuads;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::render(const RenderFrame& frame, const RenderAssets& assets,
                      const ShaderGlobals& globals) {
    impl_->render(frame, assets, globals);
}

void Renderer::flush() {
    glFlush();
}

void Renderer::Impl::blend(bool on) const {
    if (on || isCounting()) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void Renderer::Impl::render(const RenderFrame& frame, const RenderAssets& assets,
                            const ShaderGlobals& globals) {
    stats = {};
    uploadFirst(frame, assets);
    glViewport(0, 0, frame.viewport.x, frame.viewport.y);
    const glm::vec4 clear = isCounting() ? glm::vec4(0.0f) : frame.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (depthTested) glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see MeshData: outward faces wind clockwise in our left-handed world
    if (isCounting()) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    drawWorld(frame, assets, globals);
    glDisable(GL_CULL_FACE);
    blend(true);
    glDepthMask(GL_FALSE);
    drawShadows(frame);
    if (!plan.transparent.empty()) {
        glUseProgram(world->program.id());
        glEnable(GL_CULL_FACE);
        drawBatches(plan.transparent, assets, kCountBlended);
        glDisable(GL_CULL_FACE);
    }
    drawParticles(frame);
    glDisable(GL_DEPTH_TEST);
    drawOverlay(frame, assets);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

FragmentCounts Renderer::countFragments(const RenderFrame& frame, const RenderAssets& assets,
                                        const ShaderGlobals& globals, bool depthTested) {
    Impl& r = *impl_;
    if (!r.counting) r.counting = std::make_unique<Programs>(true);
    r.active = r.counting.get();
    r.depthTested = depthTested;
    const RenderStats kept = r.stats;
    r.render(frame, assets, globals);
    r.active = &r.drawing;
    r.depthTested = true;
    r.stats = kept;
    const Image image = readPixels();
    std::array<double, 3> sums{};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            sums[c] += image.rgba[i + c];
    const double pixels = std::max(1.0, static_cast<double>(image.width) * image.height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return {sums[0] / pixels, sums[1] / pixels, sums[2] / pixels};
}

void Renderer::warmUp() {
    RenderAssets assets;
    const MeshHandle box = assets.addMesh("box", makeBox());
    Material solid{.name = "solid"};
    Material glass{.name = "glass", .color = {1.0f, 1.0f, 1.0f, 0.5f}, .transparent = true};
    Material flat{.name = "flat", .lit = false};
    RenderFrame frame;
    frame.viewport = {8, 8};
    frame.view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -3.0f));
    frame.projection = glm::perspective(1.0f, 1.0f, 0.1f, 10.0f);
    for (const Material& m : {solid, glass, flat})
        frame.items.push_back({.mesh = box, .material = assets.addMaterial(m)});
    frame.shadows.push_back({});
    frame.particles.push_back({});
    const TextureHandle texture =
        assets.addTexture(Image{2, 2, std::vector<std::uint8_t>(16, 255)});
    frame.overlay = {{.size = {4, 4}}, {.size = {4, 4}, .texture = texture}};
    // Uploads first: a driver that draws on a thread of its own may wait for that thread to
    // finish every queued draw before it takes an upload, and the draws are the slow part.
    impl_->gpuMesh(box, assets);
    impl_->gpuTexture(texture, assets);
    // Once with each variant of the world program: a circle lit or put out mid-game then finds
    // its variant ready.
    for (const int circles : shaders::kWorldVariantCircles) {
        ShaderGlobals globals;
        for (int i = 1; i <= circles; ++i)
            globals.setFloat("_Radius" + std::to_string(i), 1.0f);
        render(frame, assets, globals);
    }
    impl_->dropAssetCopies();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();  // hands the queued draws over now rather than with the first frame
    impl_->stats = {};
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

Image Renderer::readPixels() const {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Image image{viewport[2], viewport[3], {}};
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.rgba[y * row], &bottomUp[(image.height - 1 - y) * row], row);
    }
    return image;
}

void Renderer::saveScreenshot(const std::string& path) const {
    writePng(path, readPixels());
}

}  // namespace engine
