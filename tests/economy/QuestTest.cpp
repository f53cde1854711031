/*
 * Runs the quest system and its screen in a generated level with a test configuration, stepping
 * the clock by hand. A wrapper world loads the scene, installs the configuration before the first
 * frame and counts saves. The tests steer quests by writing to the player data, claim with the Q
 * key or a tap, and then let simulated time pass until the next quest is offered. They cover the
 * fixed order, the pause and payment of a claim, targets of upgrade quests, the random draws that
 * follow, the trolley quest and the dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "data/save/QuestKind.h"
#include "economy/EconomyDump.h"
#include "economy/QuestSystem.h"
#include "engine/ui/UiImage.h"
#include "support/AreaDump.h"

namespace {

using Corvel::QuestKind;

// What the 20 and 10 set in QuestConfig are expected to pay; change them together.
constexpr int kReward = 30;
constexpr float kClaimToNext = 5 * 0.095f + 1.0f;  // the coins, then the delay

int Kind(QuestKind kind) {
    return static_cast<int>(kind);
}

// Fifteen quest templates: chopping 10 wood first, the upgrades by one level, the others with
// small targets of their own.
engine::Json Templates() {
    const auto upgrade = [](int i) { return i == 5 || i == 8 || i == 12 || i == 13; };
    engine::Json list = engine::Json::array();
    // Index 0 gets a target of 10, the four upgrade indices get 1, and the rest get 1 + i % 3:
    // index 1 needs 2, index 2 needs 3, index 3 needs 1.
    for (int i = 0; i < Corvel::kQuestKindCount; ++i)
        list.push_back({{"Index", i},
                        {"CollectForCompletedQuest", i == 0       ? 10
                                                     : upgrade(i) ? 1
                                                                  : 1 + i % 3},
                        {"PreDiscription", i == 0 ? "Chop" : "Do"},
                        {"PostDiscription", i == 0 ? "wood" : "task " + std::to_string(i)}});
    return list;
}

engine::Json QuestConfig() {
    // Starts from the shared test configuration and replaces only what these tests count on.
    engine::Json config = economy_test::BaseConfig();
    config["QuestSave"] = Templates();
    config["RewardDollarsPerQuestCompletedOnStart"] = 20;
    config["RewardDollarsPerQuestCompletedMultiply"] = 10;
    config["DelayBeforeQuestCompletedAnimations"] = 1.0;
    return config;
}

// A level with `lighthouses` lighthouses of three steps each, at `level`, and `helpers`
// helpers; the real economy systems and screens.
std::string Scene(int lighthouses, int lighthouseLevel, int helpers) {
    engine::Json children = engine::Json::array();
    children.push_back({{"name", "Player"}, {"components", {{{"type", "Player"}}}}});
    for (int i = 0; i < lighthouses; ++i) {
        const std::string name = "Lighthouse " + std::to_string(i);
        // The steps carry empty price lists; what matters here is their number, which makes level
        // 3 the last one.
        engine::Json steps = engine::Json::array();
        for (int k = 0; k < 3; ++k)
            steps.push_back({{"ResourceTypeForBuildingUpgrade", engine::Json::array()}});
        // The Lighthouse component finds its Building by the path built from the same name, so the
        // two must change together.
        children.push_back(
            {{"name", name},
             {"components",
              {{{"type", "Building"},
                {"Activate", true},
                {"BuildingUpgradsHolder",
                 {{"BuildingUpgradeLevelSave", {{"Level", lighthouseLevel}}},
                  {"BuildingUpgrads", steps}}}},
               {{"type", "Lighthouse"}, {"Building", {{"path", "Level/" + name}}}}}}});
    }
    for (int i = 0; i < helpers; ++i)
        children.push_back(
            {{"name", "Helper " + std::to_string(i)}, {"components", {{{"type", "Helper"}}}}});
    // The names matter: the constructor looks up World/Root, and the components refer to Level and
    // Level/Player by path.
    const engine::Json scene = {
        {"name", "World"},
        {"children",
         {{{"name", "Root"}, {"components", {{{"type", "UIManager"}}, {{"type", "Bootstrap"}}}}},
          {{"name", "Installers"},
           {"components",
            {{{"type", "GameStateInstaller"}},
             {{"type", "PlayerDataInstaller"}},
             {{"type", "InjectionsInstaller"}}}}},
          {{"name", "Level"},
           {"components", {{{"type", "Level"}, {"Player", {{"path", "Level/Player"}}}}}},
           {"children", children}},
          {{"name", "Game"},
           {"components", {{{"type", "GameStateComponent"}, {"id", "Game"}}}},
           {"children",
            {{{"name", "StandIn"},
              {"components", {{{"type", "LevelStandInSystem"}, {"level", {{"path", "Level"}}}}}}},
             {{"template", "Systems/Economy"}}}}}}}};
    return scene.dump();
}

const std::string kPanel = "QuestCanvas/Screen/QuestPanel";
const std::string kClaim2 = "QuestClaimCanvas/ClaimWindow/Box/ClaimButton2";

class QuestWorld {
  public:
    explicit QuestWorld(int lighthouses = 3, int lighthouseLevel = 1, int helpers = 2) {
        economy_test::Registry();
        engine::Scene& scene = *world.scene;
        // Adds the event system only if the scene has none yet, so that there is no second one.
        if (!scene.GetModule<engine::UiEventSystem>()) scene.AddModule<engine::UiEventSystem>();
        auto config = std::make_shared<Corvel::GameConfig>();
        engine::RecordReader(economy_test::Registry(), "test config", engine::JsonMode::Content)
            .Read(QuestConfig(), *config);
        world.Load(Scene(lighthouses, lighthouseLevel, helpers));
        auto* root = scene.FindByPath("World/Root")->GetComponent<Corvel::Bootstrap>();
        // The configuration must be in place before the first step, because the game starts in
        // that frame.
        root->config = config;
        // The handler keeps `this`, so a QuestWorld has to stay where it was built. It is added
        // before the launch, so saves made in the first frame count too.
        root->SaveEvent.Add([this] { ++saves; });
    }
    // The first frame, in which the game starts.
    void Launch() { world.Step(); }

    Corvel::PlayerData& Player() { return *Corvel::Bootstrap::Instance()->PlayerData(); }
    Corvel::GameData& Game() { return *Corvel::Bootstrap::Instance()->GameData(); }
    QuestUIScreen& Screen() { return *world.scene->FindObjectsOfType<QuestUIScreen>(true).front(); }
    QuestSystem& System() { return *world.scene->FindObjectsOfType<QuestSystem>().front(); }
    // Null from the claim until the next quest is offered. The returned pointer shares the quest,
    // so writing through it changes the player's own data.
    std::shared_ptr<Corvel::QuestSave> Active() { return Player().QuestSave; }
    // -1 matches no quest kind, so a missing quest fails a comparison instead of crashing it.
    int ActiveIndex() { return Active() ? Active()->Index : -1; }

    // The Q key, then the coins and the delay until the next quest is on offer.
    void PressQ() {
        // Input is only queued here; the step that follows is the frame that handles it.
        world.scene->Module<engine::Input>().Queue(engine::KeyDown{"Q"});
        world.Step();
    }
    void SkipQuest() {
        PressQ();
        // The extra 0.1 s makes sure that the due time has passed despite the length of a frame:
        // 1.575 s against 1.475 s.
        world.StepSeconds(kClaimToNext + 0.1f);
    }
    void Tap(const std::string& uiPath) {
        engine::GameObject* object = engine::FindByUiPath(*world.scene, uiPath);
        // A failed assertion leaves only this helper. The calling test goes on and reports its own
        // failures after it.
        ASSERT_TRUE(object) << uiPath;
        const auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect && rect->screenRect()) << uiPath << " is not on screen";
        auto& input = world.scene->Module<engine::Input>();
        // Press and release are queued at the same point, the centre of the element, and handled
        // within one step as a click.
        input.Queue(engine::PointerDown{rect->screenRect()->center()});
        input.Queue(engine::PointerUp{rect->screenRect()->center()});
        world.Step();
    }
    std::string Text(const std::string& uiPath) {
        return engine::FindByUiPath(*world.scene, uiPath)->GetComponent<engine::UiText>()->text;
    }
    // Counts the events sent so far under this name, which lets a test tell once from every frame.
    int Sent(const std::string& name) {
        const auto& sent = world.analytics().sent();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name == name; }));
    }

    testing_support::TestWorld world;
    int saves = 0;
};

}  // namespace

TEST(Quest, AFreshGameOffersTheWoodQuestFromNothingAndSavesIt) {
    QuestWorld game;
    game.Launch();
    ASSERT_TRUE(game.Active());
    EXPECT_EQ(game.ActiveIndex(), Kind(QuestKind::CollectWood));
    EXPECT_TRUE(game.Active()->IsActive);
    EXPECT_EQ(game.Active()->CollectedProgress, 0);
    EXPECT_EQ(game.Active()->CollectForCompletedQuest, 10);
    // Pointers are compared here and below: the last quest, the active one and the list entry are
    // one object, so progress written to one shows in all.
    EXPECT_EQ(game.Player().LastQuest, game.Active());
    EXPECT_EQ(game.Player().QuestSaves.size(), 15u);
    EXPECT_EQ(game.Active(), game.Player().QuestSaves[0]) << "the active quest is the listed one";
    EXPECT_GT(game.saves, 0);
    EXPECT_EQ(game.Text(kPanel + "/Description"), "Chop 0/10 wood");
    EXPECT_EQ(game.Text(kPanel + "/Reward/Amount"), "30");
    EXPECT_EQ(game.world.scene->time().timeScale, 1.0f);
}

TEST(Quest, TheFirstFifteenComeInTheFixedOrder) {
    QuestWorld game;
    game.Launch();
    // The launch has already handed out the first quest, so fourteen skips complete the list of
    // fifteen.
    std::vector<int> order{game.ActiveIndex()};
    for (int t = 1; t < 15; ++t) {
        game.SkipQuest();
        order.push_back(game.ActiveIndex());
    }
    // Kinds 0, 2 and 3 come twice, while 10, 12 and 13 do not appear in the fixed order at all.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 4, 5, 6, 14, 7, 8, 2, 9, 3, 11}));
    // The counter goes by quests handed out: it is 15 although the fifteenth is still active.
    EXPECT_EQ(game.Player().TutorialQuestCompleted(), 15);
}

TEST(Quest, ReachingTheTargetPausesUnderTheClaimWindowAndClaimingPaysAndMovesOn) {
    QuestWorld game;
    game.Launch();
    game.world.StepSeconds(2.5f);           // the panel has come in
    game.Active()->CollectedProgress = 25;  // many pieces at once
    // Several frames pass on purpose, so that an event sent in each frame would show up in the
    // count below.
    game.world.Step(3);
    EXPECT_EQ(game.Active()->CollectedProgress, 10) << "stored capped";
    EXPECT_EQ(game.Text(kPanel + "/Description"), "Chop 10/10 wood");
    EXPECT_TRUE(game.System().Claimable());
    EXPECT_EQ(game.world.scene->time().timeScale, 0.0f);
    EXPECT_TRUE(game.Game().InputDisable);
    EXPECT_TRUE(game.Screen().ClaimButton->interactable);
    EXPECT_EQ(game.Sent("task_1_completed"), 1) << "once, however many frames it waits";

    const int money = game.Player().Money->Value;
    game.Tap(kClaim2);
    EXPECT_EQ(game.world.scene->time().timeScale, 1.0f);
    EXPECT_FALSE(game.Game().InputDisable);
    EXPECT_FALSE(game.System().Claimable());
    EXPECT_FALSE(game.Screen().ClaimButton->interactable);
    // The whole reward is there in the frame of the claim; the coins are only shown afterwards.
    EXPECT_EQ(game.Player().Money->Value, money + kReward);
    EXPECT_EQ(game.Player().CompletedQuestCount, 1);
    // The start event of the second task goes out with the claim, before that quest is on offer.
    EXPECT_EQ(game.Sent("task_2_started"), 1);
    EXPECT_FALSE(game.Active()) << "none while the coins fly";

    // At 0.45 s all five coins are out, and the 0.475 s they take is not yet over.
    game.world.StepSeconds(0.45f);
    EXPECT_EQ(game.Screen().SpawnDollarIconPoint->children().size(), 5u);
    // Waits for the rest of the time plus 0.05 s, so the check falls just after the next quest is
    // due and while its panel is still growing.
    game.world.StepSeconds(kClaimToNext - 0.45f + 0.05f);
    EXPECT_EQ(game.ActiveIndex(), Kind(QuestKind::CollectStone));
    EXPECT_TRUE(game.Screen().SpawnDollarIconPoint->children().empty()) << "the coins are gone";
    EXPECT_EQ(game.Player().Money->Value, money + kReward) << "paid once";
    engine::GameObject& panel = game.Screen().QuestPanel->gameObject();
    EXPECT_LT(panel.transform().localScale().x, 1.0f) << "the panel comes in again";
    game.world.StepSeconds(2.1f);
    EXPECT_NEAR(panel.transform().localScale().x, 1.0f, 1e-3f);
}

TEST(Quest, QWithNoActiveQuestStillPaysAndMovesOn) {
    QuestWorld game;
    game.Launch();
    game.PressQ();
    ASSERT_FALSE(game.Active());
    // The balance is read after the first press, so the check at the end allows for exactly one
    // more reward.
    const int money = game.Player().Money->Value;
    game.PressQ();  // during the coins: nothing to complete
    EXPECT_EQ(game.Player().CompletedQuestCount, 2);
    // Leaves room for two full rounds of coins and delay, in case the second press starts its own.
    game.world.StepSeconds(2 * kClaimToNext);
    EXPECT_EQ(game.Player().Money->Value, money + kReward);
    EXPECT_TRUE(game.Active());
    EXPECT_TRUE(game.Active()->IsActive);
}

TEST(Quest, UpgradeQuestsCountFromTheLevelTheToolHas) {
    // With the sword at level 0 the quest stands at 0 of 1. At level 3 it is handed out as 3 of 3
    // and can be claimed at once.
    const struct {
        int swordLevel;
        int progress;
        int target;
        bool claimable;
    } cases[] = {{0, 0, 1, false}, {3, 3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swordLevel);
        QuestWorld game;
        game.Launch();
        // The level is set before the sword quest is handed out, since its progress and target are
        // taken from the tool.
        game.Player().WeaponUpgradeLevel = c.swordLevel;
        while (game.Player().TutorialQuestCompleted() < 7)
            game.SkipQuest();  // the seventh is the sword
        ASSERT_EQ(game.ActiveIndex(), Kind(QuestKind::UpgradeSword));
        EXPECT_EQ(game.Active()->CollectedProgress, c.progress);
        EXPECT_EQ(game.Active()->CollectForCompletedQuest, c.target);
        // Whether a quest can be claimed is settled in a frame, so one has to pass after the
        // hand-out.
        game.world.Step();
        EXPECT_EQ(game.System().Claimable(), c.claimable);
    }
}

TEST(Quest, RandomDrawsOfferOnlyWhatMakesSenseAndNeverTheSameTwice) {
    // Every helper invited or not; the opened lighthouse at its last step or below it.
    const struct {
        bool allInvited;
        int lighthouseLevel;
    } cases[] = {{true, 3}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allInvited);
        QuestWorld game(3, c.lighthouseLevel, 2);
        game.Launch();
        game.Player().LighthousOpenedCount = 1;
        // One save entry per helper in the scene marks both as invited; in the other case the list
        // stays as it is.
        for (int i = 0; c.allInvited && i < 2; ++i)
            game.Player().HelperSaves.push_back(std::make_shared<Corvel::HelperSave>());
        // Ends when the fifteenth quest has been handed out, not when it is done, which is why one
        // more skip follows before the draws begin.
        while (game.Player().TutorialQuestCompleted() < 15)
            game.SkipQuest();
        game.SkipQuest();  // the fifteenth, handed out last
        std::map<int, int> offered;
        // Starts as the first draw itself, so the comparison is left out for draw 0.
        int last = game.ActiveIndex();
        for (int draw = 0; draw < 60; ++draw) {
            ASSERT_TRUE(game.Active());
            const int index = game.ActiveIndex();
            ++offered[index];
            if (draw > 0) {
                EXPECT_NE(index, last) << "draw " << draw;
            }
            last = index;
            game.SkipQuest();
        }
        EXPECT_EQ(game.Player().TutorialQuestCompleted(), 15) << "draws leave the order alone";
        // With one lighthouse open, none of these kinds may turn up in any of the sixty draws,
        // whichever case is running.
        for (QuestKind never : {QuestKind::UpgradeShop, QuestKind::DefendLighthouse,
                                QuestKind::BuildHelperHouse, QuestKind::BuildTrolley})
            EXPECT_EQ(offered.count(Kind(never)), 0u) << Kind(never);
        // Comparing two booleans checks both directions: the kind must appear when it makes sense
        // and must stay away when it does not. Sixty draws give it enough chances to appear.
        EXPECT_EQ(offered.count(Kind(QuestKind::InviteHelper)) > 0, !c.allInvited);
        // A lighthouse has three steps, so at level 3 there is nothing left to upgrade.
        EXPECT_EQ(offered.count(Kind(QuestKind::UpgradeLighthouse)) > 0, c.lighthouseLevel < 3);
        EXPECT_GT(offered[Kind(QuestKind::CollectWood)], 0);
        EXPECT_GT(offered[Kind(QuestKind::OpenLighthouse)], 0) << "two lighthouses still dark";
    }
}

TEST(Quest, TheTrolleyQuestComesOnceFourLighthousesAreOpenEvenAfterADrawTookItOut) {
    // Five lighthouses, so that four can be open, the number the trolley quest waits for.
    QuestWorld game(5, 1, 2);
    game.Launch();
    while (game.Player().TutorialQuestCompleted() < 15)
        game.SkipQuest();
    game.Player().LighthousOpenedCount = 1;
    game.SkipQuest();  // a draw with one lighthouse open: the trolley quest is left out
    ASSERT_TRUE(game.Active());
    // This draw also takes the trolley quest out of the pool, which sets up the case below.
    EXPECT_NE(game.ActiveIndex(), Kind(QuestKind::BuildTrolley));

    // Due now, but not in the pool: a draw stands in and the order waits.
    game.Player().LighthousOpenedCount = 4;
    game.SkipQuest();
    ASSERT_TRUE(game.Active());
    EXPECT_TRUE(game.Active()->IsActive);
    // A draw does not move the order on, so the counter stays at 15 while the trolley quest is
    // still owed.
    EXPECT_EQ(game.Player().TutorialQuestCompleted(), 15);
    // How many draws pass before the quest is back is left open, up to ten. The counter moving on
    // is the sign that the order has resumed.
    for (int i = 0; i < 10 && game.Player().TutorialQuestCompleted() == 15; ++i)
        game.SkipQuest();
    EXPECT_EQ(game.Player().TutorialQuestCompleted(), 16);
    EXPECT_EQ(game.ActiveIndex(), Kind(QuestKind::BuildTrolley));
    game.SkipQuest();
    EXPECT_NE(game.ActiveIndex(), Kind(QuestKind::BuildTrolley)) << "once only";
    // Later quests are draws again, so the counter rests at 16.
    EXPECT_EQ(game.Player().TutorialQuestCompleted(), 16);
}

TEST(Quest, TheDumpShowsTheActiveQuestAndWhetherItWaitsForTheClaim) {
    QuestWorld game;
    game.Launch();
    // Takes a new dump on each call, so every check sees the state of that moment.
    const auto quest = [&game] {
        return testing_support::DumpOf(AddEconomySections, *game.world.scene)["Quest"];
    };
    // The whole object is compared, so an added or missing key fails as well as a wrong value.
    EXPECT_EQ(quest(), (nlohmann::json{{"Index", 0},
                                       {"progress", 0},
                                       {"target", 10},
                                       {"IsActive", true},
                                       {"claimable", false}}));
    game.Active()->CollectedProgress = 10;
    game.world.Step();
    EXPECT_EQ(quest()["claimable"], true);
    // The Q key claims even while the game is paused for the claim window.
    game.PressQ();
    EXPECT_TRUE(quest().is_null()) << "no quest while the coins fly";
}
