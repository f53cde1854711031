/*
 * Runs the guided first play as one long coroutine that can resume after a restart.
 * ActivateTutorial reads the saved step count and RunFrom goes on from there, taking each step
 * either from the table in CommonStepFor or from a routine of its own. A typical step points at a
 * target, waits for its goal, fills the quest's progress, waits until the quest changes, then
 * raises the count and saves. Apart from that, OnUpdate keeps the ground pointer at the player's
 * feet, using the target that Aim last set.
 */
#include "tutorial/TutorialSystem.h"

#include <limits>
#include <optional>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/world/Building.h"
#include "data/world/HelperBuilding.h"
#include "data/world/HorizontalTutorArrow.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/ResourceSpot.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/Tutorial.h"
#include "data/world/UpgradeShop.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/sdk/PelkinSDK.h"
#include "framework/boot/Bootstrap.h"
#include "framework/utils/Required.h"

namespace {

// The marker is parked far away instead of being switched off, so PointAt only has to move it to
// show it again.
const engine::Vec3 kOutOfSight{1000.0f, 1000.0f, 1000.0f};
// The marker floats above a lighthouse's door, not inside its tower.
const engine::Vec3 kOverLighthouse{0.0f, 1.2f, 0.0f};
constexpr float kBeforeStart = 0.6f;
constexpr float kBeforeEnemy = 1.5f;

template <class T>
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<T>& component) {
    // A missing component gives an empty reference, which PointAt, Aim and Show accept, so the
    // steps need not test their targets first.
    return component ? engine::Ref<engine::GameObject>(component->gameObject())
                     : engine::Ref<engine::GameObject>();
}

const Building* BuildingOf(const engine::Ref<Lighthouse>& lighthouse) {
    return lighthouse ? lighthouse->Building().get() : nullptr;
}

const Building* BuildingOf(const engine::Ref<UpgradeShop>& shop) {
    return shop ? shop->Building().get() : nullptr;
}

}  // namespace

// A missing building or one without a save counts as level 0, the same as not built. In the goals
// below, "> 0" therefore means built and "> 1" means upgraded past the first level.
int BuildingLevel(const Building* building) {
    if (!building) return 0;
    const auto& save = building->BuildingUpgradsHolder()->BuildingUpgradeLevelSave;
    return save ? save->Level : 0;
}

void TutorialSystem::OnInit() {
    if (!Corvel::Required(*this, game->Level, "GameData.Level")) return;
    tutorial_ = game->Level->gameObject().GetComponentInChildren<Tutorial>(true);
    // tutorial_ stays empty in this case, and MovePointer, which still runs on each update,
    // returns at its first test.
    if (!tutorial_) return;  // a level without a guided first play
    engine::StartRoutine(*this, ActivateTutorial());
}

void TutorialSystem::OnUpdate() {
    MovePointer();
}

// The ground pointer stands at the player's feet, faces the target, and shows its arrow while
// the target is farther than DistanceHide, compared squared.
void TutorialSystem::MovePointer() {
    if (!tutorial_ || !tutorial_->HorizontalTutorArrow()) return;
    HorizontalTutorArrow& pointer = *tutorial_->HorizontalTutorArrow();
    const auto& arrow = pointer.Arrow();
    // With no target the arrow is hidden and the pointer keeps its last place. This is how Aim
    // with an empty reference takes the pointer off the screen.
    if (!pointer.Target()) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    if (!pointer.Player()) return;
    const engine::Vec3 from = pointer.Player()->transform().position();
    const engine::Vec3 to = pointer.Target()->transform().position();
    pointer.transform().SetPosition(from);
    engine::Vec3 facing = to - from;
    // Height is dropped so that the pointer turns only about the vertical axis and stays flat on
    // the ground.
    facing.y = 0.0f;
    // Normalizing a vector of zero length would divide by zero. When the player stands within
    // about 0.0001 of the target on the ground, the last rotation is kept.
    if (glm::dot(facing, facing) > 1e-8f)
        pointer.transform().SetRotation(engine::LookRotation(glm::normalize(facing), {0, 1, 0}));
    // Unlike the facing, this distance includes the height. A DistanceHide of 9 hides the arrow at
    // 3 units or closer.
    const engine::Vec3 apart = to - from;
    if (arrow) arrow->SetActive(glm::dot(apart, apart) > pointer.DistanceHide());
}

// Undoes PointAt: the marker is parked, the remembered target cleared and the ground pointer left
// without a target.
void TutorialSystem::HideArrows() {
    if (tutorial_ && tutorial_->Arrow()) tutorial_->Arrow()->transform().SetPosition(kOutOfSight);
    target_.Reset();
    Aim({});
}

// Raises the progress to the quest's own goal, which marks it as done for whatever hands out the
// next one. The steps call this before WaitQuestMovedOn, which could otherwise wait without end.
// With no quest it does nothing.
void TutorialSystem::CompleteQuest() {
    if (auto& quest = player->QuestSave) quest->CollectedProgress = quest->CollectForCompletedQuest;
}

// Sets both guides, the marker over the target and the pointer on the ground. The marker is placed
// once, so a step with a moving target has to update it itself. With an empty target the marker
// stays where it is.
void TutorialSystem::PointAt(const engine::Ref<engine::GameObject>& target, bool lighthouse) {
    target_ = target;
    if (tutorial_->Arrow() && target)
        tutorial_->Arrow()->transform().SetPosition(
            target->transform().position() + (lighthouse ? kOverLighthouse : engine::Vec3{}));
    Aim(target);
}

void TutorialSystem::Aim(const engine::Ref<engine::GameObject>& target) {
    if (!tutorial_ || !tutorial_->HorizontalTutorArrow()) return;
    // Stays empty when there is no player, and MovePointer then leaves the pointer alone.
    engine::Ref<engine::GameObject> hero;
    if (game->Player) hero = &game->Player->gameObject();
    tutorial_->HorizontalTutorArrow()->SetTarget(target, hero);
}

void TutorialSystem::Send(const std::string& event, int number) {
    // Replaces the first "{0}", three characters long, with the number:
    // "tutorial_step{0}_mining_wood" and 1 give "tutorial_step1_mining_wood". A name without the
    // mark is sent unchanged.
    const auto at = event.find("{0}");
    std::string name = event;
    if (at != std::string::npos) name.replace(at, 3, std::to_string(number));
    engine::PelkinSDK::CustomEvent(scene(), name);
}

void TutorialSystem::FinishStep(const std::string& event) {
    // The count goes up before the save, so a restart resumes at the next step. The event carries
    // the new count, which makes its number start at 1: the step with index 0 reports 1.
    player->TutorialStepsComplete += 1;
    Corvel::Bootstrap::Instance()->SaveGame();
    Send(event, player->TutorialStepsComplete);
}

void TutorialSystem::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void TutorialSystem::ShowHelpers(bool shown) {
    for (const auto& helper : game->Level->Helpers())
        if (helper) helper->gameObject().SetActive(shown);
}

bool TutorialSystem::QuestIs(int index, bool needsDescription) const {
    const auto& quest = player->QuestSave;
    // With needsDescription set, a quest that has the right index but an empty PreDiscription does
    // not count yet.
    return quest && quest->Index == index && (!needsDescription || !quest->PreDiscription.empty());
}

bool TutorialSystem::WoodGoal() const {
    const auto& quest = player->QuestSave;
    // Compares the wood held with the current quest's goal, whichever quest that is.
    // Step1_MiningWood adds the index test itself.
    return quest && player->Wood->Value >= quest->CollectForCompletedQuest;
}

// The quest system has taken the reward and handed out another quest.
engine::Routine TutorialSystem::WaitQuestMovedOn(int questIndex, bool needsDescription) {
    // Capturing the parameters by reference works because they live in this coroutine's frame,
    // which stays in place while it waits. A moment with no quest at all does not count as moved
    // on, but a quest that changed earlier ends the wait at once.
    co_await engine::WaitUntil([this, &questIndex, &needsDescription] {
        const auto& quest = player->QuestSave;
        return quest && quest->Index != questIndex &&
               (!needsDescription || !quest->PreDiscription.empty());
    });
}

engine::Routine TutorialSystem::ActivateTutorial() {
    co_await engine::WaitSeconds{kBeforeStart};
    // A finished tutorial only needs its leftovers set: the pointer goes away and the shop button
    // is shown.
    if (player->TutorialCompleted) {
        if (tutorial_->HorizontalTutorArrow())
            tutorial_->HorizontalTutorArrow()->gameObject().SetActive(false);
        Show(game->ShopButton, true);
        co_return;
    }
    tutorial_->gameData = game;
    tutorial_->PlayerData = player;
    const int s = player->TutorialStepsComplete;
    // Helpers stay hidden until Step_10_2_SafeHelper shows them. A start at step 9 or later leaves
    // them as they are.
    if (s <= 8) ShowHelpers(false);
    // Sent on each start with an unfinished tutorial, so also when one is resumed.
    engine::PelkinSDK::CustomEvent(scene(), "tutorial_started");
    // Step 5 is the one that reveals the shop button. A start at 0 to 4 hides it, while 5 and
    // later show it from the beginning.
    Show(game->ShopButton, s > 4);
    if (s < 0 || s >= kSteps) co_return;  // a count the steps do not know starts nothing
    co_await RunFrom(s);
}

// The step is taken by value, so its goal and texts live in this coroutine's frame through the
// waits. FinishStep comes last: a restart before it repeats the step, and a goal that is already
// met lets it pass quickly.
engine::Routine TutorialSystem::Common(CommonStep step) {
    PointAt(step.target, step.lighthouse);
    Show(step.finger, true);
    co_await engine::WaitUntil(step.goal);
    CompleteQuest();
    HideArrows();
    Show(step.finger, false);
    // step.quest is the index of the quest to leave behind, not of the one to come.
    co_await WaitQuestMovedOn(step.quest);
    FinishStep(step.event);
}

// The steps that follow the common pattern; the others have routines of their own.
std::optional<TutorialSystem::CommonStep> TutorialSystem::CommonStepFor(int s) {
    // t is for reading targets inside this call. The goals run after it has returned, so they
    // capture the reference "at" by value instead, and treat a tutorial that has gone away as a
    // goal not met.
    const Tutorial& t = *tutorial_;
    const engine::Ref<Tutorial> at = tutorial_;
    switch (s) {
        case 2:
            return CommonStep{ObjectOf(t.LighthouseMain()), true,
                              [this, at] {
                                  // The main lighthouse is the goal twice: here it must pass level
                                  // 1, and step 12 asks for more than level 2.
                                  return at && player->QuestSave &&
                                         BuildingLevel(BuildingOf(at->LighthouseMain())) > 1;
                              },
                              2, "tutorial_step{0}_upgrade_ligthouse"};
        case 3:
            return CommonStep{ObjectOf(t.UpgradeShopMain()), false,
                              [this, at] {
                                  return at && player->QuestSave &&
                                         BuildingLevel(BuildingOf(at->UpgradeShopMain())) > 0;
                              },
                              3, "tutorial_step{0}_build_shop"};
        // The quest numbers do not follow the step numbers: this step waits for quest 0 to change,
        // and step 9 for quest 14.
        case 4:
            return CommonStep{ObjectOf(t.WoodSpot()), false, [this] { return WoodGoal(); }, 0,
                              "tutorial_step{0}_mining_wood"};
        // The last value is the finger that Common shows during the wait. Steps without one leave
        // it empty, and Show then does nothing.
        case 7:
            return CommonStep{ObjectOf(t.UpgradeShopMain()),
                              false,
                              [this] { return player->WeaponUpgradeLevel > 0; },
                              5,
                              "tutorial_step{0}_upgrade_sword",
                              game->SwordUpgradeTutorFinguer};
        case 9:
            return CommonStep{ObjectOf(t.HelperBuilding()), false,
                              [this] { return player->HouseBuildCompletedCount > 0; }, 14,
                              "tutorial_step{0}_build_house"};
        case 11:
            return CommonStep{ObjectOf(t.UpgradeShopMain()),
                              false,
                              [this] { return player->InventoryLevel > 0; },
                              8,
                              "tutorial_step{0}_upgrade_backpack",
                              game->InventoryUpgradeTutorFinguer};
        case 12:
            return CommonStep{
                ObjectOf(t.LighthouseMain()), true,
                [at] { return at && BuildingLevel(BuildingOf(at->LighthouseMain())) > 2; }, 2,
                "tutorial_step{0}_upgrade_ligthouse"};
        case 13:
            return CommonStep{
                ObjectOf(t.LighthouseSecond()), true,
                [at] { return at && BuildingLevel(BuildingOf(at->LighthouseSecond())) > 0; }, 9,
                "tutorial_step{0}_open_ligthouse"};
        case 14:
            return CommonStep{
                ObjectOf(t.UpgradeShopSecond()), false,
                [at] { return at && BuildingLevel(BuildingOf(at->UpgradeShopSecond())) > 0; }, 3,
                "tutorial_step{0}_build_shop"};
        default:
            // An empty result sends RunFrom to OwnStep, so a step number belongs in one of the two
            // switches. If it were in both, this one would win.
            return std::nullopt;
    }
}

engine::Routine TutorialSystem::OwnStep(int s) {
    // The numbers in the routine names do not match s: Step16_DefenseLighthouseEvent runs at 15,
    // and the default case runs Step15_CompleteBuildingTrolley.
    switch (s) {
        case 0:
            return Step1_MiningWood();
        case 1:
            return Step2_MiningStone();
        case 5:
            return Step6_OpenShopButton();
        case 6:
            return Step7_SellResourceInShop();
        case 8:
            return Step9_KillEnemy();
        case 10:
            return Step_10_2_SafeHelper();
        case 15:
            return Step16_DefenseLighthouseEvent();
        default:
            return Step15_CompleteBuildingTrolley();
    }
}

engine::Routine TutorialSystem::RunFrom(int first) {
    // Every goal reads saved or shared state, so one met before a restart is met at once.
    for (int s = first; s < kSteps; ++s) {
        // The loop counts by itself and does not read TutorialStepsComplete again. Each step
        // therefore has to raise the saved count by exactly one, or a restart would resume at a
        // different step from the one that comes next here.
        std::optional<CommonStep> common = CommonStepFor(s);
        if (common) {
            co_await Common(*common);
        } else {
            co_await OwnStep(s);
        }
    }
}

engine::Routine TutorialSystem::Step1_MiningWood() {
    PointAt(ObjectOf(tutorial_->WoodSpot()), false);
    // Both tests are needed: enough wood counts only once quest 0 is current and has its
    // description.
    co_await engine::WaitUntil([this] { return QuestIs(0, true) && WoodGoal(); });
    // Wood stops counting until the stone is in, so the first goals come one at a time.
    game->WoodPickupLock = true;
    CompleteQuest();
    HideArrows();
    co_await WaitQuestMovedOn(0);
    FinishStep("tutorial_step{0}_mining_wood");
}

engine::Routine TutorialSystem::Step2_MiningStone() {
    PointAt(ObjectOf(tutorial_->StoneSpot()), false);
    co_await engine::WaitUntil([this] {
        return QuestIs(1, true) &&
               player->Stone->Value >= player->QuestSave->CollectForCompletedQuest;
    });
    // Lifts the lock that Step1_MiningWood set, before the quest is completed, so wood counts
    // again in the steps that follow.
    game->WoodPickupLock = false;
    CompleteQuest();
    HideArrows();
    co_await WaitQuestMovedOn(1);
    FinishStep("tutorial_step{0}_mining_stone");
}

// This step has no quest of its own. It ends when the shop window opens, so it neither completes a
// quest nor waits for the next one.
engine::Routine TutorialSystem::Step6_OpenShopButton() {
    Show(game->ShopButton, true);
    Show(game->TutorFinguerOnButton, true);
    Show(game->Rays, true);
    HideArrows();
    co_await engine::WaitUntil(
        [this] { return game->ShopWindow && game->ShopWindow->activeSelf(); });
    // Counted and saved as soon as the window is open, before the hints are put away.
    player->TutorialStepsComplete += 1;
    Corvel::Bootstrap::Instance()->SaveGame();
    Show(game->TutorFinguerOnButton, false);
    Show(game->Rays, false);
    Send("tutorial_step{0}_tap_shop_button", player->TutorialStepsComplete);
}

engine::Routine TutorialSystem::Step7_SellResourceInShop() {
    Show(game->TutorFinguerOnSell, true);
    co_await engine::WaitUntil([this] {
        // The step does not fill the progress itself as the common ones do; it waits until selling
        // has brought it exactly to the goal.
        return QuestIs(4, true) &&
               player->QuestSave->CollectedProgress == player->QuestSave->CollectForCompletedQuest;
    });
    Show(game->TutorFinguerOnSell, false);
    // False accepts the next quest even while its PreDiscription is empty.
    co_await WaitQuestMovedOn(4, false);
    FinishStep("tutorial_step{0}_sell_resources");
}

engine::Routine TutorialSystem::Step9_KillEnemy() {
    co_await engine::WaitSeconds{kBeforeEnemy};
    // The spawner nearest the player, the first of equals.
    const engine::Vec3 at = game->Player ? game->Player->transform().position() : engine::Vec3{};
    float nearest = std::numeric_limits<float>::max();
    enemy_.Reset();
    for (const auto& spawner : game->Level->EnemySpawners()) {
        if (!spawner) continue;
        const engine::Vec3 d = spawner->transform().position() - at;
        // Squared distances order the spawners just as real ones would, and save the root.
        if (glm::dot(d, d) < nearest) {
            nearest = glm::dot(d, d);
            enemy_ = spawner->EnemyCurrent;
        }
    }
    Aim(ObjectOf(enemy_));
    target_ = ObjectOf(enemy_);
    // Ends when this enemy is gone or when any kill has been counted, so killing another enemy
    // also finishes the step. With no enemy found the loop is skipped and the quest completes at
    // once.
    while (enemy_ && player->EnemiesKilled == 0) {
        // The enemy can move, so the marker is placed anew each frame. PointAt would set it only
        // once.
        if (tutorial_->Arrow())
            tutorial_->Arrow()->transform().SetPosition(enemy_->transform().position());
        co_await engine::NextFrame{};
    }
    CompleteQuest();
    HideArrows();
    co_await WaitQuestMovedOn(6, false);
    FinishStep("tutorial_step{0}_kill_enemy");
    Aim({});
}

engine::Routine TutorialSystem::Step_10_2_SafeHelper() {
    // The helpers were hidden for the earlier steps and have to be visible before the arrows point
    // at one.
    ShowHelpers(true);
    PointAt(ObjectOf(tutorial_->Helper()), false);
    co_await engine::WaitUntil([this] {
        // Any state other than WaitInvate counts as rescued. A helper that no longer exists also
        // ends the wait, so the tutorial cannot hang on it.
        return !tutorial_->Helper() || tutorial_->Helper()->HelperState != HelperState::WaitInvate;
    });
    CompleteQuest();
    HideArrows();
    co_await WaitQuestMovedOn(7, false);
    ShowHelpers(true);
    FinishStep("tutorial_step{0}_save_helper");
}

engine::Routine TutorialSystem::Step16_DefenseLighthouseEvent() {
    // A reference to the shared list, not a copy, so enemies added elsewhere are seen here.
    // SoundSystem reads the same list and treats it as a wave under way until it is empty.
    auto& wave = game->EnemiesInAttackLighthouseEvent;
    co_await engine::WaitUntil([&wave] { return !wave.empty(); });
    if (!wave.empty()) Aim(ObjectOf(wave.front()));
    while (!wave.empty()) {
        // Dead enemies leave empty references, which are removed from the front. One further back
        // waits until it becomes the first. The inner test for an empty list must come before
        // front(), which needs an entry.
        while (!wave.empty() && !wave.front())
            wave.erase(wave.begin());
        if (!wave.empty()) {
            target_ = ObjectOf(wave.front());
            if (tutorial_->Arrow())
                tutorial_->Arrow()->transform().SetPosition(wave.front()->transform().position());
        }
        co_await engine::NextFrame{};
    }
    // The step does not complete the quest itself; it waits until quest 11 has been replaced.
    co_await WaitQuestMovedOn(11, false);
    // Sent before the count is raised, hence the + 1: with 15 steps complete it reports 16, the
    // same number FinishStep would give.
    Send("tutorial_step{0}_save_lighthouse", player->TutorialStepsComplete + 1);
    player->DefenceLigthhouseTutorialCompleted = true;
    player->TutorialStepsComplete += 1;
    Corvel::Bootstrap::Instance()->SaveGame();
}

engine::Routine TutorialSystem::Step15_CompleteBuildingTrolley() {
    const Tutorial& t = *tutorial_;
    // Two waits in a row: the lighthouse must be built first, then quest 10 must be current with
    // its description, and only then do the arrows appear.
    co_await engine::WaitUntil([&t] { return BuildingLevel(BuildingOf(t.LighthouseThrew())) > 0; });
    co_await engine::WaitUntil([this] { return QuestIs(10, true); });
    const engine::Ref<engine::GameObject> line = ObjectOf(t.TrolleyBuilding());
    PointAt(line, false);
    co_await engine::WaitUntil(
        [&t] { return t.TrolleyBuilding() && BuildingLevel(t.TrolleyBuilding().get()) > 0; });
    CompleteQuest();
    HideArrows();
    // Both the count and the completed flag are set before SaveGame, so the next start takes the
    // finished branch in ActivateTutorial. As the last step it does not wait for another quest.
    player->TutorialStepsComplete += 1;
    player->TutorialCompleted = true;
    Send("tutorial_step{0}_build_trolley", player->TutorialStepsComplete);
    engine::PelkinSDK::CustomEvent(scene(), "tutorial_completed");
    Corvel::Bootstrap::Instance()->SaveGame();
    // Hides the pointer for the rest of this session, as ActivateTutorial does on later starts.
    if (t.HorizontalTutorArrow()) t.HorizontalTutorArrow()->gameObject().SetActive(false);
}
