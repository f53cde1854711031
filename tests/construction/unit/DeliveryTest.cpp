/*
 * Tests how a building takes in resources and rises a level. A test sets the carried amounts with
 * Carry, sends the request signal with Deliver and steps the world. BuildingSystem then pays from
 * the record, sends pooled pieces flying and raises the building when its step is paid. Results
 * are read back from the record, the piece pools, the saved level, the panel and the analytics
 * events. Three frames are enough for payment and take-off, while 1.2 seconds lets the pieces
 * land. The LevelUp tests use zero prices to reach the rise without a flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "construction/BuildingSystem.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "engine/graphics/MeshDataRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/haptics/Haptics.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiText.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

const engine::Vec3 kSite{0, 0, 10};

// The flights and the building system, reached from the tests.
struct DeliveryWorld {
    // The member defaults are applied before this body runs, so the nullptr of system cannot
    // overwrite the pointer that the callback stores during Launch.
    explicit DeliveryWorld(Json level) {
        w.Launch(level, [this](engine::GameObject& state) {
            IslandWorld::Add<LighthouseSystem>(state);
            system = &IslandWorld::Add<BuildingSystem>(state);
            system->BuildingUpgradeEffect =
                engine::TemplateRef("Prefabs/Construction/BuildingUpgradeEffect");
        });
    }
    // The outer list holds the steps and each inner list the prices of one step: {{{"Wood", 25}},
    // {{"Wood", 10}}} is 25 wood for level 1, then 10 for level 2.
    static Json Site(const std::vector<Step>& steps) {
        return LevelNode({PlayerNode({0, 0, 0}), BuildingNode("Site", kSite, 0, steps)});
    }

    // Replaces what is carried instead of adding to it. The stack gets one entry per piece of wood
    // and stone and none for money, so Carry(3, 0, 10) leaves a stack of 3. Wood and stone must
    // not be negative, because their sum is cast to an unsigned size.
    void Carry(int wood, int stone, int money = 0) {
        w.Record().Wood->Value = wood;
        w.Record().Stone->Value = stone;
        w.Record().Money->Value = money;
        w.Game().Stack.assign(static_cast<std::size_t>(wood + stone), 1);
    }
    // Only sends the request. The lock is raised during the dispatch, but payment, flights and the
    // rise need frames, so step the world before checking them.
    void Deliver(const std::string& building = "Site") {
        w.scene().Module<engine::SignalHub>().Get<OnPutResourceForBuildingSignal>().Dispatch(
            engine::Ref<Building>(&w.Get<Building>(building)));
    }
    // Flight objects of a resource, and how many of them are in the air.
    std::size_t Made(ResourceType type) {
        // Looks the type up with find, so asking about a resource that never flew does not add an
        // empty pool to the system under test.
        auto it = system->resourceTypesPool.find(type);
        return it == system->resourceTypesPool.end() ? 0 : it->second.size();
    }
    std::size_t Flying(ResourceType type) {
        auto it = system->resourceTypesPool.find(type);
        if (it == system->resourceTypesPool.end()) return 0;
        // Landed pieces stay in the pool as inactive objects, so only active ones count as flying.
        return std::count_if(it->second.begin(), it->second.end(),
                             [](const auto& o) { return o && o->activeSelf(); });
    }
    // Gives the live price entry, not a copy: step counts upgrades from 0 and j counts the
    // resources within that step. Both must exist, as nothing checks them here.
    Corvel::ResourceTypeForBuildingUpgrade& Entry(std::size_t step, std::size_t j,
                                                  const std::string& building = "Site") {
        return *w.Get<Building>(building)
                    .BuildingUpgradsHolder()
                    ->BuildingUpgrads[step]
                    ->ResourceTypeForBuildingUpgrade[j];
    }
    int Level(const std::string& building = "Site") {
        return w.Get<Building>(building).BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level;
    }
    // Keeps the order of the module's list, so back() is the latest event.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : w.scene().Module<engine::AnalyticsModule>().sent())
            names.push_back(e.name);
        return names;
    }

    IslandWorld w;
    BuildingSystem* system = nullptr;
};

}  // namespace

// The step wants wood and only stone is carried. The request still runs to its end: the stone
// stays, the lock is freed and exactly one save is made.
TEST(Delivery, CarryingNothingTheStepNeedsFliesNothingButClearsTheLockAndSaves) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 5}}}));
    d.Carry(0, 4);
    const int saves = d.w.saves;
    d.Deliver();
    EXPECT_TRUE(d.system->resourceTransitions);
    d.w.Step(3);
    EXPECT_FALSE(d.system->resourceTransitions);
    EXPECT_EQ(d.Made(ResourceType::Wood) + d.Made(ResourceType::Stone), 0u);
    EXPECT_EQ(d.w.Record().Stone->Value, 4);
    EXPECT_EQ(d.w.Game().Stack.size(), 4u);
    EXPECT_EQ(d.w.saves, saves + 1);
}

TEST(Delivery, OnlyTheMissingAmountFliesOnePooledPieceEachAndTheBuildingRisesOnTheLast) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 25}}, {{"Wood", 10}}}));
    // 25 of the 30 wood are owed, so 5 must remain both in the record and on the stack, already
    // while the pieces are still in the air.
    d.Carry(30, 0);
    d.Deliver();
    d.w.Step(3);
    EXPECT_EQ(d.w.Record().Wood->Value, 5);
    EXPECT_EQ(d.w.Game().Stack.size(), 5u);
    EXPECT_EQ(d.Flying(ResourceType::Wood), 25u) << "every piece in the air at once";

    // The panel counts down one piece per landing.
    std::vector<int> shown;
    for (int frame = 0; frame < 70; ++frame) {
        d.w.Step();
        // Stopping at the rise keeps the readings to the first step's countdown. The second step
        // has a price of its own, which would break the falling order checked below.
        if (d.Level() != 0) break;
        const std::string text = d.w.Get<engine::UiText>("Site/Panel/Wood Row/Price").text;
        // Stores a reading only when it differs from the last one. Pieces that land in the same
        // frame skip numbers, so the list need not hold every value from 25 down.
        if (shown.empty() || std::stoi(text) != shown.back()) shown.push_back(std::stoi(text));
    }
    EXPECT_EQ(d.Level(), 1) << "all landed within two hops of at most 0.5 s";
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown.front(), 25);
    // Read from back to front the values must ascend, which means the panel never counted upwards.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    // Current counts up to the price while the panel shows what is left, so 25 here matches a row
    // that has run down.
    EXPECT_EQ(d.Entry(0, 0).Current, 25);
    EXPECT_EQ(d.Flying(ResourceType::Wood), 0u);

    // The next step reuses the idle pieces.
    d.Carry(10, 0);
    d.Deliver();
    d.w.StepSeconds(1.2f);
    EXPECT_EQ(d.Level(), 2);
    // Ten pieces were needed and 25 lay idle, so the pool must not have grown.
    EXPECT_EQ(d.Made(ResourceType::Wood), 25u);
}

// A partial payment is kept in the entry's Current between deliveries, so the step can be paid in
// several goes.
TEST(Delivery, WoodNowAndStoneLaterCompletesOnTheLastStone) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 3}, {"Stone", 2}}}));
    d.Carry(3, 0);
    d.Deliver();
    d.w.StepSeconds(1.2f);
    EXPECT_EQ(d.Entry(0, 0).Current, 3);
    EXPECT_EQ(d.Level(), 0);
    // The lock has to be free although the step is unfinished, or the second delivery would be
    // dropped.
    EXPECT_FALSE(d.system->resourceTransitions);

    // Four more wood are carried on purpose: with 3 of 3 paid, none of them may be taken.
    d.Carry(4, 2);
    d.Deliver();
    d.w.Step(3);
    EXPECT_EQ(d.w.Record().Wood->Value, 4) << "the wood is paid already";
    EXPECT_EQ(d.Flying(ResourceType::Stone), 2u);
    d.w.StepSeconds(1.2f);
    EXPECT_EQ(d.Level(), 1);
    // The site has a single step, so level 1 is also its last.
    EXPECT_TRUE(d.w.Get<Building>("Site").AllBuildingPartCompleted);
    EXPECT_FALSE(d.w.Find("Site/Panel").activeSelf()) << "the last level hides the panel";
}

TEST(Delivery, AStepWithNothingToPayRisesAtOnce) {
    // Both prices of the first step are zero, so the request alone completes it. The second step
    // keeps the building from being finished.
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 0}, {"Stone", 0}}, {{"Wood", 4}}}));
    d.Deliver();
    d.w.Step(3);
    EXPECT_EQ(d.Level(), 1);
    EXPECT_EQ(d.Made(ResourceType::Wood) + d.Made(ResourceType::Stone), 0u) << "nothing flew";
    EXPECT_TRUE(d.w.Find("Site/Visual L1").activeSelf());
    EXPECT_FALSE(d.w.Find("Site/Site").activeSelf());
    // Under the default tuning level 1 has a maximum of 150, and the rise leaves health at that
    // new maximum.
    EXPECT_EQ(d.w.Get<Building>("Site").Health, 150.0f);
    EXPECT_EQ(d.w.Get<Building>("Site").HealthMax, 150.0f);
    EXPECT_TRUE(d.w.Get<Building>("Site").Activate);
}

// Money is paid from the record alone: 10 less 4 leaves 6, while the three stack entries for the
// wood stay.
TEST(Delivery, CoinsComeFromTheMoneyAndLeaveTheCarriedStackAlone) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Money", 4}}}));
    d.Carry(3, 0, 10);
    d.Deliver();
    d.w.Step(3);
    EXPECT_EQ(d.w.Record().Money->Value, 6);
    EXPECT_EQ(d.w.Game().Stack.size(), 3u);
    EXPECT_EQ(d.Flying(ResourceType::Money), 4u);
    d.w.StepSeconds(1.2f);
    EXPECT_EQ(d.Level(), 1);
}

TEST(Delivery, ARequestWhileAnotherIsUnderwayIsDropped) {
    // The step of "Other" costs nothing, so it would rise within a few frames if its request were
    // accepted or queued. Level 0 at the end shows that it was dropped.
    DeliveryWorld d(
        LevelNode({PlayerNode({0, 0, 0}), BuildingNode("Site", kSite, 0, {{{"Wood", 2}}}),
                   BuildingNode("Other", {10, 0, 10}, 0, {{{"Wood", 0}}})}));
    d.Carry(2, 0);
    d.Deliver("Site");
    d.w.Step(3);
    d.Deliver("Other");  // the pieces for "Site" have not landed yet
    d.w.StepSeconds(1.2f);
    EXPECT_EQ(d.Level("Site"), 1);
    EXPECT_EQ(d.Level("Other"), 0);
}

// The first delivery completes the only step. A later one must take no wood, write no save and
// leave the lock down.
TEST(Delivery, AFinishedBuildingTakesNoMore) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 0}}}));
    d.Deliver();
    d.w.Step(3);
    ASSERT_EQ(d.Level(), 1);
    const int saves = d.w.saves;
    d.Carry(5, 0);
    d.Deliver();
    d.w.StepSeconds(1.0f);
    EXPECT_EQ(d.Level(), 1);
    EXPECT_EQ(d.w.Record().Wood->Value, 5);
    EXPECT_EQ(d.w.saves, saves);
    EXPECT_FALSE(d.system->resourceTransitions);
}

// Runs two free upgrades in a fresh world for each case. The first checks event, counter, haptics
// and saves with a quest active that does not match; the second checks progress with the matching
// quest.
TEST(LevelUp, EachKindOfBuildingReportsAndCountsItself) {
    struct Case {
        const char* what;
        std::string building;
        // Level given in the level data, so the first delivery must end one above it.
        int authoredLevel;
        // Index of the quest that this kind of upgrade advances.
        int quest;
        std::string event;
        // Counter in the player record that the first upgrade brings to 1, or null where the case
        // has none to check.
        int Corvel::PlayerData::*counter;
    };
    const std::vector<Case> cases = {
        {"a lighthouse lit", "Second Tower", 0, 9, "build_lighthouse2",
         &Corvel::PlayerData::LighthousOpenedCount},
        {"a lighthouse raised", "First Tower", 1, 2, "upgrade_lighthouse1_lvl2", nullptr},
        {"a trolley line", "Line", 0, 10, "build_trolley1",
         &Corvel::PlayerData::TrolleyBuildCompletedCount},
        {"a shop", "Shop", 0, 3, "build_shop1", nullptr},
        {"a helper house", "House", 0, 14, "build_house1",
         &Corvel::PlayerData::HouseBuildCompletedCount},
    };
    // Three free steps cover both deliveries even from level 1, which uses the second and third.
    // The paid fourth step then still lies ahead, so no case ends on a finished building.
    const std::vector<Step> free = {{{"Wood", 0}}, {{"Wood", 0}}, {{"Wood", 0}}, {{"Wood", 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json shop = BuildingNode("Shop", {30, 0, 0}, 0, free, "Building",
                                 {{{"type", "UpgradeShop"}, {"Building", Path("Shop")}}});
        Json line = BuildingNode("Line", {30, 0, 20}, 0, free, "TrolleyBuilding");
        // Relies on the building component being the first in the node's list.
        line["components"][0]["TrolleyFillZoneComponent"] = Path("Line/Boarding");
        line["children"].push_back(Node("Cart", {{{"type", "Trolley"}}}));
        // The zone starts hidden, so finding it active later shows that the upgrade opened it.
        line["children"].push_back(Hidden(Node(
            "Boarding", {{{"type", "TrolleyFillZoneComponent"}, {"Trolley", Path("Line/Cart")}}})));
        // The player stands far from the buildings, so the requests come from Deliver and not from
        // a zone being filled.
        DeliveryWorld d(LevelNode(
            {PlayerNode({0, 0, -60}),
             LighthouseNode("First Tower", {-30, 0, 0}, c.authoredLevel, free),
             LighthouseNode("Second Tower", {-30, 0, 40}, 0, free, {"Shed"}), Node("Shed"), shop,
             line, BuildingNode("House", {30, 0, 40}, 0, free, "HelperBuilding")}));
        // Another quest is active for the first upgrade, the right one for the second.
        d.w.Record().QuestSave = std::make_shared<Corvel::QuestSave>();
        // The offset matches no case in the table: quest 9 becomes 109, for example. Progress must
        // therefore stay 0 after the first upgrade.
        d.w.Record().QuestSave->Index = c.quest + 100;
        std::vector<Lighthouse*> shots;
        d.w.scene().Module<engine::SignalHub>().Get<OnLighthouseUpgradeSignal>().AddListener(
            [&shots](engine::Ref<Lighthouse> l) { shots.push_back(l.get()); });
        // Baselines are taken after the launch, so pulses and saves made while loading do not
        // count.
        const int pulses = d.w.scene().Module<engine::Haptics>().pulseCount();
        const int saves = d.w.saves;

        d.Deliver(c.building);
        d.w.Step(3);
        EXPECT_EQ(d.Level(c.building), c.authoredLevel + 1);
        // Calling back() on an empty list is undefined, so the test has to stop here if nothing
        // was sent.
        ASSERT_FALSE(d.Events().empty());
        EXPECT_EQ(d.Events().back(), c.event);
        if (c.counter) {
            EXPECT_EQ(d.w.Record().*c.counter, 1);
        }
        EXPECT_EQ(d.w.scene().Module<engine::Haptics>().pulseCount(), pulses + 1);
        EXPECT_GE(d.w.saves, saves + 2) << "the upgrade saves, then the delivery";
        EXPECT_EQ(d.w.Record().QuestSave->CollectedProgress, 0);

        d.w.Record().QuestSave->Index = c.quest;
        d.Deliver(c.building);
        d.w.Step(3);
        // Quest 9 counts lighting a tower. The second delivery raises the lit tower from 1 to 2,
        // so its progress stays 0, while the other cases count this upgrade as well.
        EXPECT_EQ(d.w.Record().QuestSave->CollectedProgress, c.quest == 9 ? 0 : 1)
            << "a lighthouse is lit only once";
        if (c.building == "Second Tower") {
            // Lighting and raising both send the signal, but only the lighting adds to the opened
            // count below.
            EXPECT_EQ(shots.size(), 2u);
            EXPECT_TRUE(d.w.Find("Shed").activeSelf()) << "revealed when it is lit";
            EXPECT_EQ(d.w.Record().LighthousOpenedCount, 1);
            d.w.StepSeconds(1.1f);
            // The tower is at level 2 by now, where the radius is 10; at level 1 it is 7.5.
            EXPECT_FLOAT_EQ(LighthouseLight::ZoneRadius(d.w.Get<Lighthouse>("Second Tower")),
                            10.0f);
            EXPECT_EQ(d.w.Find("Shed").transform().localScale(), engine::Vec3(1.0f));
        }
        if (c.building == "Line") {
            EXPECT_TRUE(d.w.Find("Line/Boarding").activeSelf()) << "the boarding zone opens";
        }
    }
}

TEST(LevelUp, TheNewLookBouncesInAndAnEffectFollows) {
    DeliveryWorld d(DeliveryWorld::Site({{{"Wood", 0}}, {{"Wood", 1}}}));
    // A scale other than 1 shows that the bounce returns to the object's own size and not to a
    // fixed one.
    d.w.Find("Site/Visual L1").transform().SetLocalScale(engine::Vec3(2.0f));
    d.Deliver();
    d.w.Step(3);
    const float during = d.w.Find("Site/Visual L1").transform().localScale().x;
    EXPECT_LT(during, 2.0f);
    // The effect must not exist while the bounce is still running.
    EXPECT_EQ(d.w.scene().FindByPath("Building Upgrade Effect"), nullptr);
    d.w.StepSeconds(0.6f);
    EXPECT_EQ(d.w.Find("Site/Visual L1").transform().localScale(), engine::Vec3(2.0f));
    engine::GameObject* effect = d.w.scene().FindByPath("Building Upgrade Effect");
    ASSERT_NE(effect, nullptr);
    // One unit above the site, which is (0, 1, 10).
    EXPECT_EQ(effect->transform().position(), kSite + engine::Vec3(0, 1, 0));
}

TEST(LevelUp, ATrolleyLineLaysItsTrackWhenBuiltAndAgainAfterARestart) {
    // Builds the same level twice, for the first launch and for the restart. The track sits 2
    // along z from the line at (30, 0, 20), and its anchors and handles lie on the z axis, so the
    // path runs straight from z = 22 to z = 28.
    auto level = [] {
        Json line = BuildingNode("Line", {30, 0, 20}, 0, {{{"Wood", 0}}}, "TrolleyBuilding");
        line["components"][0]["trackPath"] = Path("Line/Track");
        line["children"].push_back(Node(
            "Track",
            {{{"type", "BezierPath"},
              {"anchors",
               {{{"position", {0, 0, 0}}, {"handleIn", {0, 0, -2}}, {"handleOut", {0, 0, 2}}},
                {{"position", {0, 0, 6}}, {"handleIn", {0, 0, -2}}, {"handleOut", {0, 0, 2}}}}}}},
            Json::array(), {0, 0, 2}));
        return LevelNode({PlayerNode({0, 0, -60}), line});
    };
    // The drawn parts of the track: material and the span of its vertices in the world.
    struct Part {
        std::string material;
        engine::Vec3 lo, hi;
    };
    // Gives an empty list both when the visual does not exist and when its meshes have no
    // triangles.
    auto parts = [](IslandWorld& w) {
        std::vector<Part> out;
        engine::GameObject* track = w.Find("Line/Track").FindChild("Track Visual");
        if (!track) return out;
        for (const auto* r : track->GetComponentsInChildren<engine::MeshDataRenderer>()) {
            if (!r->meshData() || r->meshData()->triangleCount() == 0) continue;
            // The limits start inverted, so the first vertex replaces both of them.
            Part part{r->material.name, engine::Vec3(1e9f), engine::Vec3(-1e9f)};
            for (const engine::Vec3& p : r->meshData()->positions) {
                const engine::Vec3 world(r->worldMatrix() * engine::Vec4(p, 1.0f));
                part.lo = glm::min(part.lo, world);
                part.hi = glm::max(part.hi, world);
            }
            out.push_back(part);
        }
        return out;
    };
    // A failed ASSERT leaves only this lambda, which must return void for it. It keeps laid[0] and
    // laid[1] from being read when parts are missing.
    auto expectLaid = [](const std::vector<Part>& laid) {
        ASSERT_EQ(laid.size(), 2u);
        EXPECT_EQ(laid[0].material, "Wood");   // sleepers
        EXPECT_EQ(laid[1].material, "Metal");  // rails
        for (const Part& p : laid) {
            // Along the 6 long path from (30, 0, 22), a track 1.2 wide (sleepers a bit wider).
            EXPECT_NEAR(p.lo.x, 30.0f - 0.8f, 0.25f);
            EXPECT_NEAR(p.hi.x, 30.0f + 0.8f, 0.25f);
            EXPECT_GT(p.lo.z, 21.5f);
            EXPECT_LT(p.hi.z, 28.5f);
            // The two checks above only bound the ends; this one makes sure the track covers
            // nearly the whole path.
            EXPECT_GT(p.hi.z - p.lo.z, 5.5f);
        }
    };
    DeliveryWorld d(level());
    EXPECT_TRUE(parts(d.w).empty()) << "nothing laid before it is built";
    d.Deliver("Line");
    d.w.Step(3);
    expectLaid(parts(d.w));

    // No delivery follows the restart, so the track must come from the restored state. The
    // callback does not update d.system, so reach this world through d.w only.
    d.w.Relaunch(level(),
                 [](engine::GameObject& state) { IslandWorld::Add<BuildingSystem>(state); });
    SCOPED_TRACE("a restored line shows its track");
    expectLaid(parts(d.w));
}
