/*
 * Launches small JSON levels in an IslandWorld and checks what a lighthouse does to the things
 * around its light: buildings, enemies, spawners, the player and the main light's colour. The zone
 * tests share one setup function for the systems, then step simulated time and read back node
 * scales, published graphics globals and game state. A light takes about a second to grow, so
 * tests that need the final size step 1.05 seconds first. Trigger effects need a few further steps
 * after a body moves. The last test covers the camera shot on an upgrade, with its own setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/BuildingSystem.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/signals/SwitchLightSignal.h"
#include "data/units/Enemy.h"
#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/VirtualCamera.h"
#include "engine/signal/SignalHub.h"
#include "framework/utils/CollisionListener.h"
#include "lighthouses/LightChanger.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/ZoomOutLighthouseUpgrade.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

// Differs from the white of Sun() in each channel, so a colour check cannot confuse night with the
// starting light.
constexpr float kNight[] = {0.2f, 0.2f, 0.4f};

// Passed to Launch and Relaunch as the state setup. NightLight is set here, before the level is
// stepped, so the tests can compare the sun with kNight exactly.
void LightAndConstruction(engine::GameObject& state) {
    IslandWorld::Add<LighthouseSystem>(state);
    auto& changer = IslandWorld::Add<LightChanger>(state);
    changer.NightLight = engine::Vec3(kNight[0], kNight[1], kNight[2]);
    IslandWorld::Add<BuildingSystem>(state);
}

Json Sun() {
    return Node("Sun", {{{"type", "MainLight"}, {"color", {1, 1, 1}}}});
}

// Slots count from 1, one above the BuildID, so a level whose first building is the lighthouse
// reads slot 1. The result is empty if the global has no value, and an empty optional never equals
// 0.0f. A check against zero therefore also proves that a zero was really published.
std::optional<float> PublishedRadius(IslandWorld& w, int slot) {
    return w.scene().Module<engine::GraphicsModule>().globals().getFloat("_Radius" +
                                                                         std::to_string(slot));
}

engine::Vec3 Scale(IslandWorld& w, const std::string& path) {
    return w.Find(path).transform().localScale();
}

}  // namespace

TEST(LighthouseZone, AnUnbuiltLighthouseLightsNothingAndHidesItsOtherBuildings) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode({0, 0, 1}), Sun(), Node("Shed"),
                        LighthouseNode("Tower", {0, 0, 0}, 0, WoodSteps(2), {"Shed"})}),
             LightAndConstruction);
    // Longer than the growth of a lit lighthouse, so a light that started by mistake would show in
    // the scales below.
    w.StepSeconds(1.5f);

    EXPECT_FALSE(w.Find("Shed").activeSelf());
    EXPECT_FALSE(w.Get<Corvel::CollisionListener>("Tower/Light").enabled());
    EXPECT_EQ(Scale(w, "Tower/Light"), engine::Vec3(0.0f));
    EXPECT_EQ(Scale(w, "Tower/Column"), engine::Vec3(0.0f));
    EXPECT_FALSE(w.Hero().InSafeZone) << "standing at an unbuilt lighthouse is not safe";
    EXPECT_EQ(PublishedRadius(w, 1), 0.0f);
}

TEST(LighthouseZone, TheZoneGrowsWithTheLevelAndIsPublishedInTheSlotAfterTheBuildID) {
    IslandWorld w;
    // Three buildings first: the lighthouse is building 3 and lights slot 4.
    w.Launch(LevelNode({PlayerNode(), Sun(), BuildingNode("A", {-40, 0, 0}, 0, WoodSteps(1)),
                        BuildingNode("B", {-40, 0, 10}, 0, WoodSteps(1)),
                        BuildingNode("C", {-40, 0, 20}, 0, WoodSteps(1)),
                        LighthouseNode("Tower", {10, 0, 20}, 1, WoodSteps(3)),
                        Node("Enemy", {{{"type", "Enemy"}}, Sphere(0.5f, false)}, Json::array(),
                             {19, 0, 20})}),
             LightAndConstruction);
    // The reference is kept across the upgrade below, which changes the level in place instead of
    // relaunching.
    auto& tower = w.Get<Lighthouse>("Tower");
    ASSERT_EQ(LighthouseLight::BuildID(tower), 3);

    w.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(LighthouseLight::ZoneRadius(tower), 7.5f) << "(10 + 5 x 1) / 2";
    // The trigger sphere on "Light" has radius 0.5, so its scale is the zone's diameter: 0.5 x 15
    // = 7.5.
    EXPECT_EQ(Scale(w, "Tower/Light"), engine::Vec3(15.0f));
    EXPECT_EQ(Scale(w, "Tower/Column"), engine::Vec3(2.5f));
    EXPECT_EQ(PublishedRadius(w, 4), 7.5f);
    EXPECT_EQ(w.scene().Module<engine::GraphicsModule>().globals().getVector("_ObjPos4"),
              engine::Vec4(10, 0, 20, 0));
    // The enemy's own radius is 0.5, so its nearest point is 8.5 from the tower, still beyond 7.5.
    // At level 2 the radius of 10 covers it without the enemy moving.
    EXPECT_TRUE(w.Game().EnemiesInLighhouseZone.empty()) << "the enemy stands 9 away";

    // Writing the level alone does not start the growth here; PreStart is called next to make the
    // light grow to the new size, (10 + 5 x 2) / 2 = 10.
    tower.Building()->BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level = 2;
    LighthouseLight::PreStart(tower);
    // Midway the radius must lie between the old and the new size, which rules out both a jump to
    // 10 and a light that drops below its old size. The two steps add up to 1.05 seconds, just
    // past the end of the growth.
    w.StepSeconds(0.5f);
    EXPECT_GT(LighthouseLight::ZoneRadius(tower), 7.5f);
    EXPECT_LT(LighthouseLight::ZoneRadius(tower), 10.0f);
    w.StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(LighthouseLight::ZoneRadius(tower), 10.0f);
    EXPECT_EQ(PublishedRadius(w, 4), 10.0f);
    ASSERT_EQ(w.Game().EnemiesInLighhouseZone.size(), 1u) << "newly covered, it burns";
    EXPECT_TRUE(w.Get<Enemy>("Enemy").InLightHouseZone);
}

TEST(LighthouseZone, BodiesThatEnterAndLeave) {
    struct Case {
        const char* what;
        Json components;
        // Whether the body is expected in EnemiesInLighhouseZone, and for an enemy also the value
        // of its InLightHouseZone flag.
        bool listed;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"an enemy burns", {{{"type", "Enemy"}}, Sphere(0.5f, false)}, true, false},
        {"a light-resistant enemy is left alone",
         {{{"type", "Enemy"}, {"LightResistance", true}}, Sphere(0.5f, false)},
         false,
         false},
        {"a spawner goes", {{{"type", "EnemySpawner"}}, Sphere(0.5f, false)}, false, true},
        {"anything else is ignored", {Sphere(0.5f, false)}, false, false},
    };
    // A fresh world for each case keeps the enemy list and the scene free of the previous body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IslandWorld w;
        w.Launch(
            LevelNode({PlayerNode(), Sun(), LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2)),
                       Node("Body", c.components, Json::array(), {40, 0, 0})}),
            LightAndConstruction);
        // The body waits 40 away while the light grows to 7.5, so what follows comes from the body
        // entering a finished zone and not from the zone reaching it.
        w.StepSeconds(1.05f);
        // The Ref tests false once its object is destroyed, which a plain pointer could not tell.
        // The spawner case relies on this.
        engine::Ref<engine::GameObject> body(&w.Find("Body"));
        body->transform().SetPosition({3, 0, 0});
        w.Step(3);
        EXPECT_EQ(!body, c.destroyed);
        EXPECT_EQ(w.Game().EnemiesInLighhouseZone.size(), c.listed ? 1u : 0u);
        // A destroyed body has no transform to move, so the leaving half is run just for the
        // survivors.
        if (!body) continue;
        if (Enemy* enemy = body->GetComponent<Enemy>()) {
            EXPECT_EQ(enemy->InLightHouseZone, c.listed);
        }
        // Leaving must undo both records of the entry, the list and the enemy's flag. For bodies
        // that were never listed this checks that the exit changes nothing.
        body->transform().SetPosition({40, 0, 0});
        w.Step(3);
        EXPECT_TRUE(w.Game().EnemiesInLighhouseZone.empty());
        if (Enemy* enemy = body->GetComponent<Enemy>()) {
            EXPECT_FALSE(enemy->InLightHouseZone);
        }
    }
}

TEST(LighthouseZone, ThePlayerIsSafeInsideAndTheLightFollows) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode({40, 0, 0}), Sun(),
                        LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2))}),
             LightAndConstruction);
    std::vector<bool> heard;
    // Added after Launch, so the list holds just the switches sent from here on. The first second
    // outside the zone must add none, or the final comparison fails.
    w.scene().Module<engine::SignalHub>().Get<SwitchLightSignal>().AddListener(
        [&heard](bool night) { heard.push_back(night); });
    auto& sun = w.Get<engine::MainLight>("Sun");
    w.StepSeconds(1.05f);
    EXPECT_EQ(sun.color, engine::Vec3(kNight[0], kNight[1], kNight[2])) << "outside: night";

    w.PlacePlayer({2, 0, 0});
    w.Step(3);
    EXPECT_TRUE(w.Hero().InSafeZone);
    // The safe flag is checked after three steps, but the colour needs this extra time because it
    // fades to its target.
    w.StepSeconds(0.55f);
    EXPECT_EQ(sun.color, engine::Vec3(1.0f)) << "back to the colour the light started with";

    w.PlacePlayer({40, 0, 0});
    w.StepSeconds(0.6f);
    EXPECT_FALSE(w.Hero().InSafeZone);
    EXPECT_EQ(sun.color, engine::Vec3(kNight[0], kNight[1], kNight[2]));
    // One signal for entering (false, day) and one for leaving (true, night), with no repeats
    // while the player stays on one side.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(LighthouseZone, ALostLighthouseGoesDarkAtOnce) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode({2, 0, 0}), Sun(),
                        LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2)),
                        BuildingNode("Hut", {0, 0, 5}, 0, WoodSteps(1))}),
             LightAndConstruction);
    w.StepSeconds(1.05f);
    ASSERT_TRUE(w.Hero().InSafeZone);
    ASSERT_TRUE(w.Get<Building>("Hut").InLight);

    // The next three checks run without a step in between, so radius, light scale and the hut's
    // mark must change inside this call. The player's flag is checked after steps, since the
    // player has to leave the shrunken trigger first.
    LighthouseLight::DisableLightHouse(w.Get<Lighthouse>("Tower"));
    EXPECT_EQ(PublishedRadius(w, 1), 0.0f);
    EXPECT_EQ(Scale(w, "Tower/Light"), engine::Vec3(0.0f));
    EXPECT_FALSE(w.Get<Building>("Hut").InLight);
    w.Step(3);
    EXPECT_FALSE(w.Hero().InSafeZone) << "the collapsed zone lets the player out";
    // Enough time for a whole growth, to show that the light does not come back and that the
    // column has gone too.
    w.StepSeconds(1.05f);
    EXPECT_EQ(PublishedRadius(w, 1), 0.0f);
    EXPECT_EQ(Scale(w, "Tower/Column"), engine::Vec3(0.0f));
}

TEST(LighthouseZone, ALighthouseGoingDarkWhileItsLightGrowsStaysDark) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode(), Sun(), LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2)),
                        BuildingNode("Hut", {0, 0, 5}, 0, WoodSteps(1))}),
             LightAndConstruction);
    w.StepSeconds(0.3f);  // the light of the start is still growing
    LighthouseLight::DisableLightHouse(w.Get<Lighthouse>("Tower"));
    // Runs well past the moment when the interrupted growth would have ended, at about 1 second.
    w.StepSeconds(1.5f);
    EXPECT_EQ(PublishedRadius(w, 1), 0.0f);
    EXPECT_FALSE(w.Get<Building>("Hut").InLight) << "the growth's end must not light it again";
}

TEST(LighthouseZone, TheLitBuildingsAreThoseInsideTheZoneOfTheLevel) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode(), Sun(), LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2)),
                        BuildingNode("Near", {0, 0, 6}, 0, WoodSteps(1)),
                        BuildingNode("Far", {0, 0, 12}, 0, WoodSteps(1))}),
             LightAndConstruction);
    // Marked at once, with the size the light grows to.
    EXPECT_TRUE(w.Get<Building>("Near").InLight);
    EXPECT_FALSE(w.Get<Building>("Far").InLight);
}

TEST(LighthouseZone, ARestoredLighthouseKeepsItsBuildingsShownAndRegrowsItsLight) {
    // Builds the same level twice, authored at level 0 both times, so a difference after the
    // relaunch can come from the saved record alone.
    auto level = [] {
        return LevelNode({PlayerNode(), Sun(), Node("Shed"),
                          LighthouseNode("Tower", {0, 0, 0}, 0, WoodSteps(3), {"Shed"})});
    };
    IslandWorld w;
    w.Launch(level(), LightAndConstruction);
    ASSERT_FALSE(w.Find("Shed").activeSelf());
    // The tower is the only building, so its save is entry 0. Level 2 of 3 steps must show "Visual
    // L2" and give a radius of (10 + 5 x 2) / 2 = 10.
    w.Record().BuildingUpgradeSaves.at(0)->Level = 2;

    w.Relaunch(level(), LightAndConstruction);
    EXPECT_TRUE(w.Find("Shed").activeSelf()) << "the saved level counts, not the authored one";
    EXPECT_TRUE(w.Find("Tower/Visual L2").activeSelf());
    w.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(LighthouseLight::ZoneRadius(w.Get<Lighthouse>("Tower")), 10.0f);
}

TEST(ZoomOutLighthouseUpgrade, ShowsTheLighthouseWithInputLockedForTheDelay) {
    IslandWorld w;
    ZoomOutLighthouseUpgrade* zoom = nullptr;
    w.Launch(LevelNode({PlayerNode(), Sun(), LighthouseNode("Tower", {6, 0, 8}, 1, WoodSteps(2)),
                        Hidden(Node("Shot", {{{"type", "VirtualCamera"}}}))}),
             [&](engine::GameObject& state) {
                 // The level's nodes can already be found when this setup runs, so the camera can
                 // be looked up here. It must be assigned before the signal is dispatched.
                 zoom = &IslandWorld::Add<ZoomOutLighthouseUpgrade>(state);
                 zoom->camera = &w.Get<engine::VirtualCamera>("Shot");
                 zoom->offset = {0, 10, -8};
                 zoom->delay = 1.5f;
             });
    // Sent by hand, so the shot is tested without paying for an upgrade. Input lock, camera and
    // position must all be set within the dispatch, as no step follows it.
    w.scene().Module<engine::SignalHub>().Get<OnLighthouseUpgradeSignal>().Dispatch(
        engine::Ref<Lighthouse>(&w.Get<Lighthouse>("Tower")));
    EXPECT_TRUE(w.Game().InputDisable);
    EXPECT_TRUE(w.Find("Shot").activeSelf());
    // Lighthouse position plus offset: (6, 0, 8) + (0, 10, -8) = (6, 10, 0).
    EXPECT_EQ(w.Find("Shot").transform().position(), engine::Vec3(6, 10, 0));

    // 1.4 seconds is just short of the 1.5 delay and 1.55 just past it, so the two checks bracket
    // the release.
    w.StepSeconds(1.4f);
    EXPECT_TRUE(w.Game().InputDisable);
    w.StepSeconds(0.15f);
    EXPECT_FALSE(w.Game().InputDisable);
    EXPECT_FALSE(w.Find("Shot").activeSelf());
}
