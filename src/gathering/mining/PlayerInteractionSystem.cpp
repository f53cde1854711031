/*
 * Asks for mining when the pointer is lifted close to resource spots. It only finds the spots and
 * sends the activation signal; MineningSystem listens to that signal and starts the tool and
 * animation. The search centre and radius come from the miner and the config.
 */
#include "gathering/mining/PlayerInteractionSystem.h"

#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/signals/OnActivateMineningSignal.h"
#include "data/units/Miner.h"
#include "data/units/Player.h"
#include "data/world/ResourceSpot.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/signal/SignalHub.h"
#include "framework/utils/Required.h"

void PlayerInteractionSystem::OnUpdate() {
    // A lift during these states is dropped, not remembered for later.
    if (game->InputDisable || game->PlayerIsDeathOrInCombat()) return;
    if (!scene().Module<engine::Input>().pointerUp()) return;
    if (!Corvel::Required(*this, game->Player, "GameData.Player")) return;
    if (!Corvel::Required(*game->Player, game->Player->Miner(), "Miner")) return;
    const engine::Ref<Miner> miner = game->Player->Miner();
    // The start point is optional; without it the search is centred on the player.
    const auto& start = miner->FindReourceSpotStartPoint();
    const engine::Vec3 centre =
        start ? start->transform().position() : game->Player->transform().position();

    std::vector<engine::Ref<ResourceSpot>> spots;
    for (engine::Collider* collider : scene().Module<engine::PhysicsWorld>().OverlapSphere(
             centre, config->FindResourceSpotRadiusAfterUpMouse())) {
        if (auto* spot = collider->gameObject().GetComponent<ResourceSpot>())
            spots.emplace_back(spot);
    }
    auto& signal = scene().Module<engine::SignalHub>().Get<OnActivateMineningSignal>();
    for (const engine::Ref<ResourceSpot>& spot : spots) {
        // With spots at 0, 3 and 2 units the signal goes out twice, and the mine state is set only
        // because at least one spot had something left.
        if (!spot || spot->SpotValue < 1) continue;
        signal.Dispatch(spot, miner);
        game->PlayerInMineState = true;
    }
}
