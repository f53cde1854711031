// Level-up: the new look, full health and what each kind of building does once raised.
#include <algorithm>
#include <string>

#include "construction/BuildingSystem.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/world/Building.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/UpgradeShop.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/sdk/PelkinSDK.h"
#include "engine/tween/TweenManager.h"
#include "lighthouses/LighthouseLight.h"

namespace {

// Position in a registry list counted from 1; 0 when absent.
template <class T>
std::int32_t Position(const std::vector<engine::Ref<T>>& list, const T* item) {
    // Compares object identity. The result numbers the analytics events, so the second lighthouse
    // in the list sends "build_lighthouse2", and reordering a list would change the names.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<std::int32_t>(i) + 1;
    return 0;
}

// The entity of kind T that belongs to the building: on its own object, or one of the level's
// whose Building names it.
template <class T>
T* Carried(const Building& building, const std::vector<engine::Ref<T>>& registered) {
    // The building's own component wins; the registry is searched only when there is none.
    if (T* own = building.gameObject().GetComponent<T>()) return own;
    for (const auto& item : registered)
        if (item && item->Building().get() == &building) return item.get();
    return nullptr;
}

}  // namespace

void BuildingSystem::UpgradeBuilding(
    ::Building& building, const std::shared_ptr<Corvel::BuildingUpgradsHolder>& upgrade) {
    const auto& own = *building.BuildingUpgradsHolder();
    const auto steps = static_cast<std::int32_t>(own.BuildingUpgrads.size());
    // Taken before the level is raised, so it is the index of the step just paid, whose visual is
    // the one to show. From level 0 of 3, index 0 appears and the level becomes 1; the building is
    // complete when it reaches 3.
    const std::int32_t k = GetClampLevel(building, *upgrade);

    if (k >= 0 && k < steps && own.BuildingUpgrads[static_cast<std::size_t>(k)]) {
        // The old visual goes off before the field is overwritten, since afterwards nothing here
        // could reach it.
        if (building.CurrentBuildingVisual) building.CurrentBuildingVisual->SetActive(false);
        building.CurrentBuildingVisual =
            own.BuildingUpgrads[static_cast<std::size_t>(k)]->BuildingVisual;
    }
    // A copy of the reference, so the bounce and its callback stay with this visual even if the
    // building's field changes before the tween ends.
    if (const auto visual = building.CurrentBuildingVisual) {
        visual->SetActive(true);
        // The size has to be read before the scale is set to 0.9, as the bounce ends on it. Only x
        // is read and applied to all axes, so the visual is expected to be scaled evenly.
        const float size = visual->transform().localScale().x;
        visual->transform().SetLocalScale(engine::Vec3(0.9f));
        engine::Ref<BuildingSystem> self(this);
        scene()
            .Module<engine::TweenManager>()
            .Scale(*visual, size, 0.5f)
            .SetEase(engine::Ease::OutBounce)
            .OnComplete([self, visual] {
                // The effect waits for the end of the bounce, half a second later, when either
                // object may be gone.
                if (self && visual)
                    self->SpawnUpgradeEffect(visual->transform().position() +
                                             engine::Vec3(0.0f, 1.0f, 0.0f));
            });
    }
    building.Activate = true;

    // Only the persisted level is incremented; the building's own is assigned from the result
    // further down. On a first launch both are one object, and a second increment would raise it
    // by two.
    const std::int32_t level = ++upgrade->BuildingUpgradeLevelSave->Level;
    building.AllBuildingPartCompleted = level >= steps;
    if (building.BuildingUpgradeUICanvas)
        building.BuildingUpgradeUICanvas->gameObject().SetActive(
            !building.AllBuildingPartCompleted);
    own.BuildingUpgradeLevelSave->Level = level;

    // Health and maximum both take the new level's value, so the building counts as undamaged and
    // its next request pays for a step instead of a repair.
    const float health = HealthForLevel(level);
    building.Health = health;
    building.HealthMax = health;
    upgrade->BuildingUpgradeLevelSave->Health = health;
    // Kept in step for whoever reads the building's own copy while the game runs.
    own.BuildingUpgradeLevelSave->Health = health;

    // Called once level, health and the completed flag are written, so everything it triggers
    // finds the building already raised. The save at the end then includes the counters and quest
    // credit added here.
    KindFollowUps(building, level);
    if (auto* haptics = scene().GetModule<engine::Haptics>()) haptics->Pulse();
    UpdatePriceUI(building);
    Save();
}

// Requires a loaded level. The branches exclude each other and the first match wins, so a building
// with a lighthouse is handled as one whatever its class.
void BuildingSystem::KindFollowUps(::Building& building, std::int32_t newLevel) {
    const ::Level& level = *game->Level;
    auto send = [this](const std::string& name) { engine::PelkinSDK::CustomEvent(scene(), name); };

    if (Lighthouse* lighthouse = Carried(building, level.Lighthouse())) {
        LighthouseLight::PreStart(*lighthouse);
        onLighthouseUpgradeSignal->Dispatch(engine::Ref<Lighthouse>(lighthouse));
        const std::string number = std::to_string(Position(level.Lighthouse(), lighthouse));
        // Level 1 is the lighthouse being built, and everything above is an upgrade with its own
        // event and quest: the third lighthouse reaching level 2 sends "upgrade_lighthouse3_lvl2".
        if (newLevel == 1) {
            auto& tweens = scene().Module<engine::TweenManager>();
            for (const auto& hidden : lighthouse->HideOtherBuildings()) {
                if (!hidden) continue;
                // Shrunk while still switched off, so the object never appears at full size before
                // its bounce.
                hidden->transform().SetLocalScale(engine::Vec3(0.9f));
                tweens.Scale(*hidden, 1.0f, 1.0f).SetEase(engine::Ease::OutBounce);
                hidden->SetActive(true);
            }
            send("build_lighthouse" + number);
            player->LighthousOpenedCount += 1;
            Save();
            Corvel::CreditQuest(*player, Corvel::QuestKind::OpenLighthouse);
        } else if (newLevel >= 2) {
            send("upgrade_lighthouse" + number + "_lvl" + std::to_string(newLevel));
            Corvel::CreditQuest(*player, Corvel::QuestKind::UpgradeLighthouse);
        }
    } else if (auto* line = dynamic_cast<TrolleyBuilding*>(&building)) {
        // The event number is the trolley's place in the level's list, so the trolley is looked up
        // from its building first.
        const auto trolley = line->GetTrolley();
        send("build_trolley" + std::to_string(Position(level.Trolleys(), trolley.get())));
        line->OnBuilding();
        player->TrolleyBuildCompletedCount += 1;
        Corvel::CreditQuest(*player, Corvel::QuestKind::BuildTrolley);
    } else if (UpgradeShop* shop = Carried(building, level.UpgradeShops())) {
        send("build_shop" + std::to_string(Position(level.UpgradeShops(), shop)));
        Corvel::CreditQuest(*player, Corvel::QuestKind::UpgradeShop);
    } else if (auto* house = dynamic_cast<HelperBuilding*>(&building)) {
        send("build_house" + std::to_string(Position(level.HelperBuildings(),
                                                     static_cast<const HelperBuilding*>(house))));
        player->HouseBuildCompletedCount += 1;
        Corvel::CreditQuest(*player, Corvel::QuestKind::BuildHelperHouse);
    }
}

::Lighthouse* BuildingSystem::LighthouseOf(const ::Building& building) const {
    // Null both for a building without a lighthouse and while no level is loaded; unlike
    // KindFollowUps, this can be called without one.
    return game->Level ? Carried(building, game->Level->Lighthouse()) : nullptr;
}

void BuildingSystem::SpawnUpgradeEffect(const engine::Vec3& at) {
    // The effect is optional: with no template set, level-ups and repairs go on without it.
    if (BuildingUpgradeEffect.empty()) return;
    scene().Module<engine::ContentAccess>().resources()->Instantiate(
        scene(), BuildingUpgradeEffect, nullptr, engine::Placement{at, engine::IdentityQuat()});
}
