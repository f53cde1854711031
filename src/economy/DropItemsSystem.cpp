/*
 * Runs the life of a dropped tool from the enemy's death to the player's hand. TryCreateDrop rolls
 * for a tool and throws it to the ground, and Land makes it available once it has settled. The
 * pickup handler then swaps it for a copy in the item window and stops time. Claim restarts time,
 * equips the tool and flies the copy to the player; on landing the tool is recorded, the game is
 * saved and ReleaseTaking starts. The takingItem flag spans pickup to release and keeps a second
 * tool from opening the window in between.
 */
#include "economy/DropItemsSystem.h"

#include <algorithm>
#include <string>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/DropItemChanceSignal.h"
#include "data/units/DropItem.h"
#include "data/units/Enemy.h"
#include "data/units/PickupListener.h"
#include "data/units/Player.h"
#include "data/units/RotateAround.h"
#include "data/units/ToolHolder.h"
#include "data/units/ToolPack.h"
#include "data/units/UnitNavMesh.h"
#include "economy/ItemBonus.h"
#include "engine/anim/Animator.h"
#include "engine/content/RecordReader.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShadowCaster.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/sdk/PelkinSDK.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/boot/Bootstrap.h"

namespace {

constexpr float kScatter = 0.6f;
constexpr float kLandingHeight = 0.5f;
constexpr float kLandingPower = 2.0f;
constexpr float kLandingDuration = 1.0f;
const engine::Vec3 kLyingAngles{0.0f, 90.0f, 90.0f};
constexpr float kClaimPower = 5.0f;
constexpr float kClaimDuration = 0.75f;
constexpr float kTakingCooldown = 2.0f;

// Tool types are numbered in blocks of five per kind: 0 to 4 are swords, 5 to 9 axes, 10 to 14
// picks. A value of 7 gives 7 / 5 = 1, an axe. Inserting an enumerator inside a block would shift
// the kinds and tiers after it.
int KindOf(DropItmes type) {
    return static_cast<int>(type) / 5;
}

// Position inside the block of five, counted from 1: a value of 7 gives 7 % 5 + 1 = 3.
int TierOf(DropItmes type) {
    return static_cast<int>(type) % 5 + 1;
}

// The record a tool template carries, read from its file without building it.
std::shared_ptr<Corvel::ItemData> TemplateItemData(engine::Scene& scene,
                                                   const engine::TemplateRef& ref) {
    const auto& access = scene.Module<engine::ContentAccess>();
    if (ref.empty() || !access.resources()) return nullptr;
    // A broken template is logged and yields null, which the roll treats as a chance of zero, so
    // one bad file does not stop the enemy's other drops.
    try {
        const auto tree = access.resources()->LoadTemplate(ref.name())->tree;
        if (!tree || !tree->contains("components")) return nullptr;
        // Only the components at the root of the template are searched, and the first DropItem
        // that has an ItemData wins.
        for (const auto& component : tree->at("components")) {
            if (component.value("type", "") != "DropItem" || !component.contains("ItemData"))
                continue;
            auto item = std::make_shared<Corvel::ItemData>();
            engine::RecordReader(access.registry(), ref.name(), engine::JsonMode::Content)
                .Read(component.at("ItemData"), *item);
            return item;
        }
    } catch (const std::exception& error) {
        scene.log().Error(std::string("DropItemsSystem: ") + error.what());
    }
    return nullptr;
}

}  // namespace

// The player has to be set in the game data before this runs, because the pickup subscription is
// made here and is not tried again later.
void DropItemsSystem::OnInit() {
    PrepareItemRecords();
    const engine::Ref<DropItemsSystem> self = this;
    if (ClaimButton)
        ClaimButton->onClick.Add([self] {
            if (self) self->Claim();
        });
    if (game->Player && game->Player->PickupListener())
        game->Player->PickupListener()->TriggerEnterEvent.Add([self](engine::GameObject& obj) {
            if (self) self->PickupListener_TriggerEnterEvent(obj);
        });
    scene().Module<engine::SignalHub>().Get<DropItemChanceSignal>().AddListener(
        [self](engine::Ref<Enemy> enemy) {
            if (self) self->TryCreateDrop(enemy);
        });
}

void DropItemsSystem::PrepareItemRecords() {
    const auto prepare = [](std::shared_ptr<Corvel::ItemData>& record, DropItmes type) {
        // Missing records are created so that later code can rely on the three of them being
        // there.
        if (!record) record = std::make_shared<Corvel::ItemData>();
        record->ItemType = type;
    };
    prepare(player->SwordItemData, DropItmes::Sword1);
    prepare(player->AxeItemData, DropItmes::Axe1);
    prepare(player->PickItemData, DropItmes::Pick1);
    // The records above do not depend on the player object, so they are prepared even when there
    // is no player to show tools on.
    if (!game->Player) return;
    const auto show = [](const engine::Ref<ToolPack>& pack, DropItmes type) {
        if (pack) IntiailizeToolVisual(pack->ToolHolders(), type);
    };
    show(game->Player->SwordHolder(), DropItmes::Sword1);
    show(game->Player->AxeHolder(), DropItmes::Axe1);
    show(game->Player->PickHolder(), DropItmes::Pick1);
}

void DropItemsSystem::IntiailizeToolVisual(const std::vector<engine::Ref<ToolHolder>>& toolHolders,
                                           DropItmes itemData) {
    // Hiding takes a full pass of its own because the next loop returns at the first match; in a
    // single loop, holders after the match could stay visible. With no match, the whole set
    // remains hidden.
    for (const auto& holder : toolHolders)
        if (holder) holder->gameObject().SetActive(false);
    for (const auto& holder : toolHolders) {
        if (holder && holder->ItemType() == itemData) {
            holder->gameObject().SetActive(true);
            return;
        }
    }
}

void DropItemsSystem::TryCreateDrop(const engine::Ref<Enemy>& enemy) {
    if (!enemy) return;
    std::vector<std::shared_ptr<Corvel::ItemData>> records;
    std::vector<float> probs;
    // Records and chances are filled in step with enemy->DropItems, a null record and a chance of
    // 0 standing in for an unreadable template. The index that Choose returns is therefore valid
    // for the three lists alike.
    for (const auto& ref : enemy->DropItems) {
        records.push_back(TemplateItemData(scene(), ref));
        probs.push_back(records.back() ? records.back()->DropChance : 0.0f);
    }
    const int index = loot::Choose(probs, scene().random());
    if (index < 0) {
        scene().log().Info("Dont drop item");
        return;
    }
    const auto& chosen = records[static_cast<std::size_t>(index)];
    if (!chosen) return;
    // The check comes after the roll, so rolling a tool the player already has gives nothing;
    // there is no second roll for another tool. The list grows in Claim, when the copy lands.
    const auto& dropped = player->ToolsDropped;
    if (std::find(dropped.begin(), dropped.end(), static_cast<std::int32_t>(chosen->ItemType)) !=
        dropped.end())
        return;
    engine::Resources* resources = scene().Module<engine::ContentAccess>().resources();
    if (!resources) return;
    const engine::Vec3 at = enemy->transform().position();
    engine::GameObject& item =
        resources->Instantiate(scene(), enemy->DropItems[static_cast<std::size_t>(index)], nullptr,
                               {at, engine::IdentityQuat()});
    // The name joins the enumerator's text and the tier, so a type with value 7 is reported as
    // "upgrade_", its name, then "_lvl3_enemy".
    engine::PelkinSDK::CustomEvent(
        scene(), "upgrade_" +
                     scene().Module<engine::ContentAccess>().registry().EnumName(chosen->ItemType) +
                     "_lvl" + std::to_string(TierOf(chosen->ItemType)) + "_enemy");
    auto& tweens = scene().Module<engine::TweenManager>();
    auto& random = scene().random();
    // The turn lasts as long as the jump below, so the tool is lying flat at the moment it lands.
    tweens.RotateEuler(item, kLyingAngles, kLandingDuration);
    const float x = random.RangeFloat(-kScatter, kScatter);
    const float z = random.RangeFloat(-kScatter, kScatter);
    const engine::Ref<engine::GameObject> landing = &item;
    const engine::Ref<DropItemsSystem> self = this;
    tweens.Jump(item, at + engine::Vec3(x, kLandingHeight, z), kLandingPower, 1, kLandingDuration)
        .OnComplete([self, landing] {
            if (self && landing) self->Land(*landing);
        });
}

// Available is set only after the shake ends, and the pickup handler ignores the tool until then.
void DropItemsSystem::Land(engine::GameObject& item) {
    const engine::Ref<DropItem> tool = item.GetComponent<DropItem>();
    scene()
        .Module<engine::TweenManager>()
        .ShakeScale(item, 1.0f, 1.0f, 10, 90.0f, true)
        .OnComplete([tool] {
            if (tool) tool->Available = true;
        });
}

void DropItemsSystem::PickupListener_TriggerEnterEvent(engine::GameObject& obj) {
    auto* tool = obj.GetComponent<DropItem>();
    if (!tool || !tool->Available || takingItem) return;
    engine::Resources* resources = scene().Module<engine::ContentAccess>().resources();
    if (!resources) return;
    // Set after the checks above, so a pickup that cannot go ahead does not lock out the next one.
    takingItem = true;
    if (Icon) Icon->sprite = tool->Icon();

    engine::GameObject& copy =
        resources->Instantiate(scene(), obj, ItemPoint ? ItemPoint.get() : nullptr);
    copy.transform().SetLocalRotation(engine::IdentityQuat());
    if (auto* spin = copy.GetComponent<RotateAround>()) spin->SetEnabled(false);
    // Held up before the lens, its ground shadow would fall somewhere under the window.
    for (auto* shadow : copy.GetComponentsInChildren<engine::ShadowCaster>(true))
        shadow->SetEnabled(false);
    const float scale = tool->ItemData() ? tool->ItemData()->ScaleInUI : 1.0f;
    copy.transform().SetLocalScale(engine::Vec3(scale));
    copy.transform().SetLocalPosition(engine::Vec3(0.0f));
    // Claim works on this copy, since the tool on the ground is destroyed at the end of this
    // method.
    dropItem = copy.GetComponent<DropItem>();

    if (Effectext) Effectext->text = tool->ItemData() ? loot::BonusText(*tool->ItemData()) : "";
    if (ItemWindow) ItemWindow->SetActive(true);
    if (auto* haptics = scene().GetModule<engine::Haptics>()) haptics->Pulse();
    // Stops game time while the window is up; Claim sets it back to 1.
    scene().time().timeScale = 0.0f;
    // Must stay last: tool points into obj, and its icon, record and scale are read above.
    scene().Destroy(obj);
}

void DropItemsSystem::Claim() {
    // Time and window are restored before the test for a held item, so the button resumes the game
    // even when there is nothing to equip.
    scene().time().timeScale = 1.0f;
    if (ItemWindow) ItemWindow->SetActive(false);
    if (!dropItem) return;
    // The tool takes effect at once, while the entry in ToolsDropped and the save wait for the
    // copy to land 0.75 seconds later.
    Equip(*dropItem);
    engine::GameObject& copy = dropItem->gameObject();
    copy.SetParent(nullptr, true);
    if (auto* collider = copy.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (!game->Player) return;
    const engine::Ref<DropItem> flying = dropItem;
    const engine::Ref<DropItemsSystem> self = this;
    scene()
        .Module<engine::TweenManager>()
        .Jump(copy, game->Player->transform().position(), kClaimPower, 1, kClaimDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self, flying] {
            if (!self) return;
            if (flying) {
                flying->gameObject().SetActive(false);
                if (flying->ItemData())
                    self->player->ToolsDropped.push_back(
                        static_cast<std::int32_t>(flying->ItemData()->ItemType));
            }
            // The save follows the push into ToolsDropped so that the new tool is part of it. Only
            // then does the cooldown start, which puts the release about 0.75 + 2 = 2.75 seconds
            // after the click.
            if (auto* root = Corvel::Bootstrap::Instance()) root->SaveGame();
            engine::StartRoutine(*self, self->ReleaseTaking());
        });
}

void DropItemsSystem::Equip(const DropItem& item) {
    if (!item.ItemData() || !game->Player) return;
    const DropItmes type = item.ItemData()->ItemType;
    // A fresh copy gives the player a record of its own, separate from the one held by the flying
    // item.
    auto record = std::make_shared<Corvel::ItemData>(*item.ItemData());
    switch (KindOf(type)) {
        case 0:
            player->SwordItemData = record;
            if (game->Player->SwordHolder())
                IntiailizeToolVisual(game->Player->SwordHolder()->ToolHolders(), type);
            break;
        case 1:
            player->AxeItemData = record;
            if (game->Player->AxeHolder())
                IntiailizeToolVisual(game->Player->AxeHolder()->ToolHolders(), type);
            break;
        case 2:
            player->PickItemData = record;
            if (game->Player->PickHolder())
                IntiailizeToolVisual(game->Player->PickHolder()->ToolHolders(), type);
            break;
        // A value of 15 or more belongs to none of the three kinds and changes neither the records
        // nor the speeds.
        default:
            return;
    }
    ApplyMiningSpeeds();
}

void DropItemsSystem::ApplyMiningSpeeds() {
    if (!game->Player || !game->Player->UnitNavMesh()) return;
    const auto& animator = game->Player->UnitNavMesh()->Animator();
    if (!animator) return;
    // The speeds are worked out from the base values in the game data and the current records, so
    // equipping several tools in a row does not stack their bonuses. The sword has no speed here.
    animator->SetFloat("Axe Speed", loot::WithToolBonus(game->AxeSpeed, player->AxeItemData));
    animator->SetFloat("Pick Speed", loot::WithToolBonus(game->PickSpeed, player->PickItemData));
}

engine::Routine DropItemsSystem::ReleaseTaking() {
    co_await engine::WaitSeconds{kTakingCooldown};
    takingItem = false;
}
