/*
 * Runs a trolley on a 50-unit line in a small scene and checks where it stands, how a ride goes
 * and what its dump shows. Line and Hero build the JSON nodes; LineWorld launches them with the
 * building and trolley systems and counts the boarding signals. A ride test calls Board, which
 * lets the zone fill, then UntilOff, which steps frames until input is free again. InputDisable in
 * the game data ties these together: a ride sets it, UntilOff watches it, and two tests write it
 * by hand to see how the trolley reacts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "construction/BuildingSystem.h"
#include "data/signals/OnTrolleySignal.h"
#include "data/units/UnitsDump.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"
#include "lighthouses/support/IslandJson.h"
#include "support/AreaDump.h"
#include "trolleys/TrolleySystem.h"
#include "trolleys/TrolleysDump.h"

using namespace island;

namespace {

constexpr float kLength = 50.0f;
constexpr float kSpeed = 10.0f;
const engine::Vec3 kExit{2, 0, 0};  // beside the trolley, in its frame

// A straight line 50 long along +Z from the origin; its trolley's zone trails it by 4 and
// fills in a second.
Json Line(float distance) {
    const std::string t = "Line/Trolley";
    Json zone = Zone(t, "TrolleyFillZoneComponent");
    // The back reference goes into the third component of the node that Zone builds, so this index
    // depends on the order in which Zone lists them.
    zone["components"][2]["Trolley"] = Path(t);
    Json trolley =
        Node("Trolley",
             {{{"type", "Trolley"},
               {"Path", Path("Line/Track")},
               {"TrolleyFillZoneComponent", Path(t + "/Zone")},
               {"VisualMesh", Path(t + "/Cart")},
               {"LandingPoint", Path(t + "/Seat")},
               {"ExitPoint", Path(t + "/Exit")},
               {"SparksEffects", Json::array({Path(t + "/Sparks")})},
               {"Distance", distance}}},
             {Node("Cart"), Node("Seat", Json::array(), Json::array(), {0, 0.5, 0}), zone,
              Node("Exit", Json::array(), Json::array(), {kExit.x, kExit.y, kExit.z}),
              Hidden(Node("Sparks"))});
    // Anchors and handles all lie on the Z axis, so the path is straight and a distance along it
    // reads directly as z: distance 20 is the point (0, 0, 20).
    Json track = Node("Track", {{{"type", "BezierPath"},
                                 {"anchors",
                                  {{{"position", {0, 0, 0}}, {"handleOut", {0, 0, 10}}},
                                   {{"position", {0, 0, kLength}}, {"handleIn", {0, 0, -10}}}}}}});
    return Node("Line", Json::array(), {track, trolley});
}

Json Hero() {
    Json hero = PlayerNode();
    // The links are node paths: the first component finds UnitNavMesh on the Player node, and
    // UnitNavMesh finds its agent on that same node. AgentOn later reads that agent's enabled
    // flag.
    hero["components"][0]["UnitNavMesh"] = Path("Player");
    hero["components"].push_back({{"type", "UnitNavMesh"}, {"Agent", Path("Player")}});
    hero["components"].push_back({{"type", "NavMeshAgent"}});
    return hero;
}

struct LineWorld {
    explicit LineWorld(float distance) : w(Tuning()) {
        w.Launch(LevelNode({Hero(), Line(distance)}), [](engine::GameObject& state) {
            // Its zone triggers make the boarding zone fill.
            IslandWorld::Add<BuildingSystem>(state);
            IslandWorld::Add<TrolleySystem>(state);
        });
        // The listener captures this, so a LineWorld must stay where it was constructed and not be
        // copied or moved.
        w.scene().Module<engine::SignalHub>().Get<OnTrolleySignal>().AddListener(
            [this] { ++boardings; });
    }
    // Static because it runs while w is still being constructed. The speed of 10 makes the 50-unit
    // line a 5 second trip, which the timing checks rely on.
    static Json Tuning() {
        Json config = DefaultConfig();
        config["TrolleySpeed"] = kSpeed;
        return config;
    }

    ::Trolley& Cart() { return w.Get<::Trolley>("Line/Trolley"); }
    engine::GameObject& ZoneObject() { return w.Find("Line/Trolley/Zone"); }
    engine::Vec3 PlayerAt() { return w.Hero().transform().position(); }
    bool Riding() { return w.scene().FindObjectsOfType<TrolleySystem>().front()->IsRiding(Cart()); }
    bool AgentOn() { return w.Hero().gameObject().GetComponent<engine::NavMeshAgent>()->enabled(); }
    // Into the zone until it fills and the ride begins, then away from it again.
    void Board() {
        // The position is read on each call, so a second boarding at the far end goes to z = 46,
        // where the zone has moved, and not back to its starting place.
        w.PlacePlayer(ZoneObject().transform().position());
        // A second fills the zone; the extra 0.1 s lets the ride begin, so at most about that much
        // of it is over on return.
        w.StepSeconds(1.1f);
    }
    // Steps until the player may move again; the seconds that took.
    float UntilOff(float limit = 20.0f) {
        float waited = 0.0f;
        // Returns 0 at once if input is already free. The limit makes a ride that does not end
        // fail the caller's checks instead of looping for ever.
        while (w.Game().InputDisable && waited < limit) {
            w.Step();
            waited += testing_support::TestWorld::kFrame;
        }
        return waited;
    }

    IslandWorld w;
    int boardings = 0;
};

// Measures the straight distance between the points, not each axis: an error of 0.04 on two axes
// is about 0.057 and fails the default of 0.05.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float within = 0.05f) {
    EXPECT_LT(glm::length(actual - expected), within)
        << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace

TEST(TrolleyPlacement, StandsOnThePathAtItsDistanceClampedToTheEndsWithItsPartsTurned) {
    // Distances -5 and 80 fall outside the line and are placed at z = 0 and z = 50, while the
    // Distance field still has to read -5 and 80 afterwards.
    const struct {
        float distance;
        float z;
    } cases[] = {{0.0f, 0.0f}, {20.0f, 20.0f}, {-5.0f, 0.0f}, {80.0f, kLength}};
    for (const auto& c : cases) {
        LineWorld line(c.distance);
        SCOPED_TRACE(c.distance);
        ExpectNear(line.Cart().transform().position(), {0, 0, c.z});
        EXPECT_EQ(line.Cart().Distance, c.distance) << "placing keeps the authored distance";
    }
    LineWorld line(0.0f);
    const auto turned = [&line](const std::string& part, const engine::Vec3& euler) {
        const engine::Quat actual = line.w.Find(part).transform().localRotation();
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1; the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(actual, engine::EulerToQuat(euler))), 1.0f, 1e-4f) << part;
    };
    turned("Line/Trolley/Cart", {0, 0, 90});
    turned("Line/Trolley/Seat", {0, 0, 90});
    turned("Line/Trolley/Zone", {90, -90, 0});
}

TEST(TrolleyRide, CarriesThePlayerToTheFarEndAndTheZoneRidesAlongForTheWayBack) {
    LineWorld line(0.0f);
    line.Board();
    EXPECT_EQ(line.boardings, 1);
    EXPECT_TRUE(line.Riding());
    EXPECT_TRUE(line.w.Game().InputDisable);
    EXPECT_FALSE(line.AgentOn());
    EXPECT_FALSE(line.ZoneObject().activeSelf());
    EXPECT_TRUE(line.w.Find("Line/Trolley/Sparks").activeSelf());
    // The player hangs under the seat during the ride, which is how the trolley's movement carries
    // the player along; getting off has to undo this.
    EXPECT_EQ(line.w.Hero().gameObject().parent(), &line.w.Find("Line/Trolley/Seat"));

    // Boarding began within the last 0.1 s; in all about 0.5 + 50 / 10 + 0.5 s.
    const float rest = line.UntilOff();
    EXPECT_NEAR(rest + 0.1f, 6.0f, 0.2f);
    // Only a lower bound, since a frame's step of about 0.17 may carry Distance past 50; the
    // position is still expected at the end of the line.
    EXPECT_GE(line.Cart().Distance, kLength);
    ExpectNear(line.Cart().transform().position(), {0, 0, kLength});
    ExpectNear(line.PlayerAt(), engine::Vec3(0, 0, kLength) + kExit);
    EXPECT_FALSE(line.Riding());
    EXPECT_TRUE(line.AgentOn());
    EXPECT_FALSE(line.w.Find("Line/Trolley/Sparks").activeSelf());
    EXPECT_NE(line.w.Hero().gameObject().parent(), &line.w.Find("Line/Trolley/Seat"));
    ASSERT_TRUE(line.ZoneObject().activeSelf()) << "boarding again at the far end";
    ExpectNear(line.ZoneObject().transform().position(), {0, 0, kLength - 4});

    line.Board();
    EXPECT_EQ(line.boardings, 2);
    line.UntilOff();
    EXPECT_LE(line.Cart().Distance, 0.0f) << "the next ride goes back";
    // The exit lies at +2 on X in the trolley's frame, so this also shows that the trolley does
    // not turn round for the way back; turned, it would put the player at x = -2.
    ExpectNear(line.PlayerAt(), kExit);
}

TEST(TrolleyRide, FromInsideThePathTheTrolleyStaysWhileThePlayerBoardsAndGetsOff) {
    LineWorld line(20.0f);
    line.Board();
    EXPECT_EQ(line.boardings, 1);
    const float rest = line.UntilOff();
    // Two jumps of about 0.5 s make 1 s, and part of the first is already over when Board returns.
    EXPECT_LT(rest, 1.0f) << "only the two jumps";
    // Compared exactly, because a trolley that starts between the ends must not move at all.
    EXPECT_EQ(line.Cart().Distance, 20.0f);
    ExpectNear(line.PlayerAt(), engine::Vec3(0, 0, 20) + kExit);
    EXPECT_TRUE(line.ZoneObject().activeSelf());
}

TEST(TrolleyRide, AZoneCompletedWhileInputIsLockedStartsNothingAndEmpties) {
    LineWorld line(0.0f);
    // Set before Board, so that the zone fills completely under the lock and the missing boarding
    // can only come from the lock.
    line.w.Game().InputDisable = true;
    line.Board();
    EXPECT_EQ(line.boardings, 0);
    EXPECT_FALSE(line.Riding());
    EXPECT_TRUE(line.ZoneObject().activeSelf());
    line.w.StepSeconds(1.0f);
    EXPECT_EQ(line.w.Get<engine::UiImage>("Line/Trolley/Zone").fillAmount, 0.0f);
    EXPECT_EQ(line.Cart().Distance, 0.0f);
    EXPECT_EQ(line.w.Hero().gameObject().parent(), line.w.levelRoot);
}

TEST(TrolleyDump, EachTrolleyShowsItsDistanceLengthAndWhetherItIsRiding) {
    LineWorld line(0.0f);
    // Builds a new dump on each call, so the two results are separate snapshots from before and
    // during the ride.
    const auto dump = [&line] {
        return testing_support::DumpOf(
            [](nlohmann::json& out, const Corvel::DumpContext& context) {
                AddUnitsSections(out, context);
                AddTrolleysSections(out, context);
            },
            line.w.scene())["Trolleys"][0];
    };
    nlohmann::json before = dump();
    EXPECT_EQ(before["name"], "Trolley");
    EXPECT_EQ(before["Distance"], 0);
    EXPECT_NEAR(before["length"].get<float>(), kLength, 0.01f);
    EXPECT_EQ(before["riding"], false);
    line.Board();
    line.w.StepSeconds(2.0f);
    nlohmann::json riding = dump();
    EXPECT_EQ(riding["riding"], true);
    // After the jump of about 0.5 s, some 1.5 s of travel at speed 10 puts the trolley near 15,
    // well clear of both bounds.
    EXPECT_GT(riding["Distance"].get<float>(), 5.0f);
    EXPECT_LT(riding["Distance"].get<float>(), kLength);
}

TEST(TrolleyRide, InputHandedBackOnTheWayIsLockedAgainUntilThePlayerGetsOff) {
    LineWorld line(0.0f);
    line.Board();
    // Long enough to be past the boarding jump and under way, with most of the 5 second trip still
    // ahead.
    line.w.StepSeconds(1.0f);
    line.w.Game().InputDisable = false;  // as claiming a quest does
    line.w.Step(2);
    EXPECT_TRUE(line.w.Game().InputDisable);
    EXPECT_TRUE(line.Riding());
    // This wait depends on the lock being back: with input still free it would return at once, and
    // the check for the far end would fail.
    line.UntilOff();
    EXPECT_FALSE(line.w.Game().InputDisable);
    ExpectNear(line.PlayerAt(), engine::Vec3(0, 0, kLength) + kExit);
}
