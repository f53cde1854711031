/*
 * Gathers the mergeable layers under the object and turns them into one mesh. Refresh compares the
 * layers of the moment with the snapshot in layers_; only on a difference does it release the old
 * ones, take the new snapshot, mark its renderers as drawn elsewhere and merge their world-space
 * outlines. VisitLayers does the walking for both the comparison and the gathering, so the two
 * agree on which layers count and in what order. layers_ is also the record of which renderers to
 * hand back, so Release has to run before it is replaced.
 */
#include "engine/graphics/MergedGround.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/GroundMerge.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

namespace {

// The local plane y = 0 stays level in the world: its up is world up, its axes are flat.
bool LiesFlat(const Mat4& m) {
    // The tolerance grows with the object's horizontal size: at a scale of 10 along x and z,
    // either axis may rise by 1e-4. The floor of 1e-6 keeps it above zero for a matrix shrunk to
    // nothing.
    const float scale =
        std::max({std::abs(m[0].x) + std::abs(m[0].z), std::abs(m[2].x) + std::abs(m[2].z), 1e-6f});
    // A positive m[1].y also rules out objects turned upside down and those with a y scale of 0.
    return m[1].y > 0.0f && std::abs(m[1].x) + std::abs(m[1].z) <= 1e-5f * m[1].y &&
           std::abs(m[0].y) <= 1e-5f * scale && std::abs(m[2].y) <= 1e-5f * scale;
}

// What of a material the mesh shows; the name is left behind, so that looking the layers over
// each frame copies no string.
Material Look(const Material& m) {
    Material look;
    look.color = m.color;
    look.emissive = m.emissive;
    look.lit = m.lit;
    look.transparent = m.transparent;
    return look;
}

// Transparent materials pass as well; LayerOf carries their alpha into the layer's colour.
bool Mergeable(const Material& m) {
    return m.lit && m.emissive == Vec3(0.0f);
}

Vec2 Flat(const Mat4& m, Vec3 local) {
    const Vec4 w = m * Vec4(local, 1.0f);
    return {w.x, w.z};
}

// The outline of a flat, convex mesh seen from above, counter-clockwise (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> points) {
    // Sorting by x, then y, is the order the chain needs, and it puts equal points side by side
    // for std::unique.
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    // Positive for a left turn: o (0,0), a (1,0), b (1,1) gives 1. Zero means the three lie on one
    // line.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The first pass leaves at most n points and the second adds at most n - 1, so 2n entries are
    // enough.
    std::vector<Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With <= rather than <, points in the middle of a straight edge are dropped too.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The way back over the sorted points. `lower` stops it from popping the end of the first
    // chain, which both chains share.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
            --k;
        hull[k++] = points[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry goes: a square leaves k
    // = 5 and a hull of 4.
    hull.resize(k - 1);
    return hull;
}

// Each mesh is built once, and its address then serves as the layer's shape, so a change from
// Plane to Disc shows up in LayersUnchanged. Whatever is not Plane gets the disc, so callers must
// pass one of the two.
const MeshData& FlatPrimitive(PrimitiveMesh mesh) {
    static const MeshData plane = makePlane();
    static const MeshData disc = makeDisc();
    return mesh == PrimitiveMesh::Plane ? plane : disc;
}

// Takes a local outline into world space. One height does for the whole outline because the layer
// lies flat. Thickness follows the y axis: 0.5 under a y scale of 2 becomes 1.
GroundLayer LayerOf(const Mat4& m, const std::vector<Vec2>& outline, float thickness,
                    const Material& material) {
    GroundLayer layer;
    layer.height = (m * Vec4(0.0f, 0.0f, 0.0f, 1.0f)).y;
    layer.thickness = thickness * m[1].y;
    layer.color = material.color;
    if (!material.transparent) layer.color.a = 1.0f;  // only a blended material lets light by
    for (Vec2 p : outline)
        layer.outline.push_back(Flat(m, {p.x, 0.0f, p.y}));
    return layer;
}

}  // namespace

template <class Visit>
void MergedGround::VisitLayers(Visit&& visit) {
    const GraphicsModule* graphics = scene().GetModule<GraphicsModule>();
    if (!graphics) return;
    if (!found_ || foundVersion_ != scene().hierarchyVersion()) {
        grounds_.clear();
        flats_.clear();
        for (GroundRenderer* ground : gameObject().GetComponentsInChildren<GroundRenderer>(true))
            grounds_.emplace_back(ground);
        for (MeshRenderer* flat : gameObject().GetComponentsInChildren<MeshRenderer>(true))
            flats_.emplace_back(flat);
        // The memos go by index, so they have to be reset together with the lists; otherwise one
        // renderer would inherit another's flatness.
        groundsFlat_.assign(grounds_.size(), {});
        flatsFlat_.assign(flats_.size(), {});
        foundVersion_ = scene().hierarchyVersion();
        found_ = true;
    }
    // The world matrix is asked for only when the transform has moved since the last look.
    auto liesFlat = [](const auto& renderer, Flatness& memo) {
        const std::uint32_t now = renderer.transform().worldVersion();
        if (!memo.known || memo.worldVersion != now) {
            memo.flat = LiesFlat(renderer.worldMatrix());
            memo.worldVersion = now;
            memo.known = true;
        }
        return memo.flat;
    };
    const MaterialLibrary& library = graphics->materials();
    // Grounds come before planes and discs, and this is the order in which Refresh passes layers
    // to mergeGroundLayers.
    for (std::size_t i = 0; i < grounds_.size(); ++i) {
        GroundRenderer* ground = grounds_[i].get();
        if (!ground || !ground->isActiveAndEnabled() || !ground->meshData()) continue;
        const Material& material = library.Get(ground->materialId());
        if (!Mergeable(material) || !liesFlat(*ground, groundsFlat_[i])) continue;
        if (!visit(*ground, ground->meshData().get(), ground->materialId(), material)) return;
    }
    for (std::size_t i = 0; i < flats_.size(); ++i) {
        MeshRenderer* flat = flats_[i].get();
        if (!flat || (flat->mesh != PrimitiveMesh::Plane && flat->mesh != PrimitiveMesh::Disc))
            continue;
        if (!flat->isActiveAndEnabled()) continue;
        const Material& material = library.Get(flat->materialId());
        if (!Mergeable(material) || !liesFlat(*flat, flatsFlat_[i])) continue;
        if (!visit(*flat, &FlatPrimitive(flat->mesh), flat->materialId(), material)) return;
    }
}

// As Gather() == layers_, without making the list.
bool MergedGround::LayersUnchanged() {
    std::size_t k = 0;
    bool same = true;
    VisitLayers(
        [&](const Component& renderer, const void* shape, MaterialId id, const Material& m) {
            const Layer* was = k < layers_.size() ? &layers_[k] : nullptr;
            ++k;
            same = was && was->renderer.get() == &renderer &&
                   was->worldVersion == renderer.transform().worldVersion() &&
                   was->shape == shape && was->materialId == id && was->material.color == m.color &&
                   was->material.emissive == m.emissive && was->material.lit == m.lit &&
                   was->material.transparent == m.transparent;
            return same;
        });
    // The count catches layers missing from the end: with three remembered and two visited, both
    // may match, yet k is 2. An extra layer is caught in the visit, where `was` is null.
    return same && k == layers_.size();
}

std::vector<MergedGround::Layer> MergedGround::Gather() {
    std::vector<Layer> layers;
    VisitLayers([&](Component& renderer, const void* shape, MaterialId id, const Material& m) {
        layers.push_back(
            {Ref<Component>(&renderer), renderer.transform().worldVersion(), shape, id, Look(m)});
        return true;
    });
    return layers;
}

void MergedGround::Refresh() {
    if (!isActiveAndEnabled()) return;
    // The object's own movement counts as well, because the mesh is stored in its local space.
    if (built_ && transform().worldVersion() == ownVersion_ && LayersUnchanged()) return;
    std::vector<Layer> layers = Gather();
    // Hands every old layer its drawing back, including those no longer in the new list; the ones
    // that stay are marked again below.
    Release();
    layers_ = std::move(layers);
    ownVersion_ = transform().worldVersion();
    built_ = true;
    ++builds_;
    std::vector<GroundLayer> flat;
    for (const Layer& layer : layers_) {
        Component* renderer = layer.renderer.get();
        if (auto* ground = dynamic_cast<GroundRenderer*>(renderer)) {
            flat.push_back(
                LayerOf(ground->worldMatrix(), ground->outline, ground->thickness, layer.material));
            ground->SetDrawnElsewhere(true);
        } else if (auto* primitive = dynamic_cast<MeshRenderer*>(renderer)) {
            const Mat4 m = primitive->worldMatrix();
            std::vector<Vec2> corners;
            for (const Vec3& p : FlatPrimitive(primitive->mesh).positions)
                corners.push_back(Flat(m, p));
            // The corners are already in world space, hence the identity matrix. It leaves the
            // height at 0, so the real one is set on the next line.
            GroundLayer top = LayerOf(Mat4(1.0f), Hull(std::move(corners)), 0.0f, layer.material);
            top.height = (m * Vec4(0.0f, 0.0f, 0.0f, 1.0f)).y;
            flat.push_back(std::move(top));
            primitive->SetDrawnElsewhere(true);
        }
    }
    // built_ stays true here, so later calls only look for changes instead of gathering each time.
    if (flat.empty()) {
        ClearMesh();
        return;
    }
    MeshData mesh = mergeGroundLayers(flat);
    // Into the object's space, normals so that the world shader turns them back.
    const Mat4 toWorld = worldMatrix();
    const Mat4 toLocal = glm::inverse(toWorld);
    // Squared axis lengths. The inverse matrix divides a normal by the scale once; multiplying by
    // the square leaves it multiplied once, which the inverse transpose undoes. With scale (2, 1,
    // 1), the normal (1, 1, 0) becomes (0.5, 1, 0), then (2, 1, 0), and goes back to (1, 1, 0).
    const Vec3 scale2(glm::dot(Vec3(toWorld[0]), Vec3(toWorld[0])),
                      glm::dot(Vec3(toWorld[1]), Vec3(toWorld[1])),
                      glm::dot(Vec3(toWorld[2]), Vec3(toWorld[2])));
    for (Vec3& p : mesh.positions)
        p = Vec3(toLocal * Vec4(p, 1.0f));
    for (Vec3& n : mesh.normals)
        n = glm::normalize(scale2 * Vec3(toLocal * Vec4(n, 0.0f)));
    // The key has to be made before the mesh is moved into the shared pointer.
    const std::string key = MeshKey("Ground/Merged", mesh);
    SetMesh(std::make_shared<const MeshData>(std::move(mesh)), key);
}

void MergedGround::Release() {
    // A Ref that yields null is passed over, since dynamic_cast of a null pointer gives null.
    for (const Layer& layer : layers_) {
        if (auto* ground = dynamic_cast<GroundRenderer*>(layer.renderer.get()))
            ground->SetDrawnElsewhere(false);
        else if (auto* primitive = dynamic_cast<MeshRenderer*>(layer.renderer.get()))
            primitive->SetDrawnElsewhere(false);
    }
    layers_.clear();
}

void MergedGround::OnDisable() {
    Release();
    // Forces a rebuild at the first Refresh after switching on, even if no layer has changed
    // meanwhile.
    built_ = false;
    ClearMesh();
    MeshDataRenderer::OnDisable();
}

}  // namespace engine
