/*
 * Checks that a signal hub gives each listed signal class an instance of its own, and that a
 * dispatch goes only to listeners already added. The first test asks a bare hub for the whole list
 * of types; the second sends one damage signal before and one after a listener joins, inside a
 * full test scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/signals/DropItemChanceSignal.h"
#include "data/signals/OnActivateMineningSignal.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/signals/OnEnemySpawnedAndSetPatrolStateSignal.h"
#include "data/signals/OnLighthouseUpgradeSignal.h"
#include "data/signals/OnPickUpItemSignal.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/signals/OnResourceSpotIsEmptySignal.h"
#include "data/signals/OnTrolleySignal.h"
#include "data/signals/SwitchHelperStateSignal.h"
#include "data/signals/SwitchLightSignal.h"
#include "data/support/WorldScene.h"
#include "data/units/Damageble.h"

using world_test::WorldScene;

namespace {

template <class... S>
struct SignalList {
    static std::vector<engine::SignalBase*> Instances(engine::SignalHub& hub) {
        // The pack expands to one Get call per listed type, so the vector has an entry for each
        // type even if two of them shared an instance.
        return {&hub.Get<S>()...};
    }
};

using AllSignals =
    SignalList<DropItemChanceSignal, OnActivateMineningSignal, OnCreateMoneyAfterEnemyDeathSignal,
               OnDealEnemyDamageSignal, OnEnemyDeathSignal, OnEnemySpawnedAndSetPatrolStateSignal,
               OnLighthouseUpgradeSignal, OnPickUpItemSignal, OnPlayerDeathSignal,
               OnPutResourceForBuildingSignal, OnResourceSpotIsEmptySignal, OnTrolleySignal,
               SwitchHelperStateSignal, SwitchLightSignal>;

}  // namespace

TEST(Signals, EachOfTheFourteenIsItsOwnChannel) {
    engine::SignalHub hub;
    const std::vector<engine::SignalBase*> instances = AllSignals::Instances(hub);
    ASSERT_EQ(instances.size(), 14u);
    // The vector's size only proves the length of the list; the hub's own count would fall below
    // 14 if two types led to the same instance.
    EXPECT_EQ(hub.signalCount(), 14u) << "no two signal classes share an instance";
}

TEST(Signals, ADispatchBeforeAnyListenerReachesNobodyAndIsNotKeptForLater) {
    WorldScene world;
    engine::GameObject& unit =
        world.Load(R"({"name": "Hero", "components": [{"type": "Damageble"}]})");
    engine::Ref<Damageble> target = unit.GetComponent<Damageble>();
    auto& damage = world.Signal<OnDealEnemyDamageSignal>();
    damage.Dispatch(target, 5.0f);

    std::vector<float> heard;
    damage.AddListener([&](engine::Ref<Damageble> who, float amount) {
        EXPECT_EQ(who.get(), target.get());
        heard.push_back(amount);
    });
    // Checked before the second dispatch: adding a listener must not replay the 5.0 sent earlier.
    EXPECT_TRUE(heard.empty());
    damage.Dispatch(target, 2.5f);
    EXPECT_EQ(heard, std::vector<float>{2.5f});
}
