/*
 * Puts the level's trolleys on their paths and runs each ride as a coroutine. A filled zone calls
 * MoveTrolley, which starts MoveTrolleyCO, and that runs Board, Ride and GetOff in this order.
 * Board locks the input, switches the player's agent off and hangs the player under the trolley's
 * landing point; GetOff undoes this. The phases share the trolley's Distance, the riding list, the
 * remembered parent and the InputDisable flag, which also keeps a second ride from starting.
 */
#include "trolleys/TrolleySystem.h"

#include <algorithm>
#include <memory>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/signals/OnTrolleySignal.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/Required.h"

namespace {

constexpr float kJumpPower = 1.0f;

// The path's frame is turned against these parts; content gives each a parent that undoes it.
const engine::Vec3 kVisualMeshEuler(0.0f, 0.0f, 90.0f);
const engine::Vec3 kZoneEuler(90.0f, -90.0f, 0.0f);
const engine::Vec3 kLandingPointEuler(0.0f, 0.0f, 90.0f);

void SetLocalEuler(const engine::Ref<engine::GameObject>& object, const engine::Vec3& degrees) {
    if (object) object->transform().SetLocalRotation(engine::EulerToQuat(degrees));
}

// Null for a trolley without a fill zone, so callers can skip it.
engine::GameObject* ZoneObject(const Trolley& trolley) {
    const auto& zone = trolley.TrolleyFillZoneComponent();
    return zone ? &zone->gameObject() : nullptr;
}

void ShowZone(const Trolley& trolley, bool shown) {
    if (engine::GameObject* zone = ZoneObject(trolley)) zone->SetActive(shown);
}

void ShowSparks(const Trolley& trolley, bool shown) {
    for (const auto& sparks : trolley.SparksEffects())
        if (sparks) sparks->SetActive(shown);
}

// Null when the player has no UnitNavMesh, and otherwise whatever agent that holds, so each caller
// tests the result before switching it.
engine::NavMeshAgent* AgentOf(const Player& player) {
    const auto& unit = player.UnitNavMesh();
    return unit ? unit->Agent().get() : nullptr;
}

// Upright, still facing where the ride left the player: the path may end on a slope.
engine::Vec3 UprightEuler(const engine::Transform& body) {
    // Keeps only the turn about the vertical axis: a body at (20, 130, 5) degrees ends at (0, 130,
    // 0).
    return engine::Vec3(0.0f, engine::QuatToEuler(body.rotation()).y, 0.0f);
}

}  // namespace

void TrolleySystem::OnInit() {
    if (!game->Level) return;
    for (const auto& trolley : game->Level->Trolleys()) {
        if (!trolley) continue;
        // A trolley without a zone is still placed and turned below, but then only a direct call
        // to MoveTrolley can start its ride.
        if (const auto& zone = trolley->TrolleyFillZoneComponent())
            zone->OnFillCompleteTrolley.Add(engine::WhileAlive(this, &TrolleySystem::MoveTrolley));
        PlaceOnPath(*trolley);
        SetLocalEuler(trolley->VisualMesh(), kVisualMeshEuler);
        if (engine::GameObject* zone = ZoneObject(*trolley))
            zone->transform().SetLocalRotation(engine::EulerToQuat(kZoneEuler));
        SetLocalEuler(trolley->LandingPoint(), kLandingPointEuler);
    }
}

void TrolleySystem::PlaceOnPath(Trolley& trolley) {
    const auto& path = trolley.Path();
    // Without a path the trolley stays where it stands.
    if (!path) return;
    // The path clamps a distance past either end to that end.
    trolley.transform().SetPosition(path->PointAtDistance(trolley.Distance));
    trolley.transform().SetRotation(path->RotationAtDistance(trolley.Distance));
}

void TrolleySystem::MoveTrolley(engine::Ref<Trolley> trolley) {
    // Board sets this flag and Ride sets it again on each step, so a zone that fills during a ride
    // starts nothing.
    if (game->InputDisable || !trolley) return;
    engine::StartRoutine(*this, MoveTrolleyCO(trolley));
}

bool TrolleySystem::IsRiding(const Trolley& trolley) const {
    return std::any_of(riding_.begin(), riding_.end(),
                       [&trolley](const engine::Ref<Trolley>& r) { return r.get() == &trolley; });
}

void TrolleySystem::SetRiding(const engine::Ref<Trolley>& trolley, bool riding) {
    // Takes out this trolley and any reference that has gone empty. Adding after the removal means
    // a trolley is listed once even when it is marked as riding twice.
    std::erase_if(riding_,
                  [&trolley](const engine::Ref<Trolley>& r) { return !r || r == trolley; });
    if (riding) riding_.push_back(trolley);
}

engine::Routine TrolleySystem::MoveTrolleyCO(engine::Ref<Trolley> trolley) {
    co_await Board(trolley);
    // Each phase can last many frames, and the trolley may be destroyed meanwhile. The next phase
    // dereferences it in its first lines, so the reference is tested between them.
    if (!trolley) co_return;
    co_await Ride(trolley);
    if (!trolley) co_return;
    GetOff(trolley);
}

engine::Routine TrolleySystem::Board(engine::Ref<Trolley> trolley) {
    // The zone is hidden for the length of the ride; GetOff shows it again.
    ShowZone(*trolley, false);
    ShowSparks(*trolley, true);
    SetRiding(trolley, true);
    const engine::Ref<Player> player = game->Player;
    if (player)
        if (engine::NavMeshAgent* agent = AgentOf(*player)) agent->SetEnabled(false);
    game->InputDisable = true;
    scene().Module<engine::SignalHub>().Get<OnTrolleySignal>().Dispatch();
    // Boarding stops here without a player or a landing point, but MoveTrolleyCO still goes on to
    // Ride, so the trolley travels without carrying anyone.
    if (!player || !Corvel::Required(*trolley, trolley->LandingPoint(), "LandingPoint")) co_return;

    // Must be read before SetParent below, which replaces the parent that GetOff needs to restore.
    playerParent_ = player->gameObject().parent();
    engine::GameObject& body = player->gameObject();
    // From here the player moves with the trolley. Both tweens end at local zero, which is the
    // landing point itself wherever the trolley stands.
    body.SetParent(trolley->LandingPoint().get(), true);
    auto& tweens = scene().Module<engine::TweenManager>();
    tweens.LocalRotateEuler(body, engine::Vec3(0.0f), kJumpSeconds);
    // The callback belongs to the tween and may outlive this coroutine's frame. It therefore
    // shares ownership of the flag instead of pointing to a local variable.
    auto landed = std::make_shared<bool>(false);
    tweens.LocalJump(body, engine::Vec3(0.0f), kJumpPower, 1, kJumpSeconds).OnComplete([landed] {
        *landed = true;
    });
    // A jump dropped with its player never completes.
    co_await engine::WaitUntil([&] { return *landed || !player; });
}

engine::Routine TrolleySystem::Ride(engine::Ref<Trolley> trolley) {
    const engine::Ref<engine::BezierPathComponent> path = trolley->Path();
    if (!path) co_return;
    const float length = path->Length();
    // The end where the trolley stands decides the way. With a length of 12, a Distance of 0 rides
    // forward and 12 or more rides back, while 5 leaves direction at 0 and the ride ends at once,
    // after which MoveTrolleyCO calls GetOff.
    float direction = 0.0f;
    if (trolley->Distance <= 0.0f)
        direction = 1.0f;
    else if (trolley->Distance >= length)
        direction = -1.0f;
    // Strictly inside the path there is no end to ride to.
    if (direction == 0.0f) co_return;

    // The last step may overshoot, say to 12.04 on a path of 12. PlaceOnPath still shows the
    // trolley at the end, and the tests above accept such a value as an end when the next ride
    // begins.
    const auto arrived = [&] {
        return direction > 0.0f ? trolley->Distance >= length : trolley->Distance <= 0.0f;
    };
    while (!arrived()) {
        // A quest claimed on the way hands input back; the ride keeps it until getting off.
        game->InputDisable = true;
        // Scaled by the frame time so that the speed does not depend on the frame rate: at speed 3
        // and a frame of 0.02 seconds the trolley advances 0.06.
        trolley->Distance += direction * config->TrolleySpeed() * scene().time().deltaTime;
        PlaceOnPath(*trolley);
        co_await engine::EndOfFrame{};
        // The loop condition and the next step read the trolley, and PlaceOnPath needs the path,
        // so both are tested right after the wait.
        if (!trolley || !path) co_return;
    }
}

// This is a plain function: it starts the jump and returns. The sparks stop and IsRiding turns
// false as the jump begins, while the input comes back when the jump completes, kJumpSeconds
// later.
void TrolleySystem::GetOff(engine::Ref<Trolley> trolley) {
    ShowSparks(*trolley, false);
    SetRiding(trolley, false);
    const engine::Ref<Player> player = game->Player;
    if (player && Corvel::Required(*trolley, trolley->ExitPoint(), "ExitPoint")) {
        engine::GameObject& body = player->gameObject();
        // The player leaves the trolley before the tweens start, since unlike the boarding ones
        // they aim at a rotation and position in the scene, not under the landing point.
        body.SetParent(playerParent_.get(), true);
        auto& tweens = scene().Module<engine::TweenManager>();
        tweens.RotateEuler(body, UprightEuler(body.transform()), kJumpSeconds);
        // The agent comes back where the jump lands: switched on before, it would hold the
        // player at the boarding place.
        const std::shared_ptr<Corvel::GameData> shared = game;
        // The callback owns its copies of the shared data and the player reference, so it does not
        // need this system to be alive when the jump lands.
        tweens.Jump(body, trolley->ExitPoint()->transform().position(), kJumpPower, 1, kJumpSeconds)
            .OnComplete([shared, player] {
                if (player)
                    if (engine::NavMeshAgent* agent = AgentOf(*player)) agent->SetEnabled(true);
                shared->InputDisable = false;
            });
    } else {
        // There is no jump to wait for here, so agent and input are given back at once.
        if (player)
            if (engine::NavMeshAgent* agent = AgentOf(*player)) agent->SetEnabled(true);
        game->InputDisable = false;
    }
    // Shown while a jump off may still be running. MoveTrolley ignores a fill until the landing
    // clears InputDisable.
    ShowZone(*trolley, true);
}
