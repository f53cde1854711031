/*
 * Tests the zones that fill while the player stands in them and then ask for a delivery or board a
 * trolley. ZoneWorld counts requests and exits through listeners, and the tests move the player in
 * and out and let time pass. Only the request is observed, so nothing needs to be carried. The
 * checks cover leaving early, coming back, one completion per entry, other objects in the zone and
 * the two zone types.
 */
#include <gtest/gtest.h>

#include <vector>

#include "construction/BuildingSystem.h"
#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/world/Building.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

const engine::Vec3 kSite{0, 0, 0};
const engine::Vec3 kAway{0, 0, -60};

void Construction(engine::GameObject& state) {
    IslandWorld::Add<BuildingSystem>(state);
}

// One building site and a player far away; counts deliveries asked for and zone exits.
struct ZoneWorld {
    // Listeners are attached after Launch, once the scene and its zone exist. They capture this,
    // so the object must stay where it was built.
    explicit ZoneWorld(Json site = BuildingNode("Site", kSite, 0, WoodSteps(1))) {
        w.Launch(LevelNode({PlayerNode(), site}), Construction);
        w.scene().Module<engine::SignalHub>().Get<OnPutResourceForBuildingSignal>().AddListener(
            [this](engine::Ref<Building>) { ++deliveries; });
        w.Get<FillZoneComponent>("Site/Zone").OnFillExit.Add([this] { ++exits; });
    }
    float Fill() { return w.Get<engine::UiImage>("Site/Zone").fillAmount; }
    void Enter() { w.PlacePlayer(ZoneSpot(kSite)); }
    void Leave() { w.PlacePlayer(kAway); }

    IslandWorld w;
    int deliveries = 0;
    int exits = 0;
};

}  // namespace

TEST(FillZone, LeavingBeforeItIsFullCompletesNothingAndEmptiesInAFifthOfTheTime) {
    ZoneWorld z;
    z.Enter();
    z.w.StepSeconds(0.5f);
    EXPECT_GT(z.Fill(), 0.3f);
    EXPECT_LT(z.Fill(), 1.0f);

    z.Leave();
    // The zone should be empty after a fifth of its fill time. The checks at 0.1 and 0.25 seconds
    // after leaving lie on either side of that moment.
    z.w.StepSeconds(0.1f);
    EXPECT_EQ(z.exits, 1);
    EXPECT_GT(z.Fill(), 0.0f) << "still emptying";
    z.w.StepSeconds(0.15f);
    EXPECT_EQ(z.Fill(), 0.0f) << "empty after timeToFill / 5";
    z.w.StepSeconds(1.0f);
    EXPECT_EQ(z.deliveries, 0);
}

TEST(FillZone, ComingBackWhileItEmptiesFillsOnFromThereOverTheWholeTime) {
    ZoneWorld z;
    z.Enter();
    z.w.StepSeconds(0.5f);
    z.Leave();
    z.w.StepSeconds(0.1f);
    const float left = z.Fill();
    ASSERT_GT(left, 0.0f);

    z.Enter();
    z.w.Step(3);
    EXPECT_GT(z.Fill(), left) << "filling again from where it was";
    // Re-entry keeps the fill amount but restarts the full duration. Three frames and 0.85 seconds
    // must not complete it, and another 0.2 seconds must.
    z.w.StepSeconds(0.85f);
    EXPECT_EQ(z.deliveries, 0) << "the whole fill time, not the rest of it";
    z.w.StepSeconds(0.2f);
    EXPECT_EQ(z.deliveries, 1);
}

TEST(FillZone, OneCompletionPerEntryAndNoneForAFinishedWholeBuilding) {
    struct Case {
        const char* what;
        bool finished;
        float health;  // of 100
        // Requests expected for each stay in the zone, however long it lasts.
        int perEntry;
    };
    const Case cases[] = {{"an unfinished building asks", false, 100, 1},
                          {"a finished whole building does not", true, 100, 0},
                          {"a finished damaged one asks (a repair)", true, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneWorld z;
        auto& site = z.w.Get<Building>("Site");
        // Sets the state directly instead of playing through the deliveries. The zone's decision
        // depends on it only when the fill completes.
        site.AllBuildingPartCompleted = c.finished;
        site.Health = c.health;
        z.Enter();
        // Long enough for several fills, so a zone that started over by itself would be counted
        // more than once.
        z.w.StepSeconds(3.0f);
        EXPECT_EQ(z.deliveries, c.perEntry) << "standing on gives nothing more";
        EXPECT_EQ(z.Fill(), 0.0f) << "the building empties its zone on completion";
        z.Leave();
        z.w.StepSeconds(0.3f);
        z.Enter();
        z.w.StepSeconds(1.1f);
        // Leaving arms the zone again: the second stay adds the same number, giving 2, 0 and 2 for
        // the three cases.
        EXPECT_EQ(z.deliveries, 2 * c.perEntry);
    }
}

// A crate with its own collider enters and leaves the zone. Neither a fill, a request nor an exit
// may result.
TEST(FillZone, OnlyThePlayerFillsIt) {
    ZoneWorld z(BuildingNode("Site", kSite, 0, WoodSteps(1)));
    engine::GameObject& crate = z.w.scene().CreateObject("Crate");
    crate.AddComponent<engine::SphereCollider>().radius = 0.5f;
    crate.transform().SetPosition(ZoneSpot(kSite));
    z.w.StepSeconds(1.5f);
    crate.transform().SetPosition(kAway);
    z.w.Step(3);
    EXPECT_EQ(z.Fill(), 0.0f);
    EXPECT_EQ(z.deliveries, 0);
    EXPECT_EQ(z.exits, 0);
}

TEST(FillZone, APlainZoneStaysFullWhileATrolleyZoneBoardsAndEmpties) {
    IslandWorld w;
    auto zone = [](const char* name, const char* type) {
        Json node = Zone(name, type);
        node["name"] = name;
        // Points the fill at the zone's own image, since the node is renamed here. It relies on
        // the zone component being third in the list.
        node["components"][2]["fill"] = Path(name);
        return node;
    };
    Json boarding = zone("Boarding", "TrolleyFillZoneComponent");
    boarding["components"][2]["Trolley"] = Path("Cart");
    w.Launch(LevelNode({PlayerNode(), zone("Shop Zone", "FillZoneComponent"), boarding,
                        Node("Cart", {{{"type", "Trolley"}}}, Json::array(), {0, 0, 50})}),
             Construction);
    int shopCompletions = 0, boardCompletions = 0;
    std::vector<Trolley*> boarded;
    w.Get<FillZoneComponent>("Shop Zone").OnFillComplete.Add([&] { ++shopCompletions; });
    auto& trolleyZone = w.Get<TrolleyFillZoneComponent>("Boarding");
    trolleyZone.OnFillComplete.Add([&] { ++boardCompletions; });
    // Keeps the trolley's address, so the check below proves that the linked cart was reported,
    // exactly once.
    trolleyZone.OnFillCompleteTrolley.Add(
        [&](engine::Ref<Trolley> t) { boarded.push_back(t.get()); });

    w.PlacePlayer({0, 0, -4});  // both zones sit at (0, 0, -4)
    w.StepSeconds(1.5f);
    EXPECT_EQ(shopCompletions, 1);
    EXPECT_EQ(w.Get<engine::UiImage>("Shop Zone").fillAmount, 1.0f) << "full while standing";
    EXPECT_EQ(boarded, std::vector<Trolley*>{&w.Get<Trolley>("Cart")});
    EXPECT_EQ(boardCompletions, 0) << "a trolley zone reports its trolley instead";
    EXPECT_EQ(w.Get<engine::UiImage>("Boarding").fillAmount, 0.0f) << "and empties itself";

    // The plain zone stayed full only because the player stood in it; leaving empties it.
    w.PlacePlayer({0, 0, -60});
    w.StepSeconds(0.3f);
    EXPECT_EQ(w.Get<engine::UiImage>("Shop Zone").fillAmount, 0.0f);
}
