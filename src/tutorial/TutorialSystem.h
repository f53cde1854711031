#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Building;
class Enemy;
class Tutorial;

// Runs the level's Tutorial: the seventeen guided steps of a first play, each pointing both
// markers at its target, waiting for its goal, completing its quest, waiting for the reward to
// be taken, and saving the count of finished steps, so a restart resumes at the first
// unfinished one. Also moves the ground pointer each frame. The steps are routines hosted here;
// the Tutorial component holds the level's markers and targets.
class TutorialSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(TutorialSystem)

  public:
    static constexpr int kSteps = 17;

    void OnInit() override;
    void OnUpdate() override;

    void HideArrows();
    void CompleteQuest();

    const engine::Ref<Tutorial>& tutorial() const { return tutorial_; }
    // What the marker points at now, or nothing.
    const engine::Ref<engine::GameObject>& target() const { return target_; }

  private:
    // A step of the common pattern: both markers on `target`, then the goal, the quest, the
    // reward taken, the count saved and `event` sent with the step's number.
    struct CommonStep {
        engine::Ref<engine::GameObject> target;
        bool lighthouse = false;
        std::function<bool()> goal;
        int quest = 0;
        std::string event;
        // A hint shown while the step waits (the finger on an upgrade button).
        engine::Ref<engine::GameObject> finger = {};
    };

    engine::Routine ActivateTutorial();
    engine::Routine RunFrom(int first);
    std::optional<CommonStep> CommonStepFor(int step);
    engine::Routine OwnStep(int step);
    engine::Routine Common(CommonStep step);
    engine::Routine Step1_MiningWood();
    engine::Routine Step2_MiningStone();
    engine::Routine Step6_OpenShopButton();
    engine::Routine Step7_SellResourceInShop();
    engine::Routine Step9_KillEnemy();
    engine::Routine Step_10_2_SafeHelper();
    engine::Routine Step16_DefenseLighthouseEvent();
    engine::Routine Step15_CompleteBuildingTrolley();
    engine::Routine WaitQuestMovedOn(int questIndex, bool needsDescription = true);

    void PointAt(const engine::Ref<engine::GameObject>& target, bool lighthouse);
    void Aim(const engine::Ref<engine::GameObject>& target);
    void FinishStep(const std::string& event);
    void Send(const std::string& event, int number);
    void ShowHelpers(bool shown);
    void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    bool QuestIs(int index, bool needsDescription) const;
    bool WoodGoal() const;
    void MovePointer();

    engine::Ref<Tutorial> tutorial_;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<Enemy> enemy_;
};

// The saved level of a building's upgrade record; 0 for a missing building.
int BuildingLevel(const Building* building);
