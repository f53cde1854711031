/*
 * Hands out one quest at a time, tracks it and pays for it. OnInit fills the pool `quests` from
 * the save and ActivateQuest picks the next one, first by a fixed order counted in the save, then
 * by a filtered random draw. OnUpdate shows the progress and, at the target, pauses the game and
 * opens the claim window. QuestCompleted ends the pause and starts a routine that pays, flies
 * icons to the counter and calls ActivateQuest again. The pool and the save share the same quest
 * objects, so progress written through one is seen in both.
 */
#include "economy/QuestSystem.h"

#include <algorithm>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "engine/content/TreeCloner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/sdk/PelkinSDK.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/boot/Bootstrap.h"

namespace {

using Corvel::QuestKind;
using QuestPtr = std::shared_ptr<Corvel::QuestSave>;

constexpr std::int32_t Kind(QuestKind kind) {
    return static_cast<std::int32_t>(kind);
}

// The panel slides up from below its place while it grows.
constexpr float kPanelDrop = 250.0f;
constexpr float kPanelOvershoot = 1.3f;
constexpr float kPanelStepSeconds = 1.0f;
constexpr float kIconPopSeconds = 0.5f;
// In canvas units on each axis, turned into pixels by PixelsPerUnit.
constexpr float kIconScatter = 70.0f;
constexpr float kCounterShakeSeconds = 0.3f;
constexpr float kCounterShakeStrength = 0.3f;
constexpr int kCounterShakeVibrato = 10;
constexpr float kCounterShakeRandomness = 90.0f;
constexpr float kIconShrinkSeconds = 0.3f;
constexpr float kIconJumpPower = 1.5f;

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->text = value;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

void SetClickable(const engine::Ref<engine::Button>& button, bool clickable) {
    if (button) button->interactable = clickable;
}

engine::RectTransform* RectOf(engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>();
}

// The centre of an element in screen pixels; none off a screen canvas.
std::optional<engine::Vec2> ScreenCentre(engine::GameObject& object) {
    const engine::RectTransform* rect = RectOf(object);
    if (!rect) return std::nullopt;
    const auto bounds = rect->screenRect();
    if (!bounds) return std::nullopt;
    return bounds->center();
}

// Screen pixels per canvas unit at the element, so that scatter reads the same on any screen.
float PixelsPerUnit(engine::GameObject& object) {
    const engine::RectTransform* rect = RectOf(object);
    if (!rect) return 1.0f;
    const auto local = rect->rect();
    const auto screen = rect->screenRect();
    // Without a usable height the factor is 1, which also avoids a division by zero. An element 50
    // units high that covers 100 pixels gives 2, so a scatter of 70 units spans 140 pixels.
    if (!local || !screen || local->size.y <= 0.0f) return 1.0f;
    return screen->size.y / local->size.y;
}

// The player's level of the track an upgrade quest follows; none for other kinds.
std::optional<std::int32_t> UpgradeLevel(const Corvel::PlayerData& player, std::int32_t index) {
    switch (static_cast<QuestKind>(index)) {
        case QuestKind::UpgradeSword:
            return player.WeaponUpgradeLevel;
        case QuestKind::UpgradeBackpack:
            return player.InventoryLevel;
        case QuestKind::UpgradeAxe:
            return player.AxeUpgradeLevel;
        case QuestKind::UpgradePick:
            return player.PickUpgradeLevel;
        default:
            return std::nullopt;
    }
}

}  // namespace

void QuestSystem::OnInit() {
    if (screen) {
        for (const auto* button :
             {&screen->ClaimButton, &screen->ClaimButton2, &screen->CloseButton})
            if (*button)
                (*button)->onClick.Add(engine::WhileAlive(this, &QuestSystem::QuestCompleted));
        // The resting place is read here, before ActivateQuest can start an entrance that moves
        // the panel.
        if (screen->QuestPanel)
            if (const auto* rect = RectOf(screen->QuestPanel->gameObject()))
                panelRest_ = rect->anchoredPosition;
        Show(screen->ClaimWindow, false);
        Show(screen->QuestIconComplete, false);
        SetClickable(screen->ClaimButton, false);
    }
    // ActivateQuest picks from the pool, so the pool has to be filled first.
    InitializeQuests();
    ActivateQuest();
}

// Fills the record from the configured templates just when it holds no quests, then rebuilds the
// pool from the record. The templates are copied, so progress and raised targets don't reach the
// configuration. An empty template still gets an entry, which keeps Index equal to its position.
void QuestSystem::InitializeQuests() {
    if (player->QuestSaves.empty()) {
        const auto& templates = config->QuestSave();
        for (std::size_t i = 0; i < templates.size(); ++i) {
            auto quest = std::make_shared<Corvel::QuestSave>();
            quest->Index = static_cast<std::int32_t>(i);
            if (const auto& from = templates[i]) {
                quest->CollectForCompletedQuest = from->CollectForCompletedQuest;
                quest->PreDiscription = from->PreDiscription;
                quest->PostDiscription = from->PostDiscription;
            }
            player->QuestSaves.push_back(quest);
        }
    }
    quests.clear();
    // Null entries are left out because the searches and draws dereference pool entries unchecked.
    for (const auto& quest : player->QuestSaves)
        if (quest) quests.push_back(quest);
}

// Maps the count of quests handed out to a position in the pool. Each comparison takes 1 off
// around a step that has its own entry, so the plain sequence goes on where it stopped: counts 0
// to 3 give 0 to 3, 4 gives 0, 5 to 7 give 4 to 6, 8 gives 14, 9 and 10 give 7 and 8, 11 gives 2,
// 12 gives 9, 13 gives 3. A position outside the pool gives null, and ActivateQuest then draws at
// random.
std::shared_ptr<Corvel::QuestSave> QuestSystem::FixedOrderQuest(std::int32_t handedOut) const {
    const std::int32_t t = handedOut;
    const std::int32_t n = t - (t > 4) - (t > 8) - (t > 10) - (t > 12);
    // Entry 10 is skipped: count 14 works out to n = 10 and takes entry 11.
    std::int32_t entry = n == 10 ? 11 : n;
    switch (t) {
        case 4:
            entry = 0;
            break;
        case 8:
            entry = 14;
            break;
        case 11:
            entry = 2;
            break;
        case 13:
            entry = 3;
            break;
        default:
            break;
    }
    if (entry < 0 || static_cast<std::size_t>(entry) >= quests.size()) return nullptr;
    return quests[static_cast<std::size_t>(entry)];
}

// Does nothing while a quest is set, so a loaded game keeps its quest.
void QuestSystem::ActivateQuest() {
    if (player->QuestSave) return;
    const std::int32_t t = player->TutorialQuestCompleted();
    QuestPtr next;
    bool handOut = false;
    // With exactly four lighthouses opened, the trolley quest comes once after the fixed order:
    // the count then moves past kFixedOrderLength, so neither branch matches again.
    if (t == kFixedOrderLength && player->LighthousOpenedCount == 4) {
        const auto trolley = std::find_if(quests.begin(), quests.end(), [](const QuestPtr& q) {
            return q->Index == Kind(QuestKind::BuildTrolley);
        });
        // A pool without it (drawn just before) gets a draw now; the trolley quest waits.
        if (trolley != quests.end()) {
            next = *trolley;
            handOut = true;
        }
    } else if (t < kFixedOrderLength) {
        next = FixedOrderQuest(t);
        handOut = next != nullptr;
    }
    if (handOut) {
        player->SetTutorialQuestCompleted(t + 1);
        Save();
    } else {
        next = DrawQuest();
    }
    player->QuestSave = next;
    // A quest already marked active keeps its target and progress and gets no entrance. The draw
    // can also come back empty, which leaves the player without a quest.
    if (next && !next->IsActive) {
        SetProgressAndTarget(*next);
        next->IsActive = true;
        // Remembered so that the next draw can leave this quest out.
        player->LastQuest = next;
        UpdateQuestProgressUI();
        PanelEntrance();
    }
    Save();
}

std::shared_ptr<Corvel::QuestSave> QuestSystem::DrawQuest() {
    const std::size_t all = player->QuestSaves.size();
    // The refill comes before the removals, which it would otherwise undo. It happens when at
    // least two entries are gone: with 15 saved quests, at 13 or fewer in the pool.
    if (quests.size() + 2 <= all) InitializeQuests();
    TakeOut(Kind(QuestKind::UpgradeShop));
    TakeOut(Kind(QuestKind::DefendLighthouse));
    TakeOut(Kind(QuestKind::BuildHelperHouse));
    const ::Level* level = game->Level.get();
    const std::size_t helpers = level ? level->Helpers().size() : 0;
    // Out once the saved helpers match the number of helpers in the level.
    if (player->HelperSaves.size() == helpers) TakeOut(Kind(QuestKind::InviteHelper));
    if (player->LastQuest) TakeOut(player->LastQuest->Index);
    const std::int32_t opened = player->LighthousOpenedCount;
    const auto lighthouses = static_cast<std::int32_t>(level ? level->Lighthouse().size() : 0);
    // Out when a single unopened lighthouse is left, such as 4 opened of 5.
    if (lighthouses == opened + 1) TakeOut(Kind(QuestKind::OpenLighthouse));
    // Out when the trolleys are one behind the opened lighthouses, such as 3 opened and 2 built.
    if (opened - 1 == player->TrolleyBuildCompletedCount) TakeOut(Kind(QuestKind::BuildTrolley));
    if (opened <= 1) TakeOut(Kind(QuestKind::BuildTrolley));
    if (!AnyOpenedLighthouseUpgradable()) TakeOut(Kind(QuestKind::UpgradeLighthouse));
    if (quests.empty()) return nullptr;
    const int drawn = scene().random().RangeInt(0, static_cast<int>(quests.size()));
    // The pointer is copied before the erase. The quest leaves the pool but stays in the player's
    // record, from which a refill brings it back.
    QuestPtr quest = quests[static_cast<std::size_t>(drawn)];
    quests.erase(quests.begin() + drawn);
    return quest;
}

void QuestSystem::TakeOut(std::int32_t index) {
    const auto found = std::find_if(quests.begin(), quests.end(),
                                    [index](const QuestPtr& q) { return q->Index == index; });
    if (found != quests.end()) quests.erase(found);
}

// Takes the first LighthousOpenedCount entries of the level's list as the opened ones. One active
// building with steps left is enough: level 2 of 3 steps gives true.
bool QuestSystem::AnyOpenedLighthouseUpgradable() const {
    if (!game->Level) return false;
    const auto& lighthouses = game->Level->Lighthouse();
    const auto opened = static_cast<std::size_t>(std::max(player->LighthousOpenedCount, 0));
    for (std::size_t i = 0; i < std::min(opened, lighthouses.size()); ++i) {
        const auto& lighthouse = lighthouses[i];
        if (!lighthouse || !lighthouse->Building()) continue;
        const ::Building& building = *lighthouse->Building();
        if (!building.Activate) continue;
        // The persisted progress of this building, found by its ID; its own until first saved.
        std::shared_ptr<Corvel::BuildingUpgradsHolder> holder = building.BuildingUpgradsHolder();
        for (const auto& saved : player->BuildingUpgradsHolders)
            if (saved && saved->BuildID() == holder->BuildID()) holder = saved;
        const auto steps = static_cast<std::int32_t>(holder->BuildingUpgrads.size());
        if (holder->BuildingUpgradeLevelSave->Level < steps) return true;
    }
    return false;
}

// Upgrade quests count levels from the current one: at level 0 the goal is 0/1, and a stored
// target of 1 at level 1 becomes 1/3. The raise is added to the stored target, so this must run
// once per hand-out, which the IsActive check in ActivateQuest sees to.
void QuestSystem::SetProgressAndTarget(Corvel::QuestSave& quest) const {
    if (const auto level = UpgradeLevel(*player, quest.Index)) {
        // The count goes on from the level the player already has.
        if (*level == 0) {
            quest.CollectForCompletedQuest = 1;
            quest.CollectedProgress = 0;
        } else {
            quest.CollectForCompletedQuest += 2;
            quest.CollectedProgress = *level;
        }
    } else if (quest.Index >= Corvel::kQuestKindCount) {
        quest.CollectForCompletedQuest = 1;
        quest.CollectedProgress = 0;
    } else {
        quest.CollectedProgress = 0;
    }
}

std::int32_t QuestSystem::Reward() const {
    return config->RewardDollarsPerQuestCompletedOnStart() +
           config->RewardDollarsPerQuestCompletedMultiply();
}

bool QuestSystem::Claimable() const {
    return screen && screen->ClaimWindow && screen->ClaimWindow->activeSelf();
}

void QuestSystem::UpdateQuestProgressUI() {
    const QuestPtr& quest = player->QuestSave;
    if (!quest) return;
    // Capped in the quest itself, so 7 of 5 is kept and shown as 5/5.
    quest->CollectedProgress = std::min(quest->CollectedProgress, quest->CollectForCompletedQuest);
    if (!screen) return;
    const std::string description =
        quest->PreDiscription + " " + std::to_string(quest->CollectedProgress) + "/" +
        std::to_string(quest->CollectForCompletedQuest) + " " + quest->PostDiscription;
    SetText(screen->QuestDiscriptions, description);
    SetText(screen->QuestDiscriptions2, description);
    SetText(screen->RewardText, std::to_string(Reward()));
    SetText(screen->RewardText2, std::to_string(Reward()));
}

void QuestSystem::OnUpdate() {
    // Handled before the quest is looked at: QuestCompleted clears it, so the check below ends
    // this update.
    if (scene().Module<engine::Input>().KeyWentDown("Q")) QuestCompleted();
    const QuestPtr& quest = player->QuestSave;
    if (!quest || !quest->IsActive) return;
    UpdateQuestProgressUI();
    if (quest->CollectedProgress < quest->CollectForCompletedQuest) return;
    if (screen) {
        Show(screen->QuestIconComplete, true);
        Show(screen->ClaimWindow, true);
        SetClickable(screen->ClaimButton, true);
    }
    // This branch repeats on each update until the claim; the flag limits the event to one per
    // quest. With 4 quests completed it names task_5, and QuestCompleted then counts up and names
    // task_6 as started.
    if (!invokeEvent) {
        invokeEvent = true;
        engine::PelkinSDK::CustomEvent(
            scene(), "task_" + std::to_string(player->CompletedQuestCount + 1) + "_completed");
    }
    game->InputDisable = true;
    scene().time().timeScale = 0.0f;
}

void QuestSystem::QuestCompleted() {
    scene().time().timeScale = 1.0f;
    game->InputDisable = false;
    if (player->QuestSave) player->QuestSave->Completed();
    // Cleared right away, or OnUpdate would find the finished quest and pause the game again while
    // the icons fly.
    player->QuestSave = nullptr;
    player->CompletedQuestCount += 1;
    Save();
    if (screen) {
        if (screen->QuestIconComplete) {
            engine::GameObject& icon = screen->QuestIconComplete->gameObject();
            icon.transform().SetLocalScale(engine::Vec3(0.0f));
            scene()
                .Module<engine::TweenManager>()
                .Scale(icon, 1.0f, kIconPopSeconds)
                .SetEase(engine::Ease::OutBack);
        }
        Show(screen->QuestDiscriptions, true);
        Show(screen->ClaimWindow, false);
        SetClickable(screen->ClaimButton, false);
    }
    invokeEvent = false;
    engine::PelkinSDK::CustomEvent(
        scene(), "task_" + std::to_string(player->CompletedQuestCount + 1) + "_started");
    engine::StartRoutine(*this, DelayBeforeQuestCompleted());
}

engine::Routine QuestSystem::DelayBeforeQuestCompleted() {
    player->Money->Value += Reward();
    for (int i = 0; i < kDollarIcons; ++i) {
        SpawnDollarIcon();
        co_await engine::WaitSeconds{kDollarIconInterval};
    }
    co_await engine::WaitSeconds{config->DelayBeforeQuestCompletedAnimations()};
    // ActivateQuest returns early while a quest is set.
    player->QuestSave = nullptr;
    if (screen) Show(screen->QuestIconComplete, false);
    ActivateQuest();
}

void QuestSystem::SpawnDollarIcon() {
    if (!screen || !screen->DollarIcon || !screen->SpawnDollarIconPoint) return;
    engine::GameObject& point = *screen->SpawnDollarIconPoint;
    const auto& registry = scene().Module<engine::ContentAccess>().registry();
    engine::GameObject& icon =
        engine::TreeCloner(registry).Clone(scene(), screen->DollarIcon->gameObject(), &point);
    icon.SetActive(true);
    engine::Random& random = scene().random();
    const float x = random.RangeFloat(-kIconScatter, kIconScatter);
    const float y = random.RangeFloat(-kIconScatter, kIconScatter);
    const float scatterSeconds = random.RangeFloat(0.1f, 0.25f);
    const auto from = ScreenCentre(point);
    if (!from) return;
    const engine::Vec2 start = *from;
    const engine::Vec2 scattered = start + engine::Vec2(x, y) * PixelsPerUnit(point);

    // UI elements are placed by their rectangles, so the flight drives the icon's screen
    // position from free values.
    const engine::Ref<engine::GameObject> self(&icon);
    const engine::Ref<engine::UiImage> counter = screen->DollarCounter;
    auto& tweens = scene().Module<engine::TweenManager>();
    tweens
        .Float(
            self, [] { return 0.0f; },
            [self, start, scattered](float t) {
                if (auto* rect = self ? RectOf(*self) : nullptr)
                    rect->SetScreenPosition(start + (scattered - start) * t);
            },
            1.0f, scatterSeconds)
        .OnComplete([self, counter, scattered] {
            // The reference is checked at each stage, since the icon may have been destroyed
            // during the flight.
            if (!self) return;
            engine::Scene& scene = self->scene();
            const float jumpSeconds = scene.random().RangeFloat(0.2f, 0.5f);
            // The target is looked up when the jump starts; without a counter on a screen canvas
            // the icon jumps on the spot.
            const engine::Vec2 target =
                counter ? ScreenCentre(counter->gameObject()).value_or(scattered) : scattered;
            const float lift = kIconJumpPower * PixelsPerUnit(*self);
            auto& flights = scene.Module<engine::TweenManager>();
            flights
                .Float(
                    self, [] { return 0.0f; },
                    [self, scattered, target, lift](float t) {
                        auto* rect = self ? RectOf(*self) : nullptr;
                        if (!rect) return;
                        const engine::Vec2 along = scattered + (target - scattered) * t;
                        // A parabola that is 0 at both ends and reaches lift at t = 0.5, where 4 *
                        // 0.5 * 0.5 is 1.
                        rect->SetScreenPosition(along +
                                                engine::Vec2(0.0f, lift * 4.0f * t * (1.0f - t)));
                    },
                    1.0f, jumpSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self, counter] {
                    if (!self) return;
                    auto& landing = self->scene().Module<engine::TweenManager>();
                    if (counter) {
                        engine::GameObject& target = counter->gameObject();
                        // Icons land shortly after one another. Rewinding puts the scale back
                        // before the unfinished shake is dropped; killing it alone would leave the
                        // counter at a distorted size for the next shake to start from.
                        landing.Rewind(target.transform());
                        landing.Kill(target.transform());
                        landing.ShakeScale(target, kCounterShakeSeconds, kCounterShakeStrength,
                                           kCounterShakeVibrato, kCounterShakeRandomness, true);
                    }
                    landing.Scale(*self, 0.0f, kIconShrinkSeconds)
                        .SetEase(engine::Ease::InBack)
                        .OnComplete([self] {
                            if (self) self->scene().Destroy(*self);
                        });
                });
        });
}

// Grows the panel from nothing to 1.3 while it waits 250 units low, then shrinks it to 1 and
// slides it up to its rest over the next second. The rest comes from OnInit, because an
// interrupted entrance leaves the panel between places.
void QuestSystem::PanelEntrance() {
    if (!screen || !screen->QuestPanel) return;
    engine::GameObject& panel = screen->QuestPanel->gameObject();
    engine::RectTransform* rect = RectOf(panel);
    const engine::Ref<engine::GameObject> self(&panel);
    const engine::Vec2 rest = panelRest_;
    auto& tweens = scene().Module<engine::TweenManager>();
    // The scale and the slide are tweens on different targets, the transform and the object, so
    // each needs its own Kill.
    tweens.Kill(panel.transform());
    tweens.Kill(self);
    panel.transform().SetLocalScale(engine::Vec3(0.0f));
    if (rect) rect->anchoredPosition = rest - engine::Vec2(0.0f, kPanelDrop);
    tweens.Scale(panel, kPanelOvershoot, kPanelStepSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self, rest] {
            if (!self) return;
            auto& settle = self->scene().Module<engine::TweenManager>();
            settle.Scale(*self, 1.0f, kPanelStepSeconds);
            settle.Float(
                self,
                [self, rest] {
                    // Measured as an offset from the rest, so that the slide ends at 0 wherever
                    // the panel is when it starts.
                    const auto* r = self ? RectOf(*self) : nullptr;
                    return r ? r->anchoredPosition.y - rest.y : 0.0f;
                },
                [self, rest](float offset) {
                    if (auto* r = self ? RectOf(*self) : nullptr)
                        r->anchoredPosition = rest + engine::Vec2(0.0f, offset);
                },
                0.0f, kPanelStepSeconds);
        });
}

void QuestSystem::Save() const {
    if (auto* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}
