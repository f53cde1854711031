/*
 * Follows one invited helper through its work: waiting for the house to be built, mining in the
 * light, gathering pieces, carrying them home, piling them, idling, and hiding when it gets dark.
 * The WorkCycle fixture launches the level with that helper already in the save record, so it
 * starts at its house without being touched. Tests then let frames run until a state is reached,
 * or force a state through SwitchHelperStateSignal. The house's pile and stock panel, the spots'
 * SpotValue and the helper's stack show what happened to the pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/SwitchHelperStateSignal.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/PickUpItem.h"
#include "data/world/ResourceSpot.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiText.h"
#include "helpers/unit/HelpersWorld.h"
#include "lighthouses/LighthouseLight.h"

using namespace helpers_test;

namespace {

// The helper starts next to its house.
const engine::Vec3 kHelperAt = kHouse + kStand;

// The island with one helper already invited in an earlier run, so it starts at its house.
class WorkCycle : public ::testing::Test {
  protected:
    // Launches twice with the same layout: the first launch has no saved helper, and the callback
    // of the second adds ID 0, the index of the one helper. That makes it a restored helper, so no
    // test has to go through the invitation.
    void Start(Layout layout) {
        w.Launch(layout);
        w.Launch(layout, [](Corvel::PlayerData& record) {
            auto save = std::make_shared<Corvel::HelperSave>();
            save->ID = 0;
            record.HelperSaves.push_back(save);
        });
    }
    // The defaults describe a built house: the helper carries 3, the pile holds 20, and the house
    // is at level 1. Tests override the one limit they are about, such as a capacity of 2 for a
    // full pile.
    static Layout OneHelper(Json spots, int stackCapacity = 3, int capacity = 20,
                            int houseLevel = 1) {
        Layout layout;
        layout.houseLevel = houseLevel;
        layout.capacity = capacity;
        layout.helpers = {HelperNode("Worker", kHelperAt, stackCapacity)};
        layout.spots = std::move(spots);
        return layout;
    }

    Helper& Worker() { return w.HelperAt("Worker"); }
    HelperState State() { return Worker().HelperState; }
    std::size_t Carried() { return Worker().ResourceInStack().size(); }
    bool ReachState(HelperState state, float seconds) {
        return w.StepUntil([&] { return State() == state; }, seconds);
    }
    // Goes through the signal, as another system would, instead of writing HelperState, so the
    // code listening for the switch also runs.
    void Switch(HelperState state) {
        w.scene().Module<engine::SignalHub>().Get<SwitchHelperStateSignal>().Dispatch(&Worker(),
                                                                                      state);
    }
    // Created without a parent, which is how a piece on the ground is told from a carried one. The
    // prefab must have PickUpItem on its root object, since the result is dereferenced unchecked.
    PickUpItem& Drop(const std::string& piece, const engine::Vec3& at) {
        engine::GameObject& object = w.world.world.resources.Instantiate(
            w.scene(), piece, nullptr, {at, engine::IdentityQuat()});
        return *object.GetComponent<PickUpItem>();
    }
    // The text of the stock panel's row, or "hidden".
    std::string Stock(const char* row) {
        engine::GameObject& object = w.world.Find(std::string("House/Stock/") + row + " Row");
        if (!object.activeSelf()) return "hidden";
        return w.world.Get<engine::UiText>(std::string("House/Stock/") + row + " Row/Price").text;
    }
    // Counts what the house lists as wood. That list can briefly differ from the pile's child
    // objects while a piece is flying to the player.
    std::size_t PiledWood() { return w.House().Resources.at(ResourceType::Wood).size(); }
    ::Lighthouse& Tower() { return w.world.Get<::Lighthouse>("Tower"); }

    HelpersWorld w;
};

TEST_F(WorkCycle, AHelperMinesInTheLightCarriesAFullLoadHomeAndPilesIt) {
    Start(OneHelper({SpotNode("Tree", {-4, 0, 5})}));
    EXPECT_EQ(State(), HelperState::WaitBuildingComplete);
    ASSERT_TRUE(ReachState(HelperState::Mining, 0.2f)) << "the house is built";
    // Tracked inside the wait below, because the stack is being emptied by the time the pile
    // reaches 3 and the peak load could no longer be seen.
    std::size_t most = 0;
    const bool piled = w.StepUntil(
        [&] {
            most = std::max(most, Carried());
            return w.Pile() == 3;
        },
        40.0f);
    ASSERT_TRUE(piled) << "state " << static_cast<int>(State()) << ", carried " << Carried();
    EXPECT_EQ(most, 3u) << "a full load is its stack capacity";
    // The tree gives five pieces and the helper carries three, so an empty tree here means that
    // mining goes on past the size of one load.
    EXPECT_EQ(w.world.Get<ResourceSpot>("Tree").SpotValue, 0);
    EXPECT_EQ(PiledWood(), 3u);
    EXPECT_TRUE(w.House().ResourceInBuildingUI()->gameObject().activeSelf());
    EXPECT_EQ(Stock("Wood"), "3");
    EXPECT_EQ(Stock("Stone"), "hidden");
    for (PickUpItem* piece :
         w.House().PointForCollectResource()->GetComponentsInChildren<PickUpItem>())
        EXPECT_TRUE(piece->Collider()->enabled()) << "the player can take it";

    // The two pieces it could not carry stay on the ground; the tree is empty: it idles.
    ASSERT_TRUE(ReachState(HelperState::StayAFKWithBulding, 10.0f));
    EXPECT_EQ(Carried(), 0u);
    EXPECT_EQ(w.Pile(), 3u);
}

TEST_F(WorkCycle, GatheringStopsAtTheStackCapacityAndLeavesCoins) {
    // No spots, so the dropped pieces are the sole source of anything to carry.
    Start(OneHelper(Json::array()));
    std::vector<PickUpItem*> wood, coins;
    // The coins first, so that they would be met first.
    for (int i = 0; i < 2; ++i)
        coins.push_back(&Drop("Prefabs/Pieces/Coin", kHelperAt + engine::Vec3(-1.0f, 0, 0.4f * i)));
    for (int i = 0; i < 5; ++i)
        wood.push_back(&Drop("Prefabs/Pieces/Wood", kHelperAt + engine::Vec3(1.0f, 0, 0.4f * i)));
    w.Step(2);  // the bodies are in the physics world
    Switch(HelperState::CollectResource);
    EXPECT_EQ(Carried(), 3u);
    // A piece that was picked up has a parent. Of five wood pieces three fill the stack, so two
    // must still be without one.
    int onGround = 0;
    for (PickUpItem* piece : wood)
        onGround += piece->gameObject().parent() == nullptr;
    EXPECT_EQ(onGround, 2);
    for (PickUpItem* coin : coins)
        EXPECT_EQ(coin->gameObject().parent(), nullptr);
    // Full: straight home, and the load is piled.
    ASSERT_TRUE(w.StepUntil([&] { return w.Pile() == 3; }, 10.0f));
}

TEST_F(WorkCycle, AnUnbuiltHouseKeepsItsHelperWaitingUntilItReachesLevelOne) {
    Start(OneHelper({SpotNode("Tree", {-4, 0, 5})}, 3, 20, 0));
    w.StepSeconds(3.0f);
    EXPECT_EQ(State(), HelperState::WaitBuildingComplete);
    // Full scale shows that it waits in the open; a helper hiding in its house has scale 0.
    EXPECT_FLOAT_EQ(Worker().transform().localScale().x, 1.0f);

    // UpgradeBuilding is handed the record's own holder for this house, so it is looked up by
    // BuildID among the saved ones instead of using the building's.
    std::shared_ptr<Corvel::BuildingUpgradsHolder> persisted;
    for (const auto& h : w.Record().BuildingUpgradsHolders)
        if (h->BuildID() == w.House().BuildingUpgradsHolder()->BuildID()) persisted = h;
    ASSERT_TRUE(persisted);
    w.System<BuildingSystem>().UpgradeBuilding(w.House(), persisted);
    w.Step(2);
    EXPECT_EQ(State(), HelperState::Mining);
}

TEST_F(WorkCycle, WithNoSpotInTheLightItDropsWhatItCarriesAndRechecksUntilASpotRefills) {
    // One tree in the light, empty for now; one full but far outside the light.
    Json spots = {SpotNode("Empty Tree", {-4, 0, 5}), SpotNode("Far Tree", {24, 0, 24})};
    // Set in the level data, so the tree is already empty when the helper first looks for work.
    spots[0]["overrides"] = {{"", {{"ResourceSpot", {{"SpotValue", 0}}}}}};
    Start(OneHelper(spots));
    Drop("Prefabs/Pieces/Stone", kHelperAt + engine::Vec3(1, 0, 0));
    Drop("Prefabs/Pieces/Wood", kHelperAt + engine::Vec3(0, 0, 1));
    w.Step(2);
    Switch(HelperState::CollectResource);
    // Two pieces with room for three: the helper goes home with a part load because nothing else
    // is left to gather.
    ASSERT_EQ(Carried(), 2u);

    ASSERT_TRUE(ReachState(HelperState::StayAFKWithBulding, 10.0f));
    EXPECT_EQ(Carried(), 0u);
    EXPECT_EQ(w.Pile(), 2u);
    EXPECT_EQ(Stock("Wood"), "1");
    EXPECT_EQ(Stock("Stone"), "1");
    // Far Tree is full all this time, so three seconds of idling show that a spot outside the
    // light does not count as work.
    w.StepSeconds(3.0f);
    EXPECT_EQ(State(), HelperState::StayAFKWithBulding);

    w.world.Get<ResourceSpot>("Empty Tree").SpotValue = 5;
    // The idle helper looks again at intervals; 0.35 seconds must be enough for one recheck to
    // find the refilled tree.
    w.StepSeconds(0.35f);
    EXPECT_EQ(State(), HelperState::Mining);
    EXPECT_EQ(w.world.Get<ResourceSpot>("Far Tree").SpotValue, 5);
}

TEST_F(WorkCycle, AHelperSwitchedOutOfItsIdleSpellByAnotherSystemStillWalks) {
    Json spots = {SpotNode("Tree", {-6, 0, 6})};
    spots[0]["overrides"] = {{"", {{"ResourceSpot", {{"SpotValue", 0}}}}}};
    Start(OneHelper(spots));
    ASSERT_TRUE(ReachState(HelperState::StayAFKWithBulding, 5.0f));
    auto& tree = w.world.Get<ResourceSpot>("Tree");
    // The refill and the switch happen with no frame between them, so the idle state's own recheck
    // cannot send the helper off first.
    tree.SpotValue = 5;
    Switch(HelperState::Mining);
    // The value drops when the tree is worked, so this proves the walk itself; the Mining state
    // alone would also hold for a helper standing still.
    EXPECT_TRUE(w.StepUntil([&] { return tree.SpotValue < 5; }, 10.0f)) << "it reached the tree";
}

TEST_F(WorkCycle, AFullPileKeepsTheLoadOnTheHelperUntilThePlayerTakesSome) {
    // The helper carries 3 but the pile holds 2, so one piece of the first load has nowhere to go.
    Start(OneHelper({SpotNode("Tree", {-4, 0, 5})}, 3, 2));
    ASSERT_TRUE(ReachState(HelperState::StayAFKWithBulding, 40.0f));
    EXPECT_EQ(w.Pile(), 2u);
    EXPECT_EQ(Carried(), 1u) << "what did not fit stays on the helper";
    w.StepSeconds(2.0f);
    EXPECT_EQ(State(), HelperState::StayAFKWithBulding);

    w.PlacePlayer(w.House().PointForCollectResource()->transform().position());
    ASSERT_TRUE(w.StepUntil([&] { return Carried() == 0; }, 10.0f));
    // At least two, because the leftover piece goes onto the pile once there is room, and the
    // player standing there may take that one as well.
    EXPECT_GE(w.Game().Stack.size(), 2u) << "the player took the pile";
}

TEST_F(WorkCycle, InTheDarkHelpersHideInTheHouseAndComeBackWithTheLight) {
    Start(OneHelper({SpotNode("Tree", {-4, 0, 5}), SpotNode("Rock", {-6, 0, -6}, false)}));
    w.StepSeconds(2.0f);
    LighthouseLight::DisableLightHouse(Tower());
    w.Step();
    ASSERT_FALSE(w.House().InLight);
    // The long limit leaves time for the helper to end what it was doing in the dark and walk home
    // before it hides.
    ASSERT_TRUE(ReachState(HelperState::BuildingClose, 60.0f));
    w.StepSeconds(3.0f);
    EXPECT_EQ(State(), HelperState::BuildingClose);
    EXPECT_FLOAT_EQ(Worker().transform().localScale().x, 0.0f);
    EXPECT_LT(FlatDistance(Worker().transform().position(), kHouse), 0.01f) << "inside the house";

    LighthouseLight::PreStart(Tower());
    ASSERT_TRUE(w.StepUntil([&] { return State() != HelperState::BuildingClose; }, 3.0f));
    // It returns through the same waiting state as at the start, and from there takes up the work
    // cycle again.
    EXPECT_EQ(State(), HelperState::WaitBuildingComplete);
    // The helper grows back over time, so its scale is checked after a pause and not in the frame
    // the state changes.
    w.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Worker().transform().localScale().x, 1.0f);
}

TEST_F(WorkCycle, ThePlayerWalkingOverThePileTakesItAndThePileClosesItsGaps) {
    // A stack of four lets the helper bring all four pieces in one load.
    Start(OneHelper(Json::array(), 4));
    for (int i = 0; i < 4; ++i)
        Drop("Prefabs/Pieces/Wood", kHelperAt + engine::Vec3(1, 0, 0.3f * i));
    w.Step(2);
    Switch(HelperState::CollectResource);
    ASSERT_TRUE(ReachState(HelperState::StayAFKWithBulding, 10.0f));
    ASSERT_EQ(w.Pile(), 4u);
    EXPECT_EQ(Stock("Wood"), "4");

    // The bottom piece is taken: it leaves the pile in flight, then is switched off.
    engine::GameObject& pile = *w.House().PointForCollectResource();
    // The first child is the lowest piece, so taking it leaves a gap that the other three have to
    // close.
    engine::GameObject* bottom = pile.children().front();
    bottom->SetParent(&w.scene().CreateObject("Flight"), true);
    w.StepSeconds(1.0f);
    EXPECT_EQ(Stock("Wood"), "4") << "still flying";
    // Pieces lie one mesh height apart, so after the gap has closed child j rests at j heights: 0,
    // 1 and 2 for the three that remain.
    const float height = w.House().Resources.at(ResourceType::Wood)[1]->MeshSize().y;
    for (std::size_t j = 0; j < pile.children().size(); ++j)
        EXPECT_NEAR(pile.children()[j]->transform().localPosition().y, height * j, 0.03) << j;
    // A piece counts as stock until it is switched off, not until it leaves the pile; this is what
    // takes the label from 4 to 3.
    bottom->SetActive(false);
    w.Step();
    EXPECT_EQ(Stock("Wood"), "3");

    w.PlacePlayer(pile.transform().position());
    ASSERT_TRUE(w.StepUntil([&] { return PiledWood() == 0; }, 5.0f));
    // Three and not four: the bottom piece was moved and switched off by hand, so it did not reach
    // the player's stack.
    EXPECT_EQ(w.Game().Stack.size(), 3u);
    EXPECT_EQ(Stock("Wood"), "hidden");
    w.Step();
    EXPECT_FALSE(w.House().ResourceInBuildingUI()->gameObject().activeSelf());
}

TEST_F(WorkCycle, TheNearestSpotIsTheNearestNonEmptyOneInTheLitCircle) {
    Start(OneHelper({SpotNode("Empty", {5, 0, -1}), SpotNode("Near", {0, 0, -6}),
                     SpotNode("Far", {-8, 0, 8}), SpotNode("Beyond", {11, 0, 11})}));
    w.world.Get<ResourceSpot>("Empty").SpotValue = 0;
    auto& system = w.System<HelperStateMachineSystem>();
    // Asks again on each call, so the same helper can be checked after each change without letting
    // a frame run.
    auto nearest = [&] {
        const auto spot = system.GetNearSpot(Worker());
        return spot ? spot->gameObject().name() : std::string("none");
    };
    EXPECT_EQ(nearest(), "Near");
    w.world.Get<ResourceSpot>("Near").SpotValue = 0;
    EXPECT_EQ(nearest(), "Far");
    w.world.Get<ResourceSpot>("Far").SpotValue = 0;
    EXPECT_EQ(nearest(), "none") << "Beyond lies outside the light of level 1 (radius 13)";
    // Beyond is about 15.6 from the origin, between the two radii. The level is written straight
    // into the save, so the search must read the current level and not a radius kept from the
    // launch.
    Tower().Building()->BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Level = 2;
    EXPECT_EQ(nearest(), "Beyond") << "level 2 lights a radius of 16";
}

}  // namespace
