#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Building;
class EnemySpawner;
class Helper;
class HelperBuilding;
class Lighthouse;
class Player;
class ResourceSpot;
class Trolley;
class UpgradeShop;

// The registry on the level's root: every world entity by kind. Systems reach the world
// through it. The lists are collected again when the level wakes, so content need not spell
// them out (the result is the same when it does).
class Level : public engine::Component {
  public:
    const engine::Ref<::Player>& Player() const { return player_; }
    // Index = BuildingUpgradsHolder.BuildID.
    const std::vector<engine::Ref<::Building>>& Buildings() const { return buildings_; }
    const std::vector<engine::Ref<::Lighthouse>>& Lighthouse() const { return lighthouse_; }
    const std::vector<engine::Ref<::EnemySpawner>>& EnemySpawners() const { return enemySpawners_; }
    const std::vector<engine::Ref<::UpgradeShop>>& UpgradeShops() const { return upgradeShops_; }
    const std::vector<engine::Ref<::HelperBuilding>>& HelperBuildings() const {
        return helperBuildings_;
    }
    // Index = Helper.ID.
    const std::vector<engine::Ref<::Helper>>& Helpers() const { return helpers_; }
    const std::vector<engine::Ref<::ResourceSpot>>& ResourceSpots() const { return resourceSpots_; }
    const std::vector<engine::Ref<::Trolley>>& Trolleys() const { return trolleys_; }
    // Authoring aid: one colour per helper.
    const std::vector<engine::Vec4>& ColorList() const { return colorList_; }

    // Each collects its kind on the root and its active descendants, depth first.
    void InitializeAllBuildings();  // and sets each BuildID to its index
    void InitializeLighthouse();
    void InitializeEnemySpawners();
    void InitializShops();
    void InitializeHelperBuilding();
    void InitializeHelpersAndSetID();  // and sets each ID to its index, agent speed to MoveSpeed
    void InitializeResourceSpots();
    void InitializeTrolleys();

    static void Describe(engine::TypeBuilder<Level>& type);

  protected:
    void Awake() override;
    // The helpers' animators have their controllers only once they have woken.
    void Start() override;

  private:
    template <class T>
    std::vector<engine::Ref<T>> Collect() const;

    engine::Ref<::Player> player_;
    std::vector<engine::Ref<::Building>> buildings_;
    std::vector<engine::Ref<::Lighthouse>> lighthouse_;
    std::vector<engine::Ref<::EnemySpawner>> enemySpawners_;
    std::vector<engine::Ref<::UpgradeShop>> upgradeShops_;
    std::vector<engine::Ref<::HelperBuilding>> helperBuildings_;
    std::vector<engine::Ref<::Helper>> helpers_;
    std::vector<engine::Ref<::ResourceSpot>> resourceSpots_;
    std::vector<engine::Ref<::Trolley>> trolleys_;
    std::vector<engine::Vec4> colorList_;
};
