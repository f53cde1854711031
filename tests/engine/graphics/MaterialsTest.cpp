/*
 * Follows materials from JSON files to the renderers that use them. The loader tests write files
 * into a temporary folder and check the fields read or the error raised. The library tests work on
 * live scenes: renderers refer to a material by id, so a write to the library's copy reaches those
 * that share it, while the loaded asset stays as authored. The last test does the same for a
 * ground mesh, which is made from an outline on waking and again on Rebuild.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/graphics/ContentFixture.h"
#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/MaterialName.h"
#include "engine/tween/TweenManager.h"

using namespace graphicstest;

namespace {

// Runs load and hands back the message of the ContentError it throws, so a test can search it for
// the file and the place. Another type of exception is not caught and fails the test.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(MaterialLoader, ReadsEveryFieldAndNamesTheMaterialAfterItsFile) {
    GraphicsContent content;
    content.Write("Materials/Glow",
                  R"({"color": [1, 0.5, 0.25, 0.5], "emissive": [0.5, 0.25, 0],
                      "lit": false, "transparent": true})");
    // The JSON holds no name, so "Glow" can only have come from the file's own name.
    auto m = content.resources->LoadAsset<Material>(MaterialAssetName("Glow"));
    EXPECT_EQ(m->name, "Glow");
    EXPECT_EQ(m->color, Vec4(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(m->emissive, Vec3(0.5f, 0.25f, 0));
    EXPECT_FALSE(m->lit);
    EXPECT_TRUE(m->transparent);

    // Keys left out keep the defaults.
    content.Write("Materials/Plain", R"({"color": [0, 0, 1, 1]})");
    auto plain = content.resources->LoadAsset<Material>(MaterialAssetName("Plain"));
    EXPECT_TRUE(plain->lit);
    EXPECT_FALSE(plain->transparent);
    EXPECT_EQ(plain->emissive, Vec3(0));
}

TEST(MaterialLoader, IsStrictAndNamesTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* mentions;  // besides the file
    };
    // The cases are an unknown key, a value of the wrong type, three numbers where a colour needs
    // four, a name that the file may not set, an array in place of the object, and a missing
    // closing brace. A slash before a key means that the message gives the path to the value.
    const Case cases[] = {
        {R"({"colour": [1, 1, 1, 1]})", "colour"},
        {R"({"lit": "yes"})", "/lit"},
        {R"({"color": [1, 1, 1]})", "/color"},
        {R"({"name": "Other"})", "name"},
        {R"([1, 2, 3])", "object"},
        {R"({"color": [1, 1, 1, 1])", ""},  // not JSON
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GraphicsContent content;
        // Numbered names, Bad1 to Bad6, let the check for the file name tell one case from
        // another.
        const std::string name = "Bad" + std::to_string(++n);
        content.Write("Materials/" + name, c.text);
        const std::string error =
            ErrorOf([&] { content.resources->LoadAsset<Material>(MaterialAssetName(name)); });
        EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(MaterialLoader, EveryShippedMaterialLoads) {
    GraphicsContent content(ShippedContent());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedContent() / "Materials")) {
        // Other kinds of file in the folder are passed over, and the count after the loop makes
        // sure that at least one material was tried.
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(content.resources->LoadAsset<Material>(MaterialAssetName(name)));
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(MaterialName, AMissingMaterialInAContentFileIsAnErrorAtItsPlace) {
    GraphicsContent content;
    content.Write("Materials/Grass", R"({"color": [0, 1, 0, 1]})");
    content.Write("Scenes/Test", R"({"name": "Root", "children": [
        {"name": "Ok", "components": [{"type": "MeshRenderer", "material": "Grass"}]},
        {"name": "Typo", "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                         "material": "Grasss"}]}]})");
    Scene scene;
    const std::string error =
        ErrorOf([&] { content.resources->Instantiate(scene, "Scenes/Test"); });
    EXPECT_NE(error.find("Test.json"), std::string::npos) << error;
    // Positions count from 0: child 1 is Typo, and its component 0 is the renderer with the
    // misspelt material. The correct child before it shows that the path points at the culprit and
    // not just at the first renderer.
    EXPECT_NE(error.find("/children/1/components/0/material"), std::string::npos) << error;
    EXPECT_NE(error.find("Grasss"), std::string::npos) << error;
}

TEST(MaterialLibrary, RenderersShareOneWritableMaterialThatTweensInPlace) {
    GraphicsWorld w;
    TweenManager& tweens = w.scene.AddModule<TweenManager>();
    MeshRenderer& a = w.AddMesh("A", PrimitiveMesh::Box, "Grass", {0, 0, 0});
    MeshRenderer& b = w.AddMesh("B", PrimitiveMesh::Sphere, "Grass", {1, 0, 0});
    ASSERT_EQ(a.materialId(), b.materialId());
    // The tween's two functions keep this reference for as long as they run, so the library must
    // not move its materials when it grows.
    Material& grass = w.graphics.materials().Get("Grass");
    // Many more materials later must not move the one a tween holds.
    for (int i = 0; i < 100; ++i)
        w.AddMaterial("Extra" + std::to_string(i), Vec4(1));

    const Vec4 night(0.1f, 0.1f, 0.3f, 1.0f);
    tweens.Float4(
        Ref<Object>(&a.gameObject()), [&grass] { return grass.color; },
        [&grass](Vec4 c) { grass.color = c; }, night, 0.5f);
    // 40 frames of 1/60 s are about 0.67 s, past the tween's 0.5 s, so the colour must have
    // arrived exactly at its end value.
    w.Frames(40);
    EXPECT_EQ(w.graphics.materials().Get(b.materialId()).color, night);
}

TEST(MaterialLibrary, SetMaterialSwapsOneRendererOrATreeHiddenPartsIncluded) {
    GraphicsWorld w;
    w.AddMaterial("Broken", {0.3f, 0.3f, 0.3f, 1});
    GameObject& house = w.scene.CreateObject("House");
    MeshRenderer& wall = w.AddMesh("Wall", PrimitiveMesh::Box, "Grass", {0, 0, 0}, &house);
    MeshRenderer& roof = w.AddMesh("Roof", PrimitiveMesh::Cone, "Grass", {0, 1, 0}, &house);
    MeshRenderer& other = w.AddMesh("Other", PrimitiveMesh::Box, "Grass", {5, 0, 0});
    // Hidden before the swap, so the change must reach inactive children too. Other lies outside
    // the house and must keep its material.
    roof.gameObject().SetActive(false);

    SetMaterialInChildren(house, "Broken");
    const MaterialId broken = *w.graphics.materials().Find("Broken");
    EXPECT_EQ(wall.materialId(), broken);
    EXPECT_EQ(roof.materialId(), broken);
    // The name stored in the component has to follow the id, or the two would disagree about the
    // material.
    EXPECT_EQ(roof.material.name, "Broken");
    EXPECT_NE(other.materialId(), broken);

    other.SetMaterial("Rock");
    EXPECT_EQ(other.materialId(), *w.graphics.materials().Find("Rock"));
    // A name that the library cannot find throws instead of leaving the renderer without a
    // material.
    EXPECT_THROW(other.SetMaterial("Nowhere"), ContentError);
}

TEST(MaterialLibrary, ASceneChangesItsOwnCopyNotTheAuthoredMaterial) {
    GraphicsContent content;
    content.Write("Materials/Water", R"({"color": [0, 0, 1, 1]})");
    // The library calls this to fetch a material by name, and both libraries below share the one
    // resource loader behind it.
    auto source = [&](const std::string& name) {
        return content.resources->LoadAsset<Material>(MaterialAssetName(name));
    };
    MaterialLibrary first(source);
    // Get gives a writable reference to this library's own copy. If it were the loaded asset
    // itself, the red could turn up in the next library as well.
    first.Get("Water").color = Vec4(1, 0, 0, 1);
    MaterialLibrary next(source);  // the next scene
    EXPECT_EQ(next.Get("Water").color, Vec4(0, 0, 1, 1));
    EXPECT_EQ(next.Get("Water").name, "Water");
    EXPECT_THROW(next.Resolve("Lava"), ContentError);
}

TEST(GroundRenderer, BuildsItsMeshOnWakingAndRejectsABadOutlineByObject) {
    GraphicsWorld w;
    GameObject& island = w.scene.CreateObject("Island");
    GroundRenderer& ground = w.AddLoaded<GroundRenderer>(island, [](GroundRenderer& g) {
        // Set before the component wakes, because waking builds the mesh from it: here a square of
        // 4 by 4.
        g.outline = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
        g.material.name = "Grass";
    });
    ASSERT_TRUE(ground.meshData());
    EXPECT_GT(ground.meshData()->triangleCount(), 0u);
    const std::string key = ground.meshKey();

    // The three points lie on the line x = z, so they enclose nothing. Rebuild must throw, and the
    // message must name both the object and the field.
    ground.outline = {{0, 0}, {1, 1}, {2, 2}};  // no area
    const std::string error = ErrorOf([&] { ground.Rebuild(); });
    EXPECT_NE(error.find("Island"), std::string::npos) << error;
    EXPECT_NE(error.find("outline"), std::string::npos) << error;

    // A good outline after the failed one must build again. The square is now 6 by 6, so its key
    // has to differ from that of the 4 by 4 one.
    ground.outline = {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}};
    ground.Rebuild();
    EXPECT_NE(ground.meshKey(), key);  // another shape, another mesh
}
