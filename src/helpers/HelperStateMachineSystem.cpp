/*
 * Drives helpers through their work as coroutines, one per state. SwitchState is the way in for
 * both outside signals and the routines themselves: it records the state, stops the old routine
 * and starts the new one, which normally ends by switching again. The routines recheck their
 * references after a wait, because helper, house or spot may be gone by then. Pieces pass from the
 * ground to the helper's ResourceInStack and on to the house's Resources, and OnUpdate separately
 * keeps that stock in line with the pile's children.
 */
#include "helpers/HelperStateMachineSystem.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/ResourceType.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnActivateMineningSignal.h"
#include "data/signals/SwitchHelperStateSignal.h"
#include "data/units/Helper.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/PickUpItem.h"
#include "data/world/ResourcePriceUIPrefab.h"
#include "data/world/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiText.h"
#include "lighthouses/LighthouseLight.h"

namespace {

// A plain length, unlike the squared arrival thresholds in the header.
constexpr float kCollectRadius = 4.5f;
constexpr float kStackJumpPower = 1.0f;
constexpr float kStackJumpDuration = 0.5f;
constexpr float kPileMoveDuration = 0.5f;
// Spacing for a pile child without a PickUpItem, which has no mesh height to read.
constexpr float kPileGapStep = 0.5f;
constexpr float kCheerSeconds = 2.0f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kGrowSeconds = 1.0f;
constexpr float kHideSeconds = 1.0f;
constexpr float kAfkCheckSeconds = 0.3f;
constexpr float kDropPauseMin = 0.1f;
constexpr float kDropPauseMax = 0.35f;
// Headway smaller than this does not count as coming nearer.
constexpr float kHeadway = 0.25f;
// A mining animation that has stopped with the spot not yet empty this long has lost the spot.
constexpr float kMiningLostSeconds = 1.5f;

// Null when the helper has no unit or the unit no agent. Callers fetch the pointer anew after a
// wait instead of holding it across one.
engine::NavMeshAgent* AgentOf(const Helper& helper) {
    const auto& unit = helper.UnitNavMesh();
    return unit ? unit->Agent().get() : nullptr;
}

engine::Animator* AnimatorOf(const Helper& helper) {
    const auto& unit = helper.UnitNavMesh();
    return unit ? unit->Animator().get() : nullptr;
}

void SetMove(const Helper& helper, float value) {
    if (engine::Animator* animator = AnimatorOf(helper)) animator->SetFloat("Move", value);
}

void EnableAgent(const Helper& helper, bool on) {
    if (engine::NavMeshAgent* agent = AgentOf(helper)) agent->SetEnabled(on);
}

// Squared to spare the root. Arrival thresholds are squared to match: kHouseArrival of 2 means
// about 1.41 units, kSpotArrival of 1.5 about 1.22.
float DistanceSq(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d);
}

engine::Vec3 StandPoint(const HelperBuilding& house) {
    const auto& stand = house.PointStayWithBuilding();
    return stand ? stand->transform().position() : house.transform().position();
}

// Gives 0 also when the holder or its save is absent, so WaitBuildingComplete keeps waiting on
// such a house.
std::int32_t HouseLevel(const HelperBuilding& house) {
    const auto& holder = house.BuildingUpgradsHolder();
    return holder && holder->BuildingUpgradeLevelSave ? holder->BuildingUpgradeLevelSave->Level : 0;
}

// The stock panel row of a type shows the pieces of that type on the pile, hidden at none.
void ShowStock(HelperBuilding& house, ResourceType type) {
    const auto& panel = house.ResourceInBuildingUI();
    // A type never dropped at this house has no entry yet, and its row is left as it is.
    if (!panel || !house.Resources.contains(type)) return;
    const auto count = static_cast<std::int32_t>(house.Resources.at(type).size());
    for (const auto& row : panel->ResourcePriceUIPrefabs()) {
        if (!row || row->ResourceType() != type) continue;
        if (row->Price()) row->Price()->text = std::to_string(count);
        row->gameObject().SetActive(count > 0);
        return;
    }
}

}  // namespace

void HelperStateMachineSystem::OnInit() {
    auto& hub = scene().Module<engine::SignalHub>();
    onActivateMineningSignal = &hub.Get<OnActivateMineningSignal>();
    // Requests from other systems go through the same SwitchState that the routines call directly.
    hub.Get<SwitchHelperStateSignal>().AddListener(
        engine::WhileAlive(this, &HelperStateMachineSystem::SwitchState));
    if (!game->Level) return;
    // The chop and pick clips run at the helper's own pace.
    for (const auto& helper : game->Level->Helpers()) {
        engine::Animator* animator = helper ? AnimatorOf(*helper) : nullptr;
        if (!animator) continue;
        animator->SetFloat("Axe Speed", helper->MiningSpeed());
        animator->SetFloat("Pick Speed", helper->MiningSpeed());
    }
}

// Routines call this on themselves as their last act. The old routine only ends at its next wait,
// so whatever follows the call inside it would still run beside the new state.
void HelperStateMachineSystem::SwitchState(engine::Ref<Helper> helper, HelperState state) {
    if (!helper) return;
    helper->HelperState = state;
    auto entry = std::find_if(running_.begin(), running_.end(),
                              [&helper](const Running& r) { return r.helper == helper; });
    if (entry == running_.end()) entry = running_.insert(running_.end(), Running{helper, {}});
    // Whoever switches, one routine per helper: the one it was in ends at its next wait.
    engine::Routines(*this).Stop(entry->routine);
    engine::Routine routine;
    switch (state) {
        case HelperState::MoveToBuildingAfterInvate:
            routine = MoveToBuildingAfterSafe(helper);
            break;
        case HelperState::WaitBuildingComplete:
            routine = WaitBuildingComplete(helper);
            break;
        case HelperState::Mining:
            routine = Mining(helper);
            break;
        case HelperState::CollectResource:
            routine = CollectResource(helper);
            break;
        case HelperState::MoveToBuildingWithResource:
            routine = MoveToBuildingWithResource(helper);
            break;
        case HelperState::DropResources:
            routine = DropResources(helper);
            break;
        case HelperState::BuildingClose:
            routine = BuildingClose(helper);
            break;
        case HelperState::StayAFKWithBulding:
            routine = StayAFKWithBulding(helper);
            break;
        // A state without a routine, such as WaitInvate, only records itself and stops the old
        // routine.
        default:
            return;
    }
    // Starting runs it up to its first wait, which may switch again and so move the list.
    const engine::RoutineHandle handle = engine::StartRoutine(*this, std::move(routine));
    // Looked up again because a nested switch may have grown the vector and left `entry` dangling.
    // The state test keeps an older handle from replacing a newer one: Mining with no spot
    // switches to MoveToBuildingWithResource before its first wait, that inner call stores its own
    // handle, and the outer call then sees a different state and stores nothing.
    entry = std::find_if(running_.begin(), running_.end(),
                         [&helper](const Running& r) { return r.helper == helper; });
    if (entry != running_.end() && helper->HelperState == state) entry->routine = handle;
}

// Entries belong to one helper, so another may still choose the same spot. An expired entry no
// longer counts here even while it is still in the list.
bool HelperStateMachineSystem::GivenUp(const Helper& helper, const ResourceSpot& spot) const {
    const float now = scene().time().time;
    return std::any_of(givenUp_.begin(), givenUp_.end(), [&](const GivenUpSpot& g) {
        return g.helper.get() == &helper && g.spot.get() == &spot && g.until > now;
    });
}

// The search circle is centred on the lighthouse, but the spots in it are ranked by distance from
// the helper. A helper without a house, or a house without a lighthouse, gets an empty reference,
// which callers treat as no spot.
engine::Ref<ResourceSpot> HelperStateMachineSystem::GetNearSpot(const Helper& helper) const {
    const auto& house = helper.HelperBuilding();
    const Lighthouse* lighthouse = house ? house->Lighthouse().get() : nullptr;
    if (!lighthouse) return {};
    // The sum is halved: an origin of 10, a step of 4 and level 2 give (10 + 8) * 0.5 = 9.
    const float radius =
        (lighthouse->radiusOrigin() +
         lighthouse->radiusMupliply() * static_cast<float>(LighthouseLight::Level(*lighthouse))) *
        0.5f;
    const engine::Vec3 from = helper.transform().position();
    ResourceSpot* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Collider* collider : scene().Module<engine::PhysicsWorld>().OverlapSphere(
             lighthouse->transform().position(), radius)) {
        auto* spot = collider->gameObject().GetComponent<ResourceSpot>();
        if (!spot || spot->SpotValue < 1 || GivenUp(helper, *spot)) continue;
        const float distance = DistanceSq(spot->transform().position(), from);
        if (!best || distance < bestDistance) {
            best = spot;
            bestDistance = distance;
        }
    }
    return best;
}

// The helper must be alive on entry. `reached` refers to a variable in the caller's frame, so the
// caller has to await the walk while that variable exists. It stays false both when the walk gives
// up and when the helper vanishes, so callers check the helper first.
engine::Routine HelperStateMachineSystem::WalkTo(engine::Ref<Helper> helper, engine::Vec3 target,
                                                 float arrival, bool giveUp, bool& reached) {
    reached = false;
    // Left stopped by an idle spell that another system's switch cut short, it would not move.
    if (engine::NavMeshAgent* agent = AgentOf(*helper)) {
        agent->Resume();
        agent->SetDestination(target);
    }
    SetMove(*helper, 1.0f);
    float nearest = DistanceSq(helper->transform().position(), target);
    float since = scene().time().time;
    while (true) {
        const float distance = DistanceSq(helper->transform().position(), target);
        if (distance < arrival) break;
        const float now = scene().time().time;
        // Headway is measured in real lengths against the nearest point so far, so pacing to and
        // fro does not reset the clock. From a nearest distance of 10, reaching 9.8 changes
        // nothing, while 9.7 becomes the new nearest and restarts the time. The distance is a
        // straight line, so a long detour leading away from the target counts as no headway.
        if (std::sqrt(nearest) - std::sqrt(distance) > kHeadway) {
            nearest = distance;
            since = now;
        } else if (now - since > kStuckSeconds) {
            if (giveUp) co_return;
            // The way may have been blocked for a while (the player, another helper): ask again.
            if (engine::NavMeshAgent* agent = AgentOf(*helper)) agent->SetDestination(target);
            since = now;
        }
        co_await engine::NextFrame{};
        if (!helper) co_return;
    }
    reached = true;
}

engine::Routine HelperStateMachineSystem::MoveToBuildingAfterSafe(engine::Ref<Helper> helper) {
    if (helper->FireworkFX()) {
        if (auto* fx = helper->FireworkFX()->GetComponent<engine::ParticleEmitter>()) fx->Play();
    }
    if (helper->Lighting()) helper->Lighting()->SetActive(false);
    if (engine::Animator* animator = AnimatorOf(*helper)) animator->Play("HappyJump");
    // The agent is off while the helper cheers. After it is back on, the end of a frame passes
    // before WalkTo gives it a destination.
    EnableAgent(*helper, false);
    co_await engine::WaitSeconds{kCheerSeconds};
    if (!helper) co_return;
    EnableAgent(*helper, true);
    co_await engine::EndOfFrame{};
    if (!helper || !helper->HelperBuilding()) co_return;
    bool reached = false;
    co_await WalkTo(helper, StandPoint(*helper->HelperBuilding()), kHouseArrival, false, reached);
    if (!helper || !helper->HelperBuilding()) co_return;
    // Set only on arrival; the early exits above leave it untouched.
    helper->HelperBuilding()->HasHelper = true;
    SetMove(*helper, 0.0f);
    SwitchState(helper, HelperState::WaitBuildingComplete);
}

// Entered from three sides: after the walk from an invitation, for helpers loaded at start, and
// when BuildingClose ends. It therefore has to undo what BuildingClose did, which leaves the agent
// off and the helper at scale zero.
engine::Routine HelperStateMachineSystem::WaitBuildingComplete(engine::Ref<Helper> helper) {
    engine::Ref<HelperBuilding> house = helper->HelperBuilding();
    if (!house) co_return;
    if (house->BuildingUpgradeUICanvas)
        house->BuildingUpgradeUICanvas->gameObject().SetActive(true);
    if (house->Collider()) house->Collider()->SetEnabled(true);
    EnableAgent(*helper, true);
    co_await engine::EndOfFrame{};
    if (!helper || !house) co_return;
    scene().Module<engine::TweenManager>().Scale(helper->gameObject(), engine::Vec3(1.0f),
                                                 kGrowSeconds);
    // Also ends when the house is destroyed, so the lambda never reads a dead reference; the check
    // after it tells the two cases apart. Capturing by reference works because `house` lives in
    // this coroutine's frame across the wait.
    co_await engine::WaitUntil([&house] { return !house || HouseLevel(*house) > 0; });
    if (!helper || !house) co_return;
    if (!house->Activate)
        SwitchState(helper, HelperState::BuildingClose);
    else if (house->HasSlotForResource())
        SwitchState(helper, HelperState::Mining);
    else
        SwitchState(helper, HelperState::StayAFKWithBulding);
}

engine::Routine HelperStateMachineSystem::Mining(engine::Ref<Helper> helper) {
    // With no spot the helper goes home even with an empty stack, and DropResources then decides
    // what comes next.
    engine::Ref<ResourceSpot> spot = GetNearSpot(*helper);
    if (!spot) {
        SwitchState(helper, HelperState::MoveToBuildingWithResource);
        co_return;
    }
    EnableAgent(*helper, false);
    co_await engine::EndOfFrame{};
    if (!helper) co_return;
    EnableAgent(*helper, true);
    co_await engine::EndOfFrame{};
    if (!helper) co_return;
    // Two frame ends have passed since the spot was chosen, so it may be gone before its position
    // is read; the search then starts over.
    if (!spot) {
        SwitchState(helper, HelperState::Mining);
        co_return;
    }
    bool reached = false;
    // The spot is the one target that may be given up, since another can take its place.
    co_await WalkTo(helper, spot->transform().position(), kSpotArrival, true, reached);
    if (!helper) co_return;
    if (!reached || !spot) {
        // Out of reach (or gone): another spot, and this one left alone for a while.
        if (spot) givenUp_.push_back({helper, spot, scene().time().time + kGiveUpSeconds});
        std::erase_if(givenUp_, [this](const GivenUpSpot& g) {
            return !g.helper || !g.spot || g.until <= scene().time().time;
        });
        // The given-up entry has to be stored before this switch: the new Mining routine calls
        // GetNearSpot at once and would otherwise pick the same spot again.
        SwitchState(helper, HelperState::Mining);
        co_return;
    }
    if (engine::NavMeshAgent* agent = AgentOf(*helper)) agent->Stop();
    co_await engine::EndOfFrame{};
    if (!helper || !spot) co_return;
    SetMove(*helper, 0.0f);
    const engine::Vec3 toSpot = spot->transform().position() - helper->transform().position();
    // With x first, the angle runs from +z towards +x: a spot straight along +z gives 0 degrees,
    // one along +x gives 90. Pitch and roll keep their present values.
    const float yaw = glm::degrees(std::atan2(toSpot.x, toSpot.z));
    const engine::Vec3 euler = helper->transform().eulerAngles();
    scene().Module<engine::TweenManager>().RotateEuler(
        helper->gameObject(), engine::Vec3(euler.x, yaw, euler.z), kTurnSeconds);
    co_await engine::WaitSeconds{kTurnSeconds};
    if (!helper || !spot) co_return;
    // This routine does not strike itself. It announces the spot and the miner, then watches the
    // spot's value and the animator's flags until the work is over.
    onActivateMineningSignal->Dispatch(spot, helper->Miner());
    float stoppedFor = 0.0f;
    while (spot && spot->SpotValue > 0) {
        co_await engine::NextFrame{};
        if (!helper) co_return;
        // Mining ends by itself when a strike reaches nothing; then the spot is lost to us.
        engine::Animator* animator = AnimatorOf(*helper);
        const bool mining =
            animator && (animator->GetBool("Mining Wood") || animator->GetBool("Mining Stone"));
        // Any frame with a mining flag set clears the count, so short breaks between clips do not
        // add up. A helper without an animator counts as not mining and leaves the loop after
        // kMiningLostSeconds.
        stoppedFor = mining ? 0.0f : stoppedFor + scene().time().deltaTime;
        if (stoppedFor > kMiningLostSeconds) break;
    }
    if (engine::NavMeshAgent* agent = AgentOf(*helper)) agent->Resume();
    co_await engine::EndOfFrame{};
    if (!helper) co_return;
    SwitchState(helper, HelperState::CollectResource);
}

engine::Routine HelperStateMachineSystem::CollectResource(engine::Ref<Helper> helper) {
    SetMove(*helper, 1.0f);
    auto& carried = helper->ResourceInStack();
    // A negative capacity is raised to 0 first; cast directly to an unsigned size it would become
    // huge and the stack would never count as full.
    const auto capacity = static_cast<std::size_t>(std::max(helper->StackCapacity(), 0));
    engine::GameObject* stackPoint = helper->StackPoint().get();
    for (engine::Collider* collider : scene().Module<engine::PhysicsWorld>().OverlapSphere(
             helper->transform().position(), kCollectRadius)) {
        auto* piece = collider->gameObject().GetComponent<PickUpItem>();
        if (!piece || piece->ResourceType() == ResourceType::Money) continue;
        // A piece under a parent is skipped, which covers those already on a helper's back or on a
        // house pile. Capacity is tested per piece, so the stack stops exactly at its limit.
        if (piece->gameObject().parent() || carried.size() >= capacity || !stackPoint) continue;
        piece->gameObject().SetParent(stackPoint, true);
        carried.emplace_back(piece);
        // Off while the piece is carried; DropResources turns it on again.
        if (piece->Collider()) piece->Collider()->SetEnabled(false);
    }
    co_await engine::EndOfFrame{};
    if (!helper) co_return;
    auto& tweens = scene().Module<engine::TweenManager>();
    // Pieces destroyed during the wait are removed before the layout, so the index matches the
    // place in the stack and leaves no holes.
    std::erase_if(carried, [](const engine::Ref<PickUpItem>& p) { return !p; });
    for (std::size_t i = 0; i < carried.size(); ++i) {
        PickUpItem& piece = *carried[i];
        // The whole stack is laid out again, older pieces included, so a jump still running from
        // an earlier round must not pull against the new one.
        tweens.Kill(piece.transform());
        // Square on the back, so the load reads as a neat stack.
        piece.transform().SetLocalRotation(engine::IdentityQuat());
        // Height is the piece's own size times its index: the third piece, 0.2 high, lands at 0.4.
        tweens.LocalJump(piece.gameObject(),
                         engine::Vec3(0.0f, piece.MeshSize().y * static_cast<float>(i), 0.0f),
                         kStackJumpPower, 1, kStackJumpDuration);
    }
    // With a capacity of 5, four pieces send the helper mining again and five send it home. A
    // capacity of 0 also leads home, as 0 is not below 0.
    SwitchState(helper, carried.size() < capacity ? HelperState::Mining
                                                  : HelperState::MoveToBuildingWithResource);
}

engine::Routine HelperStateMachineSystem::MoveToBuildingWithResource(engine::Ref<Helper> helper) {
    co_await engine::EndOfFrame{};
    if (!helper || !helper->HelperBuilding()) co_return;
    bool reached = false;
    // The house cannot be swapped for another, so the walk never gives up. `reached` needs no
    // test, because the walk can only fall short here if the helper is gone, which the next line
    // checks.
    co_await WalkTo(helper, StandPoint(*helper->HelperBuilding()), kHouseArrival, false, reached);
    if (!helper) co_return;
    SetMove(*helper, 0.0f);
    SwitchState(helper, HelperState::DropResources);
}

engine::Routine HelperStateMachineSystem::DropResources(engine::Ref<Helper> helper) {
    engine::Ref<HelperBuilding> house = helper->HelperBuilding();
    if (!house) co_return;
    auto& tweens = scene().Module<engine::TweenManager>();
    std::size_t i = 0;
    // Everything is tested again after each pause, since helper, house, stack and free slots can
    // all change meanwhile. `i` stays at 0: each pass erases the piece it handled and the next one
    // moves down to that place. When the house is full, the rest stays on the helper's back.
    while (helper && house && i < helper->ResourceInStack().size() && house->HasSlotForResource()) {
        engine::Ref<PickUpItem> res = helper->ResourceInStack()[i];
        if (!res) {
            helper->ResourceInStack().erase(helper->ResourceInStack().begin() +
                                            static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::GameObject* pile = house->PointForCollectResource().get();
        // The piece joins the pile and the stock with no wait in between, so UpkeepPile does not
        // find the two counts apart because of a drop.
        res->gameObject().SetParent(pile, true);
        if (res->Collider()) res->Collider()->SetEnabled(true);
        const ResourceType type = res->ResourceType();
        if (!house->Resources.contains(type)) house->Resources.insert_or_assign(type, {});
        house->Resources.at(type).push_back(res);
        co_await engine::EndOfFrame{};
        if (!helper || !house) co_return;
        // Fetched again, as the pointer from before the wait may no longer hold.
        pile = house->PointForCollectResource().get();
        if (res && pile) {
            const float height = res->MeshSize().y;
            const auto& children = pile->children();
            // Every child is placed anew using the height of the piece just dropped: at 0.2, the
            // children go to 0, 0.2, 0.4 and so on. Killing the old tween first keeps two moves
            // from competing for one piece.
            for (std::size_t j = 0; j < children.size(); ++j) {
                tweens.Kill(children[j]->transform());
                tweens.LocalMove(*children[j],
                                 engine::Vec3(0.0f, height * static_cast<float>(j), 0.0f),
                                 kPileMoveDuration);
            }
        }
        ShowStock(*house, type);
        auto& carried = helper->ResourceInStack();
        if (auto at = std::find(carried.begin(), carried.end(), res); at != carried.end())
            carried.erase(at);
        co_await engine::WaitSeconds{scene().random().RangeFloat(kDropPauseMin, kDropPauseMax)};
    }
    if (!helper || !house) co_return;
    // Both flags are needed to stay outside. If the loop ended on a full house, `work` is false
    // and the helper idles with its leftover pieces until StayAFKWithBulding finds a free slot.
    if (house->Activate && house->InLight) {
        const bool work = house->HasSlotForResource() && GetNearSpot(*helper);
        SwitchState(helper, work ? HelperState::Mining : HelperState::StayAFKWithBulding);
    } else {
        SwitchState(helper, HelperState::BuildingClose);
    }
}

engine::Routine HelperStateMachineSystem::BuildingClose(engine::Ref<Helper> helper) {
    co_await engine::EndOfFrame{};
    engine::Ref<HelperBuilding> house = helper ? helper->HelperBuilding() : nullptr;
    if (!helper || !house) co_return;
    bool reached = false;
    co_await WalkTo(helper, StandPoint(*house), kHouseArrival, false, reached);
    if (!helper || !house) co_return;
    // Off before the jump, because an active agent would compete with the tween for the helper's
    // position.
    EnableAgent(*helper, false);
    co_await engine::EndOfFrame{};
    if (!helper || !house) co_return;
    auto& tweens = scene().Module<engine::TweenManager>();
    tweens.Scale(helper->gameObject(), engine::Vec3(0.0f), kHideSeconds);
    // Jump and shrinking last equally long, so the helper reaches the house just as its size
    // reaches zero.
    engine::Tween jump = tweens.Jump(helper->gameObject(), house->transform().position(),
                                     kStackJumpPower, 1, kHideSeconds);
    co_await engine::WaitUntil([&jump] { return !jump.IsActive(); });
    if (!helper || !house) co_return;
    SetMove(*helper, 0.0f);
    // Both conditions must hold at the same moment. Until then the helper stays hidden with its
    // agent off, and WaitBuildingComplete brings it back.
    co_await engine::WaitUntil([&house] { return !house || (house->Activate && house->InLight); });
    if (!helper || !house) co_return;
    SwitchState(helper, HelperState::WaitBuildingComplete);
}

engine::Routine HelperStateMachineSystem::StayAFKWithBulding(engine::Ref<Helper> helper) {
    SetMove(*helper, 0.0f);
    // Stopping has to be matched by a Resume before the next walk. This routine does so ahead of
    // its own switch, and WalkTo does it for switches made from outside.
    if (engine::NavMeshAgent* agent = AgentOf(*helper)) agent->Stop();
    while (true) {
        co_await engine::WaitSeconds{kAfkCheckSeconds};
        if (!helper || !helper->HelperBuilding()) co_return;
        // Bound afresh each round and not used past a wait, so it cannot outlive the house.
        const HelperBuilding& house = *helper->HelperBuilding();
        if (!house.Activate || !house.HasSlotForResource()) continue;
        HelperState next;
        // Carried pieces come before new work, since they are waiting for the very slot that has
        // become free.
        if (!helper->ResourceInStack().empty())
            next = HelperState::MoveToBuildingWithResource;
        else if (GetNearSpot(*helper))
            next = HelperState::Mining;
        else
            continue;
        if (engine::NavMeshAgent* agent = AgentOf(*helper)) agent->Resume();
        SwitchState(helper, next);
        co_return;
    }
}

// Runs for every house whatever its helper is doing, because pieces can be taken from a pile at
// any time.
void HelperStateMachineSystem::OnUpdate() {
    if (!game->Level) return;
    for (const auto& house : game->Level->HelperBuildings())
        if (house) UpkeepPile(*house);
}

void HelperStateMachineSystem::UpkeepPile(HelperBuilding& house) {
    engine::GameObject* pile = house.PointForCollectResource().get();
    const bool stocked = pile && !pile->children().empty();
    if (house.ResourceInBuildingUI()) house.ResourceInBuildingUI()->gameObject().SetActive(stocked);
    // Pruned also once the pile is empty, so the last pieces taken do not linger in the stock.
    std::size_t total = 0;
    // Only these two types are pruned and counted. A further type that can be piled must be added
    // here, or the total would not match the pile's children.
    for (ResourceType type : {ResourceType::Wood, ResourceType::Stone}) {
        if (!house.Resources.contains(type)) continue;
        auto& pieces = house.Resources.at(type);
        // The player took it: it ends switched off.
        std::erase_if(pieces, [](const engine::Ref<PickUpItem>& p) {
            return !p || !p->gameObject().activeSelf();
        });
        ShowStock(house, type);
        total += pieces.size();
    }
    // Equal counts mean there is no gap. With 5 pieces in stock and 4 children left, one is still
    // in flight; the moves are restarted each frame until that piece is switched off and pruned,
    // making it 4 against 4.
    if (!stocked || total == pile->children().size()) return;
    // A taken piece has left the pile while it still flies: close the gap. Each piece keeps
    // the spacing it was piled with, so the closed pile has no gaps of its own.
    auto& tweens = scene().Module<engine::TweenManager>();
    const auto& children = pile->children();
    for (std::size_t j = 0; j < children.size(); ++j) {
        const auto* piece = children[j]->GetComponent<PickUpItem>();
        const float step = piece ? piece->MeshSize().y : kPileGapStep;
        tweens.Kill(children[j]->transform());
        tweens.LocalMove(*children[j], engine::Vec3(0.0f, step * static_cast<float>(j), 0.0f),
                         kPileMoveDuration);
    }
}
