/*
 * Sorts whatever the pickup trigger reports into dropped backpacks and loose pieces, and sends
 * both into the player. Pieces must first pass Accepts, which reads the stack, capacity and locks
 * shared through the game data. Both paths parent the object, set playerPosition and hand Fly a
 * landing callback that hides the object and leaves its removal to a delayed routine. A piece is
 * announced by signal at take-off, while a backpack's contents reach the record only on landing.
 */
#include "gathering/inventory/PickupSystem.h"

#include <utility>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnPickUpItemSignal.h"
#include "data/units/PickupListener.h"
#include "data/units/Player.h"
#include "data/world/Backpack.h"
#include "data/world/PickUpItem.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Waits.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "gathering/RandomEuler.h"

namespace {

constexpr float kTumbleDuration = 1.0f;
constexpr int kFlightJumps = 1;

}  // namespace

void PickupSystem::OnInit() {
    onPickUpItemSignal = &scene().Module<engine::SignalHub>().Get<OnPickUpItemSignal>();
    if (!game->Player || !game->Player->PickupListener()) {
        scene().log().Error("PickupSystem: the player has no pickup trigger");
        return;
    }
    game->Player->PickupListener()->TriggerEnterEvent.Add(
        engine::WhileAlive(this, &PickupSystem::PickUp));
}

void PickupSystem::PickUp(engine::GameObject& obj) {
    // With the player dead this test fails and the object goes on to the piece check, so one that
    // carries only a Backpack is left where it is.
    if (auto* backpack = obj.GetComponent<Backpack>(); backpack && !game->PlayerIsDeath) {
        CollectBackpack(*backpack);
        return;
    }
    auto* item = obj.GetComponent<PickUpItem>();
    if (!item || !Accepts(*item)) return;
    // The entry is added before the flight, not after it, so the next contact in the same frame
    // already counts this piece. Money takes no slot.
    if (item->ResourceType() != ResourceType::Money) game->Stack.push_back(1);
    FlyIntoPlayer(*item);
}

bool PickupSystem::Accepts(const PickUpItem& item) const {
    // Coins skip the capacity and wood checks; only one already in flight is refused.
    if (item.ResourceType() == ResourceType::Money) return !item.PickUping;
    // The full flag follows the holdings once a frame; the stack length catches a second
    // piece arriving in the same frame.
    if (game->InventoryIsFull()) return false;
    if (game->WoodPickupLock && item.ResourceType() == ResourceType::Wood) return false;
    // With a capacity of 10 and 9 entries, 9 + 1 passes and the stack grows to 10; the next piece
    // gives 11 and is refused.
    if (static_cast<std::int64_t>(game->Stack.size()) + 1 > game->InventoryMaxCapacity)
        return false;
    return !item.PickUping;
}

void PickupSystem::FlyIntoPlayer(PickUpItem& item) {
    // Set before anything else, so a second trigger contact during the flight is turned down by
    // Accepts.
    item.PickUping = true;
    // The jump in Fly runs in local space, so parenting first lets the piece follow a player who
    // keeps moving.
    item.gameObject().SetParent(&game->Player->gameObject(), true);
    playerPosition = config->ItemPickUpAnimationOffsetPlayer();
    onPickUpItemSignal->Dispatch(&item);
    // The callback runs later, when the piece or this system may be gone, so it holds references
    // it can test instead of plain pointers.
    engine::Ref<PickUpItem> piece = &item;
    engine::Ref<PickupSystem> self = this;
    Fly(item.gameObject(), [piece, self] {
        if (!piece) return;
        piece->gameObject().SetActive(false);
        piece->PickUping = false;
        if (self) self->RemoveLater(piece->gameObject());
    });
}

void PickupSystem::CollectBackpack(Backpack& backpack) {
    // Accepts does not cover backpacks; switching the collider off keeps the trigger from
    // collecting this one twice during its flight.
    if (backpack.Collider) backpack.Collider->SetEnabled(false);
    const auto& hook = game->Player->Stack();
    backpack.gameObject().SetParent(hook ? hook.get() : &game->Player->gameObject(), true);
    playerPosition = config->ItemPickUpAnimationOffsetPlayer();
    engine::Ref<Backpack> pack = &backpack;
    // The callback shares ownership of the record, so the contents can still be credited if this
    // system is gone on landing; only the delayed removal needs the system.
    std::shared_ptr<Corvel::PlayerData> record = player;
    engine::Ref<PickupSystem> self = this;
    Fly(backpack.gameObject(), [pack, record, self] {
        if (!pack) return;
        pack->gameObject().SetActive(false);
        if (self) self->RemoveLater(pack->gameObject());
        record->Wood->Value += pack->BackpackData.Wood;
        record->Stone->Value += pack->BackpackData.Stone;
        record->Money->Value += pack->BackpackData.Coin;
        // Taken back: a restart must not lay it out again.
        if (pack->Save) std::erase(record->DroppedBackpacks, std::exchange(pack->Save, nullptr));
    });
}

void PickupSystem::RemoveLater(engine::GameObject& landed) {
    engine::StartRoutine(*this, Remove(&landed));
}

engine::Routine PickupSystem::Remove(engine::Ref<engine::GameObject> landed) {
    co_await engine::WaitSeconds{kLandedLifetime};
    // The object may have been destroyed by something else during the wait.
    if (!landed) co_return;
    scene().Module<engine::TweenManager>().Kill(landed->transform());
    scene().Destroy(*landed);
}

void PickupSystem::Fly(engine::GameObject& object, std::function<void()> landed) {
    auto& tweens = scene().Module<engine::TweenManager>();
    // A piece still on its throw from a spot would be pulled two ways at once.
    tweens.Kill(object.transform());
    // The tumble and the jump run side by side with separate durations, and only the jump reports
    // the landing. Both must start after the kill above, which would otherwise end them too.
    tweens.RotateEuler(object, gathering::RandomEuler(scene().random()), kTumbleDuration);
    tweens
        .LocalJump(object, playerPosition, config->ItemPickUpAnimationPower(), kFlightJumps,
                   config->ItemPickUpAnimationDuration(), false)
        .OnComplete(std::move(landed));
}
