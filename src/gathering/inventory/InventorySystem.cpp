/*
 * Keeps the wood, stone and money counters, the carried load and the screen texts in step. OnInit
 * maps each resource type to the player's own counter, trims a saved load to the bag's capacity
 * and then starts listening for pickups. AddItem raises a counter through that map, credits the
 * quest and saves. OnUpdate later reads the same counters, recomputes the load, animates the bag
 * if the load changed and rewrites the texts.
 */
#include "gathering/inventory/InventorySystem.h"

#include <algorithm>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/signals/OnPickUpItemSignal.h"
#include "data/units/Player.h"
#include "data/world/PickUpItem.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/input/Input.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "framework/boot/Bootstrap.h"
#include "framework/utils/Required.h"

namespace {

constexpr float kPunchMax = 45.0f;
constexpr float kPunchDuration = 0.5f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
constexpr float kSettleDuration = 0.5f;
// The bag rests at this scale, swelling by one per carried unit up to the maximum.
constexpr std::int32_t kBagRestScale = 100;
constexpr std::int32_t kBagMaxScale = 110;

constexpr int kDevDamageStep = 5;
constexpr float kDevTimeScaleStep = 1.0f;

// A text the scene leaves unset is skipped without a log entry.
void SetText(const engine::Ref<engine::UiText>& widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

}  // namespace

void InventorySystem::OnInit() {
    player->Reousrces.clear();
    player->Reousrces.insert_or_assign(ResourceType::Money, player->Money);
    player->Reousrces.insert_or_assign(ResourceType::Wood, player->Wood);
    player->Reousrces.insert_or_assign(ResourceType::Stone, player->Stone);

    // For example, a base of 20 and a step of 10 give a bag of 50 at level 3.
    game->InventoryMaxCapacity =
        config->InventoryBaseCapacityEffect() +
        player->InventoryLevel * config->InventoryMultiplyPerUpgradeLevelCapacityEffect();
    // Has to follow the capacity, which it trims against, and precede the stack, which is filled
    // from the trimmed counts.
    KeepCountersInTheBag();
    game->Stack.insert(game->Stack.end(), std::max(player->Wood->Value, 0), 1);
    game->Stack.insert(game->Stack.end(), std::max(player->Stone->Value, 0), 1);

    // Listening starts last because AddItem needs the resource map filled.
    scene().Module<engine::SignalHub>().Get<OnPickUpItemSignal>().AddListener(
        engine::WhileAlive(this, &InventorySystem::AddItem));
}

void InventorySystem::OnUpdate() {
    // With the count of the previous frame.
    if (game->Player && game->Player->MaxCanvas())
        game->Player->MaxCanvas()->SetActive(game->InventoryIsFull());
    // Money takes no room: 12 wood and 8 stone make a load of 20.
    game->InventoryCurrentCapacity = player->Wood->Value + player->Stone->Value;
    // A drop counts as well as a rise, and several pickups between two updates give a single
    // animation.
    if (game->InventoryCurrentCapacity != lastResourceCountInInventory) {
        lastResourceCountInInventory = game->InventoryCurrentCapacity;
        AnimateBag();
    }
    ShowCounters();
    DevelopmentKeys();
}

void InventorySystem::AddItem(engine::Ref<PickUpItem> item) {
    if (!item) return;
    const auto value = static_cast<std::int32_t>(item->Value());
    const ResourceType type = item->ResourceType();
    // A type without an entry in the map changes no counter, but the steps below still run.
    if (auto holding = player->Reousrces.find(type); holding != player->Reousrces.end())
        holding->second->Value += value;
    // Whatever is neither Money nor Wood is credited as stone, so a new resource type needs its
    // own case here.
    if (type != ResourceType::Money)
        Corvel::CreditQuest(*player,
                            type == ResourceType::Wood ? Corvel::QuestKind::CollectWood
                                                       : Corvel::QuestKind::CollectStone,
                            value);
    // Saving comes last so that the record holds both the new count and the quest credit.
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}

void InventorySystem::AnimateBag() {
    if (!Corvel::Required(*this, game->Player, "GameData.Player")) return;
    if (!Corvel::Required(*game->Player, game->Player->Bag(), "Bag")) return;
    engine::GameObject& bag = *game->Player->Bag();
    auto& tweens = scene().Module<engine::TweenManager>();
    // Rewind must come before Kill: it returns the bag to the running tween's start, and a killed
    // tween can't be rewound. Otherwise quick pickups would start each punch from a half-finished
    // scale.
    tweens.Rewind(bag.transform());
    tweens.Kill(bag.transform());
    engine::Random& random = scene().random();
    const float x = random.RangeFloat(-kPunchMax, kPunchMax);
    const float y = random.RangeFloat(-kPunchMax, kPunchMax);
    const float z = random.RangeFloat(-kPunchMax, kPunchMax);
    // The callback captures a Ref and a shared pointer instead of this, so it can run after the
    // system is gone and can tell when the bag is.
    engine::Ref<engine::GameObject> target = &bag;
    std::shared_ptr<Corvel::GameData> shared = game;
    tweens.PunchScale(bag, {x, y, z}, kPunchDuration, kPunchVibrato, kPunchElasticity)
        .OnComplete([target, shared] {
            if (!target) return;
            // The load when the punch ends, not when it began.
            const std::int32_t scale =
                std::min(shared->InventoryCurrentCapacity + kBagRestScale, kBagMaxScale);
            // A load of 4 settles at 104; from 10 units on it stays at 110.
            target->scene()
                .Module<engine::TweenManager>()
                .Scale(*target, static_cast<float>(scale), kSettleDuration)
                .SetEase(engine::Ease::OutBack);
        });
}

void InventorySystem::ShowCounters() {
    // Runs on each update, but a missing screen is logged only once.
    if (!Corvel::Required(*this, screen, "screen (GameUIScreen)")) return;
    SetText(screen->InventoryCapacityText, std::to_string(game->InventoryCurrentCapacity) + "/" +
                                               std::to_string(game->InventoryMaxCapacity));
    SetText(screen->MoneyCounterText, std::to_string(player->Money->Value));
    SetText(screen->WoodCounterText, std::to_string(player->Wood->Value));
    SetText(screen->StoneCounterText, std::to_string(player->Stone->Value));
}

void InventorySystem::KeepCountersInTheBag() {
    // Pickups stop at a full bag, so a record holding more was not written by play; the stack
    // holds one entry per unit and must not grow past what the bag takes.
    const std::int32_t room = std::max(game->InventoryMaxCapacity, 0);
    // Wood has first claim and stone gets what is left: with room for 50, a record of 40 wood and
    // 30 stone becomes 40 and 10. Negative counts rise to 0. As wood never exceeds room, the upper
    // bound for stone can't fall below 0, which std::clamp requires.
    const std::int32_t wood = std::clamp(player->Wood->Value, 0, room);
    const std::int32_t stone = std::clamp(player->Stone->Value, 0, room - wood);
    if (wood == player->Wood->Value && stone == player->Stone->Value) return;
    // Must come before the assignments, since the message quotes the saved counts.
    scene().log().Warning(
        "The saved game held more than the bag takes (" + std::to_string(player->Wood->Value) +
        " wood, " + std::to_string(player->Stone->Value) + " stone for " + std::to_string(room) +
        "); now " + std::to_string(wood) + " and " + std::to_string(stone) + ".");
    player->Wood->Value = wood;
    player->Stone->Value = stone;
}

void InventorySystem::DevelopmentKeys() {
    // Presses add up: two of them give 10 more damage and raise a time scale of 1 to 3. Nothing
    // here takes them back.
    if (!scene().Module<engine::Input>().KeyWentDown("D")) return;
    game->PlayerAttackDamage += kDevDamageStep;
    scene().time().timeScale += kDevTimeScaleStep;
}
