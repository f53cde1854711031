/*
 * Checks that flat, lit layers below a MergedGround are drawn as one mesh and that this mesh keeps
 * up with them. Shore builds a scene with two layers that qualify and two that do not, then steps
 * it once so that the mesh exists. The tests read colours off the merged mesh, count its builds
 * and count the items that SceneRenderer puts in a frame. A change to a layer shows after the next
 * scene step, so each change is followed by one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/MergedGround.h"
#include "engine/graphics/gl/SceneRenderer.h"

using namespace graphicstest;

namespace {

// A sea plane and an island ground under a MergedGround, beside a glowing disc and a tilted
// plane that it must leave to draw on their own.
bool AddMaterials(GraphicsWorld& w) {
    w.AddMaterial("Water", {0.1f, 0.3f, 0.6f, 1.0f});
    // Made by hand, because the world's AddMaterial sets a name and a colour but nothing that
    // glows.
    Material glow;
    glow.name = "Glow";
    glow.emissive = Vec3(1.0f);
    w.graphics.materials().Set(glow);
    // The result carries no news; it lets Shore call this while initialising a member.
    return true;
}

struct Shore {
    GraphicsWorld w;
    // Stands between the world and the meshes because members are initialised in order, and the
    // meshes below name Water and Glow.
    bool materials = AddMaterials(w);
    GameObject& root = w.scene.CreateObject("Environment");
    MergedGround& merged = root.AddComponent<MergedGround>();
    MeshRenderer& sea = w.AddMesh("Sea", PrimitiveMesh::Plane, "Water", {0, -0.5f, 0}, &root);
    // A pointer, since the island is made in the constructor's body, where its outline can be set
    // before it wakes.
    GroundRenderer* island = nullptr;
    MeshRenderer& lamp = w.AddMesh("Lamp", PrimitiveMesh::Disc, "Glow", {0, 0.2f, 0}, &root);
    MeshRenderer& ramp = w.AddMesh("Ramp", PrimitiveMesh::Plane, "Rock", {3, 0, 0}, &root);

    Shore() {
        sea.transform().SetLocalScale({40, 1, 40});
        ramp.transform().SetLocalEulerAngles({20, 0, 0});
        GameObject& land = w.scene.CreateObject("Island", &root);
        island = &w.AddLoaded<GroundRenderer>(land, [](GroundRenderer& g) {
            // Covers -4 to 4 on both axes, so (0, 0) is on the island and (10, 10) is out at sea.
            g.outline = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
            g.thickness = 0.8f;
            g.material.name = "Grass";
        });
        w.Frame();
    }

    // The colour the merged mesh shows from above at a point.
    std::optional<Vec3> TopColorAt(float x, float z) const {
        // Takes the colour from the first upward triangle that holds the point and does not
        // compare heights. A point must therefore have a single top in the mesh, or the highest
        // one first.
        const MeshData& mesh = *merged.meshData();
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3 a = mesh.positions[mesh.indices[t]];
            const Vec3 b = mesh.positions[mesh.indices[t + 1]];
            const Vec3 c = mesh.positions[mesh.indices[t + 2]];
            // Sides and undersides have a normal that does not point up, and they cannot be seen
            // from above.
            if (glm::cross(b - a, c - a).y <= 0.0f) continue;
            // Tells on which side of the edge from u to v the point lies. For the upward triangle
            // (0, 0), (0, 1), (1, 0) in (x, z), the point (0.25, 0.25) gives -0.25, -0.5 and
            // -0.25, so it is inside. Zero counts as inside, so a point on a shared edge is still
            // found.
            auto side = [&](Vec3 u, Vec3 v) {
                return (v.x - u.x) * (z - u.z) - (v.z - u.z) * (x - u.x);
            };
            // Faces up means clockwise seen from above, in (x, z).
            if (side(a, b) <= 0 && side(b, c) <= 0 && side(c, a) <= 0)
                return mesh.colors[mesh.indices[t]];
        }
        // No upward face covers the point, and Near then reports false.
        return std::nullopt;
    }
};

// Compares red, green and blue within a small tolerance and leaves out alpha; a missing colour
// matches nothing.
bool Near(std::optional<Vec3> a, Vec4 b) {
    return a && glm::length(*a - Vec3(b)) < 1e-5f;
}

}  // namespace

TEST(MergedGround, DrawsTheFlatLitLayersAsOneMeshAndLeavesTheRestAlone) {
    Shore s;
    ASSERT_NE(s.merged.meshData(), nullptr);
    EXPECT_EQ(s.merged.layerCount(), 2u);
    EXPECT_TRUE(s.sea.drawnElsewhere());
    EXPECT_TRUE(s.island->drawnElsewhere());
    EXPECT_TRUE(s.island->enabled()) << "navigation still reads the island's top";
    EXPECT_FALSE(s.lamp.drawnElsewhere()) << "a glowing layer is left to draw itself";
    EXPECT_FALSE(s.ramp.drawnElsewhere()) << "a tilted plane is no ground layer";
    // The lamp hangs above this point, but it is not part of the merged mesh, so the grass below
    // it is what must be found.
    EXPECT_TRUE(Near(s.TopColorAt(0, 0), s.w.graphics.materials().Get("Grass").color));
    EXPECT_TRUE(Near(s.TopColorAt(10, 10), s.w.graphics.materials().Get("Water").color));

    // What the frame holds: the merged mesh and the two it left alone, none of the others.
    SceneRenderer renderer;
    RenderFrame frame;
    renderer.Build(s.w.scene, frame);
    // Of the four renderers two are merged into one item, and the lamp and the ramp add one each:
    // 1 + 2 = 3.
    EXPECT_EQ(frame.items.size(), 3u);
}

TEST(MergedGround, AnyChangeToALayerMakesTheMeshAgainAndNothingElseDoes) {
    struct Change {
        const char* name;
        std::function<void(Shore&)> apply;
        std::function<bool(Shore&)> shows;  // the new mesh shows the change
    };
    // Each entry pairs a change with a check made after one frame. Where the island is destroyed,
    // the check reads the layer count alone, because the island pointer may no longer be used.
    const Change changes[] = {
        {"recoloured material",
         [](Shore& s) {
             // Written straight into the library's material, with no call on the island itself.
             s.w.graphics.materials().Get("Grass").color = {1, 0, 0, 1};
         },
         [](Shore& s) {
             return Near(s.TopColorAt(0, 0), {1, 0, 0, 1});
         }},
        {"material swapped", [](Shore& s) { s.island->SetMaterial("Rock"); },
         [](Shore& s) {
             return Near(s.TopColorAt(0, 0), s.w.graphics.materials().Get("Rock").color);
         }},
        {"moved",
         [](Shore& s) {
             s.island->transform().SetLocalPosition({10, 0, 0});
         },
         [](Shore& s) {
             // The island now covers x from 6 to 14, so the origin shows the sea and (10, 0) the
             // grass.
             return Near(s.TopColorAt(0, 0), s.w.graphics.materials().Get("Water").color) &&
                    Near(s.TopColorAt(10, 0), s.w.graphics.materials().Get("Grass").color);
         }},
        {"reshaped",
         [](Shore& s) {
             s.island->outline = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
             // A new outline takes effect through Rebuild. The point (3, 3) was within the old
             // reach of 4 but is outside the new reach of 1, so it must show water.
             s.island->Rebuild();
         },
         [](Shore& s) {
             return Near(s.TopColorAt(3, 3), s.w.graphics.materials().Get("Water").color);
         }},
        {"switched off", [](Shore& s) { s.island->SetEnabled(false); },
         [](Shore& s) {
             return !s.island->drawnElsewhere() && s.merged.layerCount() == 1 &&
                    Near(s.TopColorAt(0, 0), s.w.graphics.materials().Get("Water").color);
         }},
        {"its object hidden", [](Shore& s) { s.island->gameObject().SetActive(false); },
         [](Shore& s) { return s.merged.layerCount() == 1; }},
        {"a layer added",
         [](Shore& s) {
             s.w.AddMesh("Pond", PrimitiveMesh::Disc, "Water", {2, 0.1f, 2}, &s.root);
         },
         [](Shore& s) {
             return s.merged.layerCount() == 3 &&
                    Near(s.TopColorAt(2, 2), s.w.graphics.materials().Get("Water").color);
         }},
        {"a layer brought in from elsewhere",
         [](Shore& s) {
             MeshRenderer& pond = s.w.AddMesh("Pond", PrimitiveMesh::Disc, "Water", {2, 0.1f, 2});
             // The pond is not under the root yet, so this frame must not make the mesh again: the
             // test allows one build counted from before the change.
             s.w.Frame();
             pond.gameObject().SetParent(&s.root);
         },
         [](Shore& s) { return s.merged.layerCount() == 3; }},
        {"a layer taken out", [](Shore& s) { s.island->gameObject().SetParent(nullptr); },
         [](Shore& s) { return !s.island->drawnElsewhere() && s.merged.layerCount() == 1; }},
        {"a layer destroyed", [](Shore& s) { s.w.scene.Destroy(s.island->gameObject()); },
         [](Shore& s) { return s.merged.layerCount() == 1; }},
        {"a layer tilted",
         [](Shore& s) {
             s.sea.transform().SetLocalEulerAngles({15, 0, 0});
         },
         [](Shore& s) { return s.merged.layerCount() == 1 && !s.sea.drawnElsewhere(); }},
        {"a tilted plane levelled",
         [](Shore& s) {
             s.ramp.transform().SetLocalEulerAngles({0, 0, 0});
             s.ramp.transform().SetLocalPosition({3, 0.05f, 0});
         },
         [](Shore& s) { return s.merged.layerCount() == 3 && s.ramp.drawnElsewhere(); }},
    };
    {
        Shore s;
        // The constructor has already run a frame, so the first build is behind this count.
        const int builds = s.merged.builds();
        s.w.Frames(3);
        EXPECT_EQ(s.merged.builds(), builds) << "made again with nothing changed";
    }
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // A new scene for each change, so that one does not carry over into the next.
        Shore s;
        const int builds = s.merged.builds();
        c.apply(s);
        s.w.Frame();
        EXPECT_EQ(s.merged.builds(), builds + 1);
        EXPECT_TRUE(c.shows(s));
        // A second frame with nothing new must not build again, so the change has to be taken as
        // dealt with after the first.
        s.w.Frame();
        EXPECT_EQ(s.merged.builds(), builds + 1);
    }
}

TEST(MergedGround, SwitchedOffItHandsTheLayersTheirOwnDrawingBack) {
    Shore s;
    s.merged.SetEnabled(false);
    // No frame runs in between, so switching off must give the layers back at once. Switching on
    // again is checked only after a frame.
    EXPECT_FALSE(s.sea.drawnElsewhere());
    EXPECT_FALSE(s.island->drawnElsewhere());
    SceneRenderer renderer;
    RenderFrame frame;
    renderer.Build(s.w.scene, frame);
    // The sea, the island, the lamp and the ramp each draw themselves, and the merged mesh is
    // gone.
    EXPECT_EQ(frame.items.size(), 4u);

    s.merged.SetEnabled(true);
    s.w.Frame();
    EXPECT_TRUE(s.island->drawnElsewhere());
}
