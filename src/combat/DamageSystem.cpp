/*
 * Applies damage to enemies and the player and carries out what follows when health reaches zero.
 * Hits arrive through OnDealEnemyDamageSignal or from OnUpdate, which burns the enemies in the
 * lighthouse zone, and both end in ApplyDamage. From there an enemy's death goes out as signals
 * before its object is destroyed, while the player's death moves the carried resources into a
 * dropped backpack. Dropped packs are mirrored in player->DroppedBackpacks, from which OnInit lays
 * them out again through the same DropBackpack.
 */
#include "combat/DamageSystem.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "combat/Present.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/signals/DropItemChanceSignal.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/Player.h"
#include "data/world/Backpack.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/graphics/EffectLifetime.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"
#include "framework/boot/Bootstrap.h"

namespace {

const engine::Vec3 kHitLift{0.0f, 0.5f, 0.0f};
constexpr float kPackJumpPower = 3.0f;
constexpr int kPackJumps = 2;
constexpr float kPackJumpSeconds = 1.0f;

engine::Resources* ContentOf(const engine::Scene& scene) {
    return scene.Module<engine::ContentAccess>().resources();
}

}  // namespace

void DamageSystem::OnInit() {
    // The death paths use these signal pointers without a null check, so they must be set before
    // the first ApplyDamage can run.
    auto& hub = scene().Module<engine::SignalHub>();
    onEnemyDeathSignal = &hub.Get<OnEnemyDeathSignal>();
    onPlayerDeathSignal = &hub.Get<OnPlayerDeathSignal>();
    onCreateMoneyAfterEnemyDeathSignal = &hub.Get<OnCreateMoneyAfterEnemyDeathSignal>();
    dropItemChanceSignal = &hub.Get<DropItemChanceSignal>();
    hub.Get<OnDealEnemyDamageSignal>().AddListener(
        engine::WhileAlive(this, &DamageSystem::ApplyDamage));
    RestoreBackpacks();
}

void DamageSystem::OnUpdate() {
    // The config value is damage per second: 10 at a frame of 0.02 s takes 0.2 health.
    const float amount = config->LighthouseDamageForEnemy() * scene().time().deltaTime;
    auto& burning = game->EnemiesInLighhouseZone;
    // By index: a death's listeners may add to the list.
    for (std::size_t i = 0; i < burning.size(); ++i) {
        // Copied, because a listener that adds to the list can reallocate it and would leave a
        // reference dangling.
        const engine::Ref<Enemy> enemy = burning[i];
        if (combat::Present(enemy)) ApplyDamage(enemy->Damageble(), amount);
    }
    // A destroyed body never leaves the light through its exit event.
    std::erase_if(burning, [](const engine::Ref<Enemy>& enemy) { return !combat::Present(enemy); });
}

void DamageSystem::ApplyDamage(engine::Ref<Damageble> target, float damage) {
    if (!combat::Present(target)) return;
    // Clamped, so a lethal hit ends at exactly zero: 5 health less 8 damage gives 0, not -3.
    target->Health = std::max(target->Health - damage, 0.0f);
    // With 12 of 20 health left the bar fills to 0.6; a maximum of zero gives an empty bar instead
    // of a division by zero.
    if (const auto& fill = target->HealthBarFill())
        fill->fillAmount =
            target->HealthMaximum > 0.0f ? target->Health / target->HealthMaximum : 0.0f;
    // Shown only strictly between zero and full health, so an unhurt or dead target has no bar.
    if (const auto& bar = target->HealthBar())
        bar->SetActive(target->Health > 0.0f && target->Health < target->HealthMaximum);
    if (target->HitEffect())
        PlayHitEffect(target->HitEffect(), target->transform().position() + kHitLift);
    if (target->Health > 0.0f) return;
    // Any team other than EnemyTeam is handled as the player. PlayerIsDeath keeps further hits on
    // a dead player from dropping a second pack.
    if (target->TeamType() == TeamType::EnemyTeam) {
        if (Enemy* enemy = target->gameObject().GetComponent<Enemy>()) EnemyDeath(*enemy);
    } else if (!game->PlayerIsDeath) {
        PlayerDeath();
    }
}

void DamageSystem::PlayHitEffect(const engine::TemplateRef& effect, const engine::Vec3& at) {
    engine::Resources* content = ContentOf(scene());
    if (!content) return;
    // Indexing creates an empty handle for an effect name not met before. A handle whose copy has
    // been destroyed tests false as well, so the next hit builds a new one.
    engine::Ref<engine::GameObject>& kept = hitEffects[effect.name()];
    if (!kept) {
        engine::GameObject& copy =
            content->Instantiate(scene(), effect, nullptr, {at, engine::IdentityQuat()});
        const auto emitters = copy.GetComponentsInChildren<engine::ParticleEmitter>(true);
        // An effect that is not only particles is spawned afresh at every hit.
        if (emitters.empty()) return;
        // This copy is kept for later bursts, so its own lifetime components must not run on it.
        for (auto* lifetime : copy.GetComponentsInChildren<engine::EffectLifetime>(true))
            lifetime->SetEnabled(false);
        kept = &copy;
        return;  // it has just burst there by itself
    }
    kept->transform().SetPosition(at);
    kept->transform().SetRotation(engine::IdentityQuat());
    // Particles live in world space: earlier bursts play out where they were.
    for (auto* emitter : kept->GetComponentsInChildren<engine::ParticleEmitter>())
        emitter->Play();
}

void DamageSystem::EnemyDeath(Enemy& enemy) {
    // Listeners may destroy things; the enemy is only read through a handle from here on.
    engine::Ref<Enemy> dead(&enemy);
    onEnemyDeathSignal->Dispatch(dead ? dead->EnemySpawner : engine::Ref<EnemySpawner>());
    onCreateMoneyAfterEnemyDeathSignal->Dispatch(dead);
    dropItemChanceSignal->Dispatch(dead);
    player->EnemiesKilled += 1;
    if (auto* root = Corvel::Bootstrap::Instance()) root->SaveGame();
    Corvel::CreditQuest(*player, Corvel::QuestKind::KillEnemy);
    // Destroyed last, so that listeners of the three signals above can still read the enemy; one
    // of them may have destroyed it already, hence the test.
    if (dead) scene().Destroy(dead->gameObject());
}

void DamageSystem::PlayerDeath() {
    // Set first: a hit that lands while this runs (the signal's listeners, a second lethal
    // blow in the same frame) finds the player already dead.
    game->PlayerIsDeath = true;
    const engine::Ref<Player>& hero = game->Player;
    const engine::Vec3 at = hero ? hero->transform().position() : engine::Vec3(0.0f);
    // The amounts are copied before they are zeroed, and the signal goes out after both, so its
    // listeners find the counters already at zero.
    BackpackData contents;
    contents.Wood = player->Wood->Value;
    contents.Stone = player->Stone->Value;
    contents.Coin = player->Money->Value;
    player->Wood->Value = 0;
    player->Stone->Value = 0;
    player->Money->Value = 0;
    DropBackpack(contents, at, true);
    onPlayerDeathSignal->Dispatch();
}

void DamageSystem::DropBackpack(const BackpackData& contents, const engine::Vec3& at, bool jump) {
    engine::Resources* content = ContentOf(scene());
    if (!content || config->Backpack().empty()) return;
    engine::GameObject& object =
        content->Instantiate(scene(), config->Backpack(), nullptr, {at, engine::IdentityQuat()});
    Backpack* pack = object.GetComponent<Backpack>();
    if (!pack) return;
    pack->BackpackData = contents;
    // The pack and the player's list share this one entry, so the Position set further down
    // reaches both although the entry is already in the list.
    auto save = std::make_shared<Corvel::BackpackSave>();
    save->Coin = contents.Coin;
    save->Wood = contents.Wood;
    save->Stone = contents.Stone;
    pack->Save = save;
    player->DroppedBackpacks.push_back(save);

    if (!jump) {
        save->Position = at;
        if (pack->Collider) pack->Collider->SetEnabled(true);
        return;
    }
    auto& random = scene().random();
    // Three statements fix the draw order as x, y, z; C++ leaves the order of constructor
    // arguments in parentheses open. From (10, 0, 5), draws of 1.0, 0.2 and -0.5 land the pack at
    // (11, 0.2, 4.5).
    const float x = random.RangeFloat(-1.5f, 1.5f);
    const float y = random.RangeFloat(0.1f, 0.5f);
    const float z = random.RangeFloat(-1.5f, 1.5f);
    const engine::Vec3 landing = at + engine::Vec3(x, y, z);
    // Where it will lie: a restart before the jump ends still finds it there.
    save->Position = landing;
    // The callback runs later and the pack may be gone by then, so it holds a handle and tests it
    // rather than keeping the raw pointer.
    engine::Ref<Backpack> handle(pack);
    scene()
        .Module<engine::TweenManager>()
        .Jump(object, landing, kPackJumpPower, kPackJumps, kPackJumpSeconds, false)
        .OnComplete([handle] {
            if (handle && handle->Collider) handle->Collider->SetEnabled(true);
        });
}

void DamageSystem::RestoreBackpacks() {
    // Checked before the list is emptied: past that point DropBackpack would return early for the
    // same reasons and the saved entries would be lost.
    if (!ContentOf(scene()) || config->Backpack().empty()) return;
    // Laid out again from a copy: each drop appends its own fresh entry.
    const auto saved = std::exchange(player->DroppedBackpacks, {});
    for (const auto& entry : saved) {
        if (!entry) continue;
        BackpackData contents;
        contents.Coin = entry->Coin;
        contents.Wood = entry->Wood;
        contents.Stone = entry->Stone;
        DropBackpack(contents, entry->Position, false);
    }
}
