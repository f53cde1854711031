/*
 * Checks what a zone's completion sets off in buildings and trolley lines, and how a helper house
 * counts its pile, using small JSON scenes loaded into fresh worlds. Completion is raised or
 * invoked by hand, so no test waits for a zone to fill; frames are stepped to watch the emptying
 * that follows or to let a destroyed component go. Requests for a resource are observed through
 * the world's signal, the other effects by reading the scene objects back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/support/WorldScene.h"
#include "data/world/Building.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "engine/graphics/MeshDataRenderer.h"

using world_test::WorldScene;

namespace {

// A building whose zone image is full and empties in 1 / 5 s.
std::string BuildingWithZone(bool allBuilt, float health, float healthMax) {
    return R"({"name": "Site", "components": [{"type": "Building", "BuildZone": {"path": "Zone"},
        "AllBuildingPartCompleted": )" +
           std::string(allBuilt ? "true" : "false") + R"(, "Health": )" + std::to_string(health) +
           R"(, "HealthMax": )" + std::to_string(healthMax) + R"(}],
      "children": [{"name": "Zone", "components": [
        {"type": "UiImage", "fillAmount": 1},
        {"type": "FillZoneComponent", "fill": {"path": "Zone"}, "timeToFill": 1}]}]})";
}

// Keeps the buildings the signal names, in order and with repeats, so a test can tell one request
// from two. The listener captures this, so the object must stay where it was built for as long as
// the signal can be raised.
struct Deliveries {
    std::vector<Building*> heard;
    explicit Deliveries(WorldScene& world) {
        world.Signal<OnPutResourceForBuildingSignal>().AddListener(
            [this](engine::Ref<Building> b) { heard.push_back(b.get()); });
    }
};

}  // namespace

TEST(Building, AFilledZoneEmptiesAndAsksForADeliveryUnlessFinishedAndWhole) {
    struct Case {
        const char* what;
        bool allBuilt;
        float health, healthMax;
        bool delivers;
    };
    // A delivery is expected when the building is unfinished or its health is below the maximum.
    // Finished with 10 of 10 meets neither condition; finished with 4 of 10 meets the second.
    const Case cases[] = {
        {"unfinished", false, 10, 10, true},
        {"finished and whole", true, 10, 10, false},
        {"finished but damaged: a repair", true, 4, 10, true},
        {"unfinished and damaged", false, 4, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldScene world;
        Deliveries deliveries(world);
        engine::GameObject& site = world.Load(BuildingWithZone(c.allBuilt, c.health, c.healthMax));
        auto* zone = site.FindChild("Zone")->GetComponent<FillZoneComponent>();
        auto* image = site.FindChild("Zone")->GetComponent<engine::UiImage>();

        zone->OnFillComplete.Raise();
        // Comparing the whole list also fails on a second request, or on one that names another
        // building.
        EXPECT_EQ(deliveries.heard, c.delivers
                                        ? std::vector<Building*>{site.GetComponent<Building>()}
                                        : std::vector<Building*>{});
        world.Step(5);  // 0.1 s of the 0.2 s emptying
        EXPECT_GT(image->fillAmount, 0.0f);
        EXPECT_LT(image->fillAmount, 1.0f);
        // At 0.02 s a frame, 5 + 6 frames make 0.22 s, just past the 0.2 s needed, so the image
        // must have reached zero by now.
        world.Step(6);
        EXPECT_FLOAT_EQ(image->fillAmount, 0.0f) << "the zone empties in timeToFill / 5";
    }
}

TEST(Building, AZoneThatOutlivesItsBuildingCompletesQuietly) {
    WorldScene world;
    Deliveries deliveries(world);
    engine::GameObject& site = world.Load(BuildingWithZone(false, 1, 1));
    auto* zone = site.FindChild("Zone")->GetComponent<FillZoneComponent>();
    // Just the Building component is destroyed; the Zone child and its FillZoneComponent stay, so
    // the zone pointer can still be used below.
    world.scene().Destroy(*site.GetComponent<Building>());
    world.Step();

    zone->OnFillComplete.Raise();
    EXPECT_TRUE(deliveries.heard.empty());
}

TEST(HelperBuilding, HasASlotWhileThePilePointHoldsFewerPiecesThanTheCapacity) {
    // With a capacity of 2, 0 and 1 pieces leave a slot, 2 is the boundary that must already
    // refuse, and 3 covers a pile above the capacity.
    for (int pieces : {0, 1, 2, 3}) {
        WorldScene world;
        engine::GameObject& house = world.Load(R"({"name": "House", "components": [
            {"type": "HelperBuilding", "ResourceCapacity": 2,
             "PointForCollectResource": {"path": "Pile"}}], "children": [{"name": "Pile"}]})");
        for (int i = 0; i < pieces; ++i)
            world.scene().CreateObject("Piece", house.FindChild("Pile"));
        EXPECT_EQ(house.GetComponent<HelperBuilding>()->HasSlotForResource(), pieces < 2)
            << pieces << " pieces";
    }
    WorldScene world;
    engine::GameObject& house =
        world.Load(R"({"name": "House", "components": [{"type": "HelperBuilding"}]})");
    EXPECT_FALSE(house.GetComponent<HelperBuilding>()->HasSlotForResource())
        << "no pile point, no room";
}

namespace {

// Exposes the completion step the fill tween calls.
class ProbeZone : public TrolleyFillZoneComponent {
  public:
    using TrolleyFillZoneComponent::InvokeFillCompleteEvent;
};

// Boarding starts inactive and Rails has no authored waypoints, so both effects of OnBuilding show
// up as changes. The Cart is referenced from the boarding zone, not from the TrolleyBuilding
// record.
constexpr const char* kTrolleyLine = R"({"name": "Line", "components": [
    {"type": "TrolleyBuilding", "TrolleyFillZoneComponent": {"path": "Boarding"},
     "trackPath": {"path": "Rails"}}],
  "children": [
    {"name": "Rails", "components": [{"type": "BezierPathComponent"}]},
    {"name": "Cart", "components": [{"type": "Trolley"}]},
    {"name": "Boarding", "active": false, "components": [
      {"type": "UiImage", "fillAmount": 1},
      {"type": "TrolleyFillZoneComponent", "Trolley": {"path": "Cart"},
       "fill": {"path": "Boarding"}, "timeToFill": 1}]}]})";

}  // namespace

TEST(TrolleyBuilding, BuildingLaysTheTrackAndOpensTheBoardingZone) {
    WorldScene world;
    engine::GameObject& line = world.Load(kTrolleyLine);
    auto& building = *line.GetComponent<TrolleyBuilding>();
    building.trackPath()->SetWaypoints({{0, 0, 0}, {0, 0, 5}, {4, 0, 10}});
    // A missing Track Visual or a part without mesh data counts as zero, so the same lambda works
    // before and after building.
    const auto laid = [&line] {
        std::size_t triangles = 0;
        if (const engine::GameObject* track = line.FindChild("Rails")->FindChild("Track Visual"))
            for (const auto* part : track->GetComponentsInChildren<engine::MeshDataRenderer>())
                triangles += part->meshData() ? part->meshData()->triangleCount() : 0;
        return triangles;
    };
    // Setting waypoints alone must lay nothing; without this check, the later one could pass on a
    // track that was already there.
    ASSERT_EQ(laid(), 0u);

    building.OnBuilding();
    EXPECT_GT(laid(), 0u);
    EXPECT_TRUE(line.FindChild("Boarding")->activeSelf());
    EXPECT_EQ(building.GetTrolley().get(), line.FindChild("Cart")->GetComponent<Trolley>());

    WorldScene bare;
    auto& alone = *bare.Load(R"({"name": "Line", "components": [{"type": "TrolleyBuilding"}]})")
                       .GetComponent<TrolleyBuilding>();
    alone.OnBuilding();  // nothing to lay, nothing to open
    EXPECT_FALSE(alone.GetTrolley());
}

TEST(TrolleyFillZoneComponent, CompletionReportsTheTrolleyInsteadOfTheBaseEventAndEmpties) {
    WorldScene world;
    // The type has to be registered before Load, because the record below names ProbeZone and also
    // sets fields of its base type.
    world.registry.Component<ProbeZone>("ProbeZone").Base<TrolleyFillZoneComponent>();
    engine::GameObject& line = world.Load(R"({"name": "Line", "children": [
        {"name": "Cart", "components": [{"type": "Trolley"}]},
        {"name": "Boarding", "components": [
          {"type": "UiImage", "fillAmount": 1},
          {"type": "ProbeZone", "Trolley": {"path": "Cart"}, "fill": {"path": "Boarding"},
           "timeToFill": 1}]}]})");
    auto& zone = *line.FindChild("Boarding")->GetComponent<ProbeZone>();
    int base = 0;
    std::vector<Trolley*> boarded;
    zone.OnFillComplete.Add([&] { ++base; });
    zone.OnFillCompleteTrolley.Add([&](engine::Ref<Trolley> t) { boarded.push_back(t.get()); });

    zone.InvokeFillCompleteEvent();
    EXPECT_EQ(base, 0);
    EXPECT_EQ(boarded, std::vector<Trolley*>{line.FindChild("Cart")->GetComponent<Trolley>()});
    // 11 frames of 0.02 s make 0.22 s, past the 0.2 s that emptying takes when timeToFill is 1.
    world.Step(11);
    EXPECT_FLOAT_EQ(line.FindChild("Boarding")->GetComponent<engine::UiImage>()->fillAmount, 0.0f)
        << "one completion, then the zone empties for the next boarding";
}
