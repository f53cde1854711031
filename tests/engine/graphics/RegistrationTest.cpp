/*
 * Checks how components enter and leave the lists of the graphics module. A table pairs each
 * component kind with a function that adds it and one that counts its list, and a single test
 * drives the rows through disabling, a deactivated parent and destruction. The other tests cover
 * which light counts as the main one, and components in a scene that has no graphics module.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ShadowCaster.h"

using namespace graphicstest;

namespace {

struct Kind {
    const char* name;
    // Puts the component on the given object. The world is used only by the kinds that are
    // configured through AddLoaded.
    std::function<Component&(GraphicsWorld&, GameObject&)> add;
    std::function<std::size_t(GraphicsModule&)> listed;
};

const Kind kKinds[] = {
    {"MeshRenderer",
     [](GraphicsWorld& w, GameObject& o) -> Component& {
         return w.AddLoaded<MeshRenderer>(o, [](MeshRenderer& r) { r.material.name = "Rock"; });
     },
     [](GraphicsModule& g) { return g.meshRenderers().size(); }},
    {"GroundRenderer",
     [](GraphicsWorld& w, GameObject& o) -> Component& {
         return w.AddLoaded<GroundRenderer>(o, [](GroundRenderer& r) {
             r.outline = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
         });
     },
     [](GraphicsModule& g) { return g.meshDataRenderers().size(); }},
    {"ShadowCaster",
     [](GraphicsWorld&, GameObject& o) -> Component& { return o.AddComponent<ShadowCaster>(); },
     [](GraphicsModule& g) { return g.shadowCasters().size(); }},
    {"ParticleEmitter",
     [](GraphicsWorld&, GameObject& o) -> Component& { return o.AddComponent<ParticleEmitter>(); },
     [](GraphicsModule& g) { return g.emitters().size(); }},
    {"MainLight",
     [](GraphicsWorld&, GameObject& o) -> Component& { return o.AddComponent<MainLight>(); },
     [](GraphicsModule& g) { return g.lights().size(); }},
};

}  // namespace

TEST(GraphicsRegistration, EachKindIsListedExactlyWhileActiveAndEnabled) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A fresh world for each kind keeps earlier rows out of the counts, so exactly 0 or 1 can
        // be expected.
        GraphicsWorld w;
        GameObject& parent = w.scene.CreateObject("Parent");
        GameObject& child = w.scene.CreateObject("Child", &parent);
        Component& c = kind.add(w, child);
        EXPECT_EQ(kind.listed(w.graphics), 1u);

        c.SetEnabled(false);
        EXPECT_EQ(kind.listed(w.graphics), 0u);
        c.SetEnabled(true);
        c.SetEnabled(true);  // a second enable must not list it twice
        EXPECT_EQ(kind.listed(w.graphics), 1u);

        // The parent is switched off, not the child: the component itself stays enabled, yet it
        // must leave the list and come back with the parent.
        parent.SetActive(false);
        EXPECT_EQ(kind.listed(w.graphics), 0u);
        parent.SetActive(true);
        EXPECT_EQ(kind.listed(w.graphics), 1u);

        w.scene.Destroy(child);
        // A frame runs before the count, so removal is checked once that frame is over rather than
        // straight after Destroy.
        w.Frame();
        EXPECT_EQ(kind.listed(w.graphics), 0u);
    }
}

TEST(GraphicsRegistration, TheMainLightIsTheFirstStillOn) {
    GraphicsWorld w;
    MainLight& first = w.scene.CreateObject("Sun").AddComponent<MainLight>();
    MainLight& second = w.scene.CreateObject("Moon").AddComponent<MainLight>();
    EXPECT_EQ(w.graphics.mainLight(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(w.graphics.mainLight(), &second);
    first.gameObject().SetActive(true);
    // Coming back does not restore the old place: the second light has been on without a break, so
    // it stays the main one.
    EXPECT_EQ(w.graphics.mainLight(), &second);
}

TEST(GraphicsRegistration, WithoutTheModuleComponentsAreInertData) {
    Scene scene;
    GameObject& o = scene.CreateObject("Box");
    // Switching the object off and on takes the same path as in the tests above, here with no
    // GraphicsModule to be listed in.
    EXPECT_NO_THROW({
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMaterial("Anything");  // nothing to resolve against
        o.AddComponent<VirtualCamera>();
        o.SetActive(false);
        o.SetActive(true);
        scene.Step(0.1f);
    });
}
