/*
 * Builds object trees from JSON and checks fields, references, template instances and errors. The
 * tests pin an order: objects and components exist first, then fields and overrides are set and
 * paths resolved, and only then does Awake run. A path is resolved from the root of the file it is
 * written in, so a template's own references stay inside each instance while an override can reach
 * its surroundings. Small trees are given inline; templates and levels come from the test data
 * folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeLoader.h"
#include "engine/core/Scene.h"
#include "support/Near.h"

using testing_support::Near;

using namespace engine;
using namespace content_test;

namespace {

// The scene is shared by all loads within one test, so whatever a failed load left behind would
// show up in later object counts.
class TreeLoading : public ::testing::Test {
  protected:
    TreeLoading() : resources(reg, LK_SOURCE_DIR "/tests/engine/content/data") {
        RegisterTestTypes(reg);
    }

    // The name inline.json only labels errors. The resources are passed along so that inline trees
    // can still use templates from the data folder.
    GameObject& LoadInline(const std::string& json) {
        return TreeLoader(reg, &resources).Load(scene, Json::parse(json), "inline.json");
    }

    TypeRegistry reg;
    Resources resources;
    Scene scene;
};

}  // namespace

TEST_F(TreeLoading, BuildsObjectsFieldsAndReferencesBeforeAwake) {
    // The Mover on the root points to A and B, which appear later in the text, so references
    // cannot be resolved while components are being read. An empty path means the root itself, and
    // null leaves the entry empty.
    GameObject& root = LoadInline(R"({
        "name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 2, 1],
        "components": [{"type": "Mover", "speed": 3.5, "steps": 2, "target": {"path": "A/B"},
                        "buddy": {"path": "A"}, "waypoints": [{"path": ""}, null]}],
        "children": [{"name": "A", "active": false,
                      "components": [{"type": "Mover", "enabled": false}],
                      "children": [{"name": "B"}]}]})");
    auto* mover = root.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    GameObject* a = root.FindChild("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mover->speed, 3.5f);
    EXPECT_EQ(mover->steps, 2);
    EXPECT_EQ(mover->target.get(), root.FindByPath("A/B"));
    // The JSON names only the object A; since buddy refers to a Mover, the loader picks that
    // component on it.
    EXPECT_EQ(mover->buddy.get(), a->GetComponent<Mover>());
    ASSERT_EQ(mover->waypoints.size(), 2u);
    EXPECT_EQ(mover->waypoints[0].get(), &root);
    EXPECT_FALSE(mover->waypoints[1]);
    EXPECT_EQ(mover->speedSeenInAwake, 3.5f) << "Awake sees the loaded fields";
    EXPECT_TRUE(mover->targetSeenInAwake) << "and the resolved references";

    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->GetComponent<Mover>()->enabled());
    // A starts inactive, so its Mover still holds the initial -1.
    EXPECT_EQ(a->GetComponent<Mover>()->speedSeenInAwake, -1.0f) << "inactive: not woken";
    EXPECT_TRUE(Near(root.transform().localPosition(), Vec3(1, 2, 3)));
    // A quarter turn about y takes forward from +z to +x.
    EXPECT_TRUE(Near(root.transform().forward(), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(root.transform().localScale(), Vec3(1, 2, 1)));
}

TEST_F(TreeLoading, TemplateInstancesWithOverridesKeepTheirReferencesInside) {
    // Two instances of one tower template, with overrides only on Tower B, so Tower A serves as
    // the unchanged comparison.
    GameObject& level = resources.Instantiate(scene, "Levels/Level 1");
    GameObject* a = level.FindChild("Tower A");
    GameObject* b = level.FindChild("Tower B");
    GameObject* player = level.FindChild("Player");
    ASSERT_TRUE(a && b && player);

    auto* lightA = a->GetComponent<Lighthouse>();
    auto* lightB = b->GetComponent<Lighthouse>();
    ASSERT_TRUE(lightA && lightB);
    EXPECT_EQ(lightA->mover.get(), a->FindChild("Top")->GetComponent<Mover>())
        << "a template's paths are relative to its own instance";
    EXPECT_EQ(lightB->mover.get(), b->FindChild("Top")->GetComponent<Mover>());
    ASSERT_TRUE(lightA->holder && lightB->holder);
    EXPECT_NE(lightA->holder, lightB->holder) << "each instance has its own records";
    // The reference sits inside a record, two levels below the component, and still has to lead to
    // this instance's lamp.
    EXPECT_EQ(lightA->holder->Steps.at(0).Visual.get(), a->FindByPath("Top/Lamp"));

    EXPECT_EQ(lightA->Level, 1);
    // The override is written under Building, yet it reaches the Lighthouse, which inherits Level
    // from it.
    EXPECT_EQ(lightB->Level, 3) << "override through the base type's name";
    auto* topB = b->FindChild("Top")->GetComponent<Mover>();
    EXPECT_EQ(topB->speed, 7.0f);
    EXPECT_EQ(topB->speedSeenInAwake, 7.0f) << "overrides are in place before Awake";
    // Player is not part of the template; it can be found because this path starts at the root of
    // the level.
    EXPECT_EQ(topB->buddy.get(), player->GetComponent<Mover>())
        << "an override's paths are relative to the file it is written in";
    // Tower A keeps the template's 2 while Tower B has 7, so an override must not write into the
    // shared template.
    EXPECT_EQ(a->FindChild("Top")->GetComponent<Mover>()->speed, 2.0f);
    // Overridden fields that held the template's own references.
    EXPECT_EQ(lightB->holder->Level, 9);
    // The override replaced the list, so the template's reference to its lamp must be gone with it
    // and not be resolved into an empty list.
    EXPECT_TRUE(lightB->holder->Steps.empty());
    ASSERT_EQ(topB->waypoints.size(), 1u);
    EXPECT_EQ(topB->waypoints[0].get(), player);
    ASSERT_EQ(a->FindChild("Top")->GetComponent<Mover>()->waypoints.size(), 1u);
    EXPECT_EQ(a->FindChild("Top")->GetComponent<Mover>()->waypoints[0].get(),
              a->FindByPath("Top/Lamp"));
    EXPECT_FALSE(b->FindByPath("Top/Lamp")->activeSelf());
    EXPECT_TRUE(a->FindByPath("Top/Lamp")->activeSelf());
    EXPECT_NE(b->FindChild("Flag"), nullptr) << "an instance may add children";
    // A path from the level may also lead into an instance, here to the top of Tower B.
    EXPECT_EQ(player->GetComponent<Mover>()->target.get(), b->FindChild("Top"));

    EXPECT_TRUE(Near(a->transform().localPosition(), Vec3(10, 0, 0)));
    EXPECT_TRUE(Near(a->transform().localScale(), Vec3(2, 2, 2))) << "template scale kept";
    EXPECT_TRUE(Near(b->transform().forward(), Vec3(1, 0, 0)));
}

TEST_F(TreeLoading, AFileWhoseRootIsAnInstanceResolvesFromThatInstance) {
    // The file's root and the template's root are the same object here, so the path Top in the
    // override starts at the instance itself.
    GameObject& root = LoadInline(R"({"template": "Prefabs/Tower", "name": "Main",
        "overrides": {"Top": {"Mover": {"buddy": {"path": "Top"}}}}})");
    EXPECT_EQ(root.name(), "Main");
    auto* top = root.FindChild("Top")->GetComponent<Mover>();
    EXPECT_EQ(top->buddy.get(), top);
    // The template's own reference to its root now leads to the renamed object.
    EXPECT_EQ(top->target.get(), &root);
}

TEST_F(TreeLoading, StrictErrorsNameTheFileTheJsonPathAndTheReason) {
    const std::string inl = "inline.json";
    struct Case {
        const char* json;
        std::string file;
        const char* pointer;
        const char* reason;  // a part of it
    };
    // An error inside a template names the template's file and a place in it, not the inline file
    // that uses it. Overrides are keyed by object path, where an empty key is the instance root;
    // that gives the double slash in /overrides//Lighthouse. In that case Building and Lighthouse
    // both reach the same component, so Level would have two values and the order of keys would
    // decide; it is refused instead.
    const std::vector<Case> cases = {
        {R"({"name": "A", "components": [{"type": "Mover", "sped": 1}]})", inl,
         "/components/0/sped", "Mover has no field 'sped'"},
        {R"({"name": "A", "children": [{"name": "B"},
             {"name": "C", "components": [{"type": "Mover", "speed": "x"}]}]})",
         inl, "/children/1/components/0/speed", "expected a number, got a string"},
        {R"({"name": "A", "components": [{"type": "Mover", "target": {"path": "Nope"}}]})", inl,
         "/components/0/target", "no object at path 'Nope'"},
        {R"({"name": "A", "children": [{"name": "B"}],
             "components": [{"type": "Mover", "buddy": {"path": "B"}}]})",
         inl, "/components/0/buddy", "object 'B' has no component Mover"},
        {R"({"name": "A", "components": [{"type": "Mover", "target": "B"}]})", inl,
         "/components/0/target", "expected a scene reference"},
        {R"({"name": "A", "components": [{"type": "Flyer"}]})", inl, "/components/0/type",
         "unknown component type 'Flyer'"},
        {R"({"name": "A", "components": [{"type": "Coin"}]})", inl, "/components/0/type",
         "'Coin' is not a component type"},
        {R"({"name": "A", "components": [{"speed": 1}]})", inl, "/components/0",
         "needs a \"type\""},
        {R"({"name": "A", "colour": 1})", inl, "/colour", "unknown key 'colour'"},
        {R"({"name": "A", "components": [{"type": "Lighthouse", "resource": 1}]})", inl,
         "/components/0/resource", "expected a Res name, got a number"},
        {R"({"name": "A", "children": [{"active": true}]})", inl, "/children/0",
         "needs a \"name\""},
        {R"({"name": "A", "position": [1, 2]})", inl, "/position", "expected 3 numbers, got 2"},
        {R"({"name": "A", "children": [{"template": "Prefabs/None"}]})", inl,
         "/children/0/template", "template 'Prefabs/None' not found"},
        {R"({"name": "A", "components": [{"type": "Spawner", "prefab": {"asset": "Prefabs/None"}}]})",
         inl, "/components/0/prefab", "Prefabs/None"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Tower",
             "overrides": {"Nope": {"active": false}}}]})",
         inl, "/children/0/overrides/Nope", "no object 'Nope' in template 'Prefabs/Tower'"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Tower",
             "overrides": {"Top/Lamp": {"Mover": {"speed": 1}}}}]})",
         inl, "/children/0/overrides/Top~1Lamp/Mover", "object 'Top/Lamp' has no component Mover"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Tower",
             "overrides": {"Top": {"Mover": {"speedy": 1}}}}]})",
         inl, "/children/0/overrides/Top/Mover/speedy", "Mover has no field 'speedy'"},
        {R"({"template": "Prefabs/Tower",
             "overrides": {"": {"Building": {"Level": 1}, "Lighthouse": {"Level": 2}}}})",
         inl, "/overrides//Lighthouse", "fields of this Lighthouse are set twice"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Broken"}]})",
         resources.FilePath("Prefabs/Broken"), "/components/0/speed",
         "expected a number, got a string"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Loop"}]})",
         resources.FilePath("Prefabs/Loop"), "/children/0/template", "contains itself"},
        {R"({"name": "A", "children": [{"template": "Prefabs/Malformed"}]})",
         resources.FilePath("Prefabs/Malformed"), "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            LoadInline(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file) << e.what();
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            // The message starts with the file and, if there is one, the place: for the unknown
            // colour key that is inline.json: /colour. With an empty pointer the file stands
            // alone.
            const std::string expectedStart =
                c.file + (*c.pointer ? ": " + std::string(c.pointer) : "");
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the message begins with this text.
            EXPECT_EQ(std::string(e.what()).rfind(expectedStart, 0), 0u) << e.what();
        }
        // A step is run before the count so that removals put off until then are done. Doing this
        // after each case ties a leftover object to the JSON that caused it.
        scene.Step(0.02f);
        EXPECT_EQ(scene.objectCount(), 0u) << "a failed tree is removed: " << c.json;
    }
}

TEST_F(TreeLoading, ResourcesNameMissingFilesAndPlaceInstancesInWorldSpace) {
    try {
        resources.Instantiate(scene, "Levels/Level 9");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The error carries the full path of the file, not the short name that was asked for.
        EXPECT_EQ(e.file(), resources.FilePath("Levels/Level 9"));
        EXPECT_NE(std::string(e.what()).find("Levels/Level 9.json"), std::string::npos);
    }

    // The parent is moved and turned so that local and world placement give different results.
    // Read as local, (1, 2, 3) would end up at (8, 2, -1) and forward would be +x.
    GameObject& parent = scene.CreateObject("Parent");
    parent.transform().SetLocalPosition(Vec3(5, 0, 0));
    parent.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    GameObject& tower =
        resources.Instantiate(scene, "Prefabs/Tower", &parent, Vec3(1, 2, 3), IdentityQuat());
    EXPECT_EQ(tower.parent(), &parent);
    EXPECT_TRUE(Near(tower.transform().position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(Near(tower.transform().forward(), Vec3(0, 0, 1)));
    // Only position and rotation were passed, so the scale is still that of the template.
    EXPECT_TRUE(Near(tower.transform().localScale(), Vec3(2, 2, 2)));
    // Comparing addresses shows that both calls return the same parsed tree, not two equal ones.
    EXPECT_EQ(resources.LoadTemplate("Prefabs/Tower")->tree.get(), &resources.Load("Prefabs/Tower"))
        << "parsed once";
}
