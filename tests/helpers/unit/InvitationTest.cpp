/*
 * Runs a small level with one house and three helpers and checks what an invitation changes in the
 * helper, the house and the save record. The tests launch a HelpersWorld, put the player on a
 * helper with Touch, let frames pass, and then read the state, bubble, light, label and saved IDs.
 * The last test goes the other way: it fills the record before a launch and checks who starts out
 * at the house. A helper's ID is its index in the layout, so First is 0, Second 1 and Third 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/ShakeRotater.h"
#include "engine/ui/UiText.h"
#include "helpers/unit/HelpersWorld.h"

using namespace helpers_test;

namespace {

const engine::Vec3 kFirstAt{-8, 0, 6};
const engine::Vec3 kSecondAt{8, 0, 6};
const engine::Vec3 kThirdAt{-8, 0, -8};
// About 17 units from Third, the closest helper, so stepping here ends a touch and the next one
// counts as a new arrival.
const engine::Vec3 kAway{-20, 0, -20};

// Three helpers of the one house; no spot, so whoever arrives just waits.
Layout ThreeHelpers(int houseLevel = 0) {
    Layout layout;
    layout.houseLevel = houseLevel;
    layout.helpers = {HelperNode("First", kFirstAt), HelperNode("Second", kSecondAt),
                      HelperNode("Third", kThirdAt)};
    return layout;
}

// Keeps the list's order and turns a null reference into "(none)", so a lost helper shows up as a
// readable mismatch instead of crashing the test.
std::vector<std::string> Names(const std::vector<engine::Ref<Helper>>& helpers) {
    std::vector<std::string> names;
    for (const auto& h : helpers)
        names.push_back(h ? h->gameObject().name() : "(none)");
    return names;
}

// IDs come out in record order with duplicates kept, so a comparison with {1} also fails when the
// same helper was saved twice.
std::vector<int> SavedIDs(const Corvel::PlayerData& record) {
    std::vector<int> ids;
    for (const auto& s : record.HelperSaves)
        ids.push_back(s->ID);
    return ids;
}

bool BubbleShown(Helper& helper) {
    return helper.ShakeRotater()->canvas()->activeSelf();
}

// Moving the player is not enough: the systems react while frames run, so callers can check the
// result only after these steps.
void Touch(HelpersWorld& w, const engine::Vec3& at) {
    w.PlacePlayer(at);
    w.Step(3);
}

// The index decides whether an invitation counts: the tests expect credit for 7 and none for 6.
// CollectedProgress is left at its default, which the tests take to be 0.
std::shared_ptr<Corvel::QuestSave> Quest(int index) {
    auto quest = std::make_shared<Corvel::QuestSave>();
    quest->Index = index;
    quest->CollectForCompletedQuest = 1;
    return quest;
}

}  // namespace

TEST(HelperInvitation, AtStartEveryHelperWaitsLitAndEveryHouseCountsItsHelpers) {
    HelpersWorld w;
    w.Launch(ThreeHelpers());
    EXPECT_EQ(Names(w.Game().HelpersNotActive),
              (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(w.Game().HelpersActive.empty());
    EXPECT_EQ(w.House().HelpersWorkingThis, 3);
    EXPECT_EQ(w.House().HelpersCapacityUIText()->text, "0/3");
    EXPECT_TRUE(w.House().HelpersCapacityUI()->activeSelf());
    ASSERT_TRUE(w.House().Resources.contains(ResourceType::Wood));
    ASSERT_TRUE(w.House().Resources.contains(ResourceType::Stone));
    EXPECT_TRUE(w.House().Resources.at(ResourceType::Wood).empty());
    for (const char* name : {"First", "Second", "Third"}) {
        Helper& helper = w.HelperAt(name);
        EXPECT_EQ(helper.HelperState, HelperState::WaitInvate) << name;
        EXPECT_TRUE(helper.Lighting()->activeSelf()) << name;
        EXPECT_TRUE(BubbleShown(helper)) << name;
    }
}

TEST(HelperInvitation, ATouchInvitesOnceSavesOnceAndCreditsTheHelperQuestOnce) {
    HelpersWorld w;
    w.Launch(ThreeHelpers());
    w.Record().QuestSave = Quest(7);
    // Read after the launch, so that saves made while starting up do not count towards the one
    // save expected from the invitation.
    const int savesBefore = w.world.saves;

    Touch(w, kSecondAt);
    Helper& second = w.HelperAt("Second");
    EXPECT_EQ(second.HelperState, HelperState::MoveToBuildingAfterInvate);
    EXPECT_FALSE(second.Lighting()->activeSelf());
    EXPECT_FALSE(BubbleShown(second));
    EXPECT_EQ(second.ShakeRotater()->helpText()->transform().localScale(), engine::Vec3(0.0f));
    EXPECT_EQ(SavedIDs(w.Record()), std::vector<int>{1});
    EXPECT_EQ(w.Record().QuestSave->CollectedProgress, 1);
    EXPECT_EQ(w.world.saves, savesBefore + 1);
    // Invitations while playing leave the start lists alone.
    EXPECT_EQ(w.Game().HelpersNotActive.size(), 3u);

    // Again while it cheers, and again once it walks: nothing more.
    Touch(w, kAway);
    Touch(w, kSecondAt);
    // One second after a touch a helper still cheers; this longer wait gets past the cheer, so the
    // next touch meets it in its walk.
    w.StepSeconds(2.5f);
    // The helper has left kSecondAt by now, so the player is put where it currently stands.
    Touch(w, second.transform().position());
    EXPECT_EQ(SavedIDs(w.Record()), std::vector<int>{1});
    EXPECT_EQ(w.Record().QuestSave->CollectedProgress, 1);
    EXPECT_EQ(w.world.saves, savesBefore + 1);
    EXPECT_EQ(w.HelperAt("First").HelperState, HelperState::WaitInvate) << "only who was touched";
}

TEST(HelperInvitation, OnlyTheHelperQuestIsCredited) {
    HelpersWorld w;
    w.Launch(ThreeHelpers());
    w.Record().QuestSave = Quest(6);
    Touch(w, kFirstAt);
    EXPECT_EQ(w.Record().QuestSave->CollectedProgress, 0);
    w.Record().QuestSave = nullptr;
    Touch(w, kSecondAt);  // no quest at all is fine too
    // The IDs follow the order of the touches, First and then Second; neither the wrong quest nor
    // the missing one kept a helper from being saved.
    EXPECT_EQ(SavedIDs(w.Record()), (std::vector<int>{0, 1}));
}

TEST(HelperInvitation, TheHouseLabelCountsUntilTheFirstInvitedHelperArrivesThenHides) {
    HelpersWorld w;
    w.Launch(ThreeHelpers());
    Touch(w, kFirstAt);
    Helper& first = w.HelperAt("First");
    w.StepSeconds(1.0f);
    EXPECT_EQ(first.HelperState, HelperState::MoveToBuildingAfterInvate) << "still cheering";
    EXPECT_TRUE(w.House().HelpersCapacityUI()->activeSelf());
    EXPECT_EQ(w.House().HelpersCapacityUIText()->text, "0/3");

    // Waits for the helper to leave the walking state rather than to enter a given one, so a wrong
    // follow-up state is reported by the next check and not as a timeout.
    ASSERT_TRUE(w.StepUntil(
        [&] { return first.HelperState != HelperState::MoveToBuildingAfterInvate; }, 15.0f));
    EXPECT_EQ(first.HelperState, HelperState::WaitBuildingComplete) << "the house is unbuilt";
    EXPECT_TRUE(w.House().HasHelper);
    // The label gets one more frame to react after HasHelper is set.
    w.Step();
    EXPECT_FALSE(w.House().HelpersCapacityUI()->activeSelf());
    EXPECT_LT(FlatDistance(first.transform().position(), w.StandAt()), 1.5f);
}

TEST(HelperInvitation, ALaterLaunchPutsSavedHelpersAtTheirHouseInSaveOrder) {
    HelpersWorld w;
    w.Launch(ThreeHelpers());
    // Saved: the second, an ID the level does not have, the second again, the first.
    w.Launch(ThreeHelpers(), [](Corvel::PlayerData& record) {
        // Traced: 1 puts Second first, 42 matches no helper, the repeated 1 adds nothing, and 0
        // puts First after it. Third is not named and stays uninvited.
        for (int id : {1, 42, 1, 0}) {
            auto save = std::make_shared<Corvel::HelperSave>();
            save->ID = id;
            record.HelperSaves.push_back(save);
        }
    });
    EXPECT_EQ(Names(w.Game().HelpersActive), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(Names(w.Game().HelpersNotActive), std::vector<std::string>{"Third"});
    EXPECT_TRUE(w.House().HasHelper);
    // The house counts the helpers that belong to it, invited or not, so two restored ones do not
    // change the 3.
    EXPECT_EQ(w.House().HelpersWorkingThis, 3);
    for (const char* name : {"First", "Second"}) {
        Helper& helper = w.HelperAt(name);
        EXPECT_EQ(helper.HelperState, HelperState::WaitBuildingComplete) << name;
        EXPECT_LT(FlatDistance(helper.transform().position(), w.StandAt()), 0.5f) << name;
        EXPECT_FALSE(helper.Lighting()->activeSelf()) << name;
        EXPECT_FALSE(BubbleShown(helper)) << name;
        EXPECT_FLOAT_EQ(helper.UnitNavMesh()->Animator()->GetFloat("MoveSpeed"), 0.4f) << name;
    }
    Helper& third = w.HelperAt("Third");
    EXPECT_EQ(third.HelperState, HelperState::WaitInvate);
    EXPECT_TRUE(third.Lighting()->activeSelf());
    EXPECT_TRUE(BubbleShown(third));

    // A restored helper is invited already: touching it changes nothing.
    const std::size_t saved = w.Record().HelperSaves.size();
    Touch(w, w.HelperAt("First").transform().position());
    EXPECT_EQ(w.Record().HelperSaves.size(), saved);
}
