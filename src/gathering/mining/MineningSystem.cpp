/*
 * Carries mining from the activation signal to the piece thrown at the miner. StartMinening shows
 * a tool and sets an animator flag; animation events then call Mine, which strikes the spots
 * around the tool. Strike lowers SpotValue, the count that also decides which spots can still be
 * mined, and triggers the visuals and the new piece. StopMining undoes what the start switched on.
 */
#include "gathering/mining/MineningSystem.h"

#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/signals/OnActivateMineningSignal.h"
#include "data/signals/OnResourceSpotIsEmptySignal.h"
#include "data/units/AnimationListener.h"
#include "data/units/Miner.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "data/world/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "gathering/RandomEuler.h"
#include "gathering/mining/SpotResource.h"

namespace {

// Used both as animator flags and as the values of MiningName, so a rename has to match the
// animator's parameters.
constexpr const char* kMiningWood = "Mining Wood";
constexpr const char* kMiningStone = "Mining Stone";

const engine::Vec3 kPieceLift{0.0f, 0.5f, 0.0f};
constexpr float kThrowPower = 3.0f;
constexpr int kThrowJumps = 2;
constexpr float kThrowDuration = 0.8f;

constexpr float kBounceDuration = 0.4f;
constexpr float kBounceStrength = 0.1f;
constexpr int kVibrato = 10;
constexpr float kRandomness = 90.0f;

// Null when the miner has no unit; callers then skip the animation and still handle the tools.
engine::Animator* AnimatorOf(const Miner& miner) {
    const auto& unit = miner.UnitNavMesh();
    return unit ? unit->Animator().get() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// May be null, so callers test it before they instantiate anything.
engine::Resources* ContentOf(const engine::Scene& scene) {
    return scene.Module<engine::ContentAccess>().resources();
}

// The spots a sphere reaches, one entry per collider, in the order the physics reports them.
std::vector<engine::Ref<ResourceSpot>> SpotsAround(const engine::Scene& scene,
                                                   const engine::Vec3& centre, float radius) {
    std::vector<engine::Ref<ResourceSpot>> spots;
    for (engine::Collider* collider :
         scene.Module<engine::PhysicsWorld>().OverlapSphere(centre, radius)) {
        if (auto* spot = collider->gameObject().GetComponent<ResourceSpot>())
            spots.emplace_back(spot);
    }
    return spots;
}

}  // namespace

void MineningSystem::OnInit() {
    // Cleared first, so a game without a level ends up with an empty list instead of the previous
    // one.
    game->ResourceSpot.clear();
    if (game->Level) game->ResourceSpot = game->Level->ResourceSpots();

    // Only listeners present at this moment are hooked up; a miner added later would swing without
    // striking.
    for (AnimationListener* listener : scene().FindObjectsOfType<AnimationListener>())
        listener->OnAnimationEventPlayed.Add(engine::WhileAlive(this, &MineningSystem::Mine));
    auto& hub = scene().Module<engine::SignalHub>();
    hub.Get<OnActivateMineningSignal>().AddListener(
        engine::WhileAlive(this, &MineningSystem::StartMinening));
    onResourceSpotIsEmptySignal = &hub.Get<OnResourceSpotIsEmptySignal>();
}

void MineningSystem::StartMinening(engine::Ref<ResourceSpot> spot, engine::Ref<Miner> miner) {
    if (!spot || !miner) return;
    // Everything that is not wood, money included, is mined with the pick and the stone flag.
    const bool wood = gathering::SpotResourceType(*spot, ContentOf(scene())) == ResourceType::Wood;
    miningName = wood ? kMiningWood : kMiningStone;
    Show(wood ? miner->Axe() : miner->Pick(), true);
    if (engine::Animator* animator = AnimatorOf(*miner)) animator->SetBool(miningName, true);
}

void MineningSystem::Mine(engine::Ref<engine::GameObject> toolPosition, engine::Ref<Miner> miner) {
    if (!miner || !toolPosition) return;
    // A miner with the sword out is fighting: its swings strike no spot.
    if (miner->Sword() && miner->Sword()->activeSelf()) return;
    const engine::Vec3 at = toolPosition->transform().position();
    const auto spots = SpotsAround(scene(), at, config->MineRadius());
    if (miner->MinerType() == MinerType::Player) game->PlayerInMineState = true;

    int struckAndLeft = 0;
    for (const engine::Ref<ResourceSpot>& spot : spots) {
        // A spot with two colliders is listed twice. If it has one unit left, the first strike
        // empties it and this check skips the second entry.
        if (!spot || spot->SpotValue < 1) continue;
        if (Strike(*spot, *miner, at)) ++struckAndLeft;
        // One emptied spot stops the miner even if others still hold units: with spots at 3 and 1,
        // the first drops to 2 and is counted, the second drops to 0 and ends the mining.
        if (spot->SpotValue == 0) StopMining(*miner);
    }
    // Also covers a swing that reached no spot with units. Stopping twice in one swing changes
    // nothing further.
    if (struckAndLeft == 0) StopMining(*miner);
}

bool MineningSystem::Strike(ResourceSpot& spot, Miner& miner, const engine::Vec3& at) {
    // Mine lets through only spots with at least one unit, so the new value is never negative and
    // can serve as an index below.
    const int old = spot.SpotValue;
    spot.SpotValue = old - 1;
    const bool left = spot.SpotValue > 0;
    // The first strike on a full spot starts its restore countdown.
    if (left && old == spot.SpotMaxValue()) onResourceSpotIsEmptySignal->Dispatch(&spot);
    if (miner.MinerType() == MinerType::Player) scene().Module<engine::Haptics>().Pulse();
    const auto& pieces = spot.SpotPieces();
    // Pieces vanish from the last to the first. With 8 units and 5 pieces, the strikes down to 5
    // hide nothing, then the step from 5 to 4 hides pieces[4].
    if (spot.SpotValue < static_cast<int>(pieces.size())) Show(pieces[spot.SpotValue], false);
    Bounce(spot);
    PlayHitEffect(spot, at);
    CreateResource(spot, miner);
    return left;
}

void MineningSystem::Bounce(ResourceSpot& spot) {
    const auto& root = spot.RootVisualForAnimatioBounce();
    if (!root) return;
    auto& tweens = scene().Module<engine::TweenManager>();
    // Back to its rest scale first, so quick strikes never add up; the old shake goes.
    tweens.Rewind(root->transform());
    tweens.Kill(root->transform());
    tweens.ShakeScale(*root, kBounceDuration, kBounceStrength, kVibrato, kRandomness, true);
}

void MineningSystem::PlayHitEffect(ResourceSpot& spot, const engine::Vec3& at) {
    const bool wood = gathering::SpotResourceType(spot, ContentOf(scene())) == ResourceType::Wood;
    const std::string& effect = wood ? config->AxeMiningEffect() : config->PickMiningEffect();
    engine::Resources* resources = ContentOf(scene());
    // Without an effect name or a content store the strike still counts; it just shows no effect.
    if (effect.empty() || !resources) return;
    resources->Instantiate(scene(), effect, nullptr, at, engine::IdentityQuat());
}

void MineningSystem::CreateResource(ResourceSpot& spot, Miner& miner) {
    engine::Resources* resources = ContentOf(scene());
    if (spot.PickUpItem().empty() || !resources) return;
    // Created without a parent on purpose: KeepLoosePiecesFew takes a parent as the sign that a
    // piece has been picked up.
    engine::GameObject& piece =
        resources->Instantiate(scene(), spot.PickUpItem(), nullptr,
                               {spot.transform().position() + kPieceLift, engine::IdentityQuat()});
    auto& tweens = scene().Module<engine::TweenManager>();
    // Aims at where the miner stands now and does not follow. The tumble below shares the
    // duration, so both end together; a pickup in mid-air kills them before its own flight.
    tweens.Jump(piece, miner.transform().position(), kThrowPower, kThrowJumps, kThrowDuration,
                false);
    tweens.RotateEuler(piece, gathering::RandomEuler(scene().random()), kThrowDuration);
    KeepLoosePiecesFew(piece);
}

void MineningSystem::KeepLoosePiecesFew(engine::GameObject& thrown) {
    // Gone, or taken into someone's hands (a taken piece has a parent): no longer loose.
    std::erase_if(loosePieces_, [](const engine::Ref<engine::GameObject>& piece) {
        return !piece || piece->parent() != nullptr || !piece->activeSelf();
    });
    // Added after the pruning, so taken pieces never use up the limit, and at the back, so the
    // front stays the oldest.
    loosePieces_.push_back(&thrown);
    // The list holds at most 64 entries between calls, so a 65th removes just the front one, which
    // the pruning has shown to be alive.
    while (loosePieces_.size() > kMostLoosePieces) {
        engine::GameObject& oldest = *loosePieces_.front();
        loosePieces_.pop_front();
        // The oldest piece may still be moving, so its tweens go before the object does.
        scene().Module<engine::TweenManager>().Kill(oldest.transform());
        scene().Destroy(oldest);
    }
}

// Clears both flags and both tools, because neither the miner nor the caller says which kind of
// mining was started.
void MineningSystem::StopMining(Miner& miner) {
    if (engine::Animator* animator = AnimatorOf(miner)) {
        animator->SetBool(kMiningStone, false);
        animator->SetBool(kMiningWood, false);
    }
    Show(miner.Axe(), false);
    Show(miner.Pick(), false);
}
