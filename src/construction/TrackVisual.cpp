/*
 * Builds a trolley line's track out of box objects under one named holder. Lay removes the holder
 * of an earlier call, then steps along the path by distance, placing a sleeper and a left and
 * right rail piece at each step. A line without a path gets nothing.
 */
#include "construction/TrackVisual.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "data/world/TrolleyBuilding.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/path/BezierPathComponent.h"

namespace {

constexpr float kSleeperHeight = 0.08f;
constexpr float kSleeperDepth = 0.22f;
constexpr float kSleeperOverhang = 0.4f;
constexpr float kRailSize = 0.09f;

// A box of world size `size` at a world pose, under `holder`.
void Box(engine::GameObject& holder, const char* material, const engine::Vec3& at,
         const engine::Quat& rotation, const engine::Vec3& size) {
    engine::GameObject& box = holder.scene().CreateObject("Part", &holder);
    box.transform().SetPosition(at);
    box.transform().SetRotation(rotation);
    const engine::Vec3 parent = holder.transform().lossyScale();
    // The scale is local, so the wanted world size is divided by the holder's world scale: size 1
    // under scale 2 becomes 0.5. The lower bound avoids a division by zero on a flattened axis.
    box.transform().SetLocalScale(size / glm::max(glm::abs(parent), engine::Vec3(1e-6f)));
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::PrimitiveMesh::Box;
    renderer.SetMaterial(material);
}

}  // namespace

void TrackVisual::Lay(TrolleyBuilding& line) {
    const auto& path = line.trackPath();
    if (!path) return;
    engine::Scene& scene = line.scene();
    if (engine::GameObject* old = path->gameObject().FindChild(kName)) scene.Destroy(*old);
    engine::GameObject& holder = scene.CreateObject(kName, &path->gameObject());

    const float length = path->Length();
    // The minimum keeps the loop below advancing when the authored spacing is 0 or negative.
    const float spacing = std::max(line.sleeperSpacing(), 0.1f);
    const float width = line.trackWidth();
    // Starts half a spacing in: length 10 and spacing 4 put sleepers at 2 and 6, with rail pieces
    // from 2 to 6 and from 6 to 10.
    for (float d = 0.5f * spacing; d < length; d += spacing) {
        Box(holder, "Wood", path->PointAtDistance(d), path->RotationAtDistance(d),
            {width + kSleeperOverhang, kSleeperHeight, kSleeperDepth});
        // Each rail piece joins this sleeper to the next one.
        const engine::Vec3 from = path->PointAtDistance(d);
        // Clamped so that the last rail piece stops at the end of the path.
        const engine::Vec3 to = path->PointAtDistance(std::min(d + spacing, length));
        const engine::Vec3 along = to - from;
        const float piece = glm::length(along);
        // A piece this short has no usable direction for LookRotation.
        if (piece < 1e-4f) continue;
        const engine::Quat rotation = engine::LookRotation(along);
        const engine::Vec3 side = engine::Rotate(rotation, {0.5f * width, 0.0f, 0.0f});
        const engine::Vec3 lift = engine::Rotate(rotation, {0.0f, kSleeperHeight, 0.0f});
        // The rails lie half the track width to either side; the extra 0.02 of length makes
        // neighbouring pieces overlap slightly.
        for (float s : {-1.0f, 1.0f})
            Box(holder, "Metal", 0.5f * (from + to) + s * side + lift, rotation,
                {kRailSize, kRailSize, piece + 0.02f});
    }
}
