/*
 * Puts helpers who are already active back at their houses on start, and invites a waiting helper
 * when the player's trigger touches it. Both paths hand over through SwitchHelperStateSignal,
 * which HelperStateMachineSystem listens to. OnInit fetches that signal first because LoadHelpers
 * dispatches on it at once.
 */
#include "helpers/InvateHelperSystem.h"

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/signals/SwitchHelperStateSignal.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/units/ShakeRotater.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/HelperBuilding.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/signal/SignalHub.h"
#include "framework/boot/Bootstrap.h"
#include "framework/utils/CollisionListener.h"

namespace {

constexpr float kWalkAnimationSpeed = 0.4f;

void SetWalkSpeed(Helper& helper) {
    const auto& unit = helper.UnitNavMesh();
    if (unit && unit->Animator()) unit->Animator()->SetFloat("MoveSpeed", kWalkAnimationSpeed);
}

}  // namespace

void InvateHelperSystem::OnInit() {
    switchHelperStateSignal = &scene().Module<engine::SignalHub>().Get<SwitchHelperStateSignal>();
    LoadHelpers();
    InitializeInvateTriggers();
}

void InvateHelperSystem::LoadHelpers() {
    for (const engine::Ref<Helper>& helper : game->HelpersActive) {
        if (!helper) continue;
        const auto& house = helper->HelperBuilding();
        if (house && house->PointStayWithBuilding()) {
            const engine::Vec3 at = house->PointStayWithBuilding()->transform().position();
            helper->transform().SetPosition(at);
            // An agent already on the navmesh would pull the helper back to where it waited.
            const auto& unit = helper->UnitNavMesh();
            if (unit && unit->Agent() && unit->Agent()->isOnNavMesh()) unit->Agent()->Warp(at);
        }
        if (helper->Lighting()) helper->Lighting()->SetActive(false);
        SetWalkSpeed(*helper);
        // Loaded helpers skip the cheer and the walk home and start by waiting for the house,
        // having just been placed at its stand point if it has one.
        switchHelperStateSignal->Dispatch(helper, HelperState::WaitBuildingComplete);
    }
}

void InvateHelperSystem::InitializeInvateTriggers() {
    if (!game->Player || !game->Player->InvateTrigger()) {
        scene().log().Error("InvateHelperSystem: the player has no invitation trigger");
        return;
    }
    game->Player->InvateTrigger()->TriggerEnterEvent.Add(
        engine::WhileAlive(this, &InvateHelperSystem::InvateTrigger));
}

void InvateHelperSystem::InvateTrigger(engine::GameObject& obj) {
    Helper* helper = obj.GetComponent<Helper>();
    // Once SwitchState has moved a helper on from WaitInvate, further touches end here, so it is
    // saved and credited only once.
    if (!helper || helper->HelperState != HelperState::WaitInvate) return;
    switchHelperStateSignal->Dispatch(helper, HelperState::MoveToBuildingAfterInvate);
    if (helper->ShakeRotater()) helper->ShakeRotater()->Stop();
    SetWalkSpeed(*helper);
    auto save = std::make_shared<Corvel::HelperSave>();
    save->ID = helper->ID;
    player->HelperSaves.push_back(save);
    Corvel::CreditQuest(*player, Corvel::QuestKind::InviteHelper);
    // Comes last so that the saved game includes both the new helper entry and the quest credit.
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}
