/*
 * Judges one level against the rules the game relies on and writes each breach to a Report with
 * the path of the object at fault. A LevelChecker is made for a single run: it walks the level's
 * registry lists, then the parts of the player, helpers, trolleys, spawners and tutorial. Empty
 * list entries are reported once at the start, and the later passes skip them quietly. Templates
 * named by spots and spawners are examined through a shared TemplateProbe, and questions about
 * distance and patrol ground go to LevelGeometry.
 */
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "data/check/ContentCheck.h"
#include "data/check/LevelGeometry.h"
#include "data/check/TemplateProbe.h"
#include "data/check/TemplateRules.h"
#include "data/save/PlayerData.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Helper.h"
#include "data/units/Miner.h"
#include "data/units/Player.h"
#include "data/units/ToolHolder.h"
#include "data/units/ToolKind.h"
#include "data/units/ToolPack.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Building.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/HelperBuilding.h"
#include "data/world/HorizontalTutorArrow.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/PickUpItem.h"
#include "data/world/PosChecker.h"
#include "data/world/ResourcePriceUIPrefab.h"
#include "data/world/ResourceSpot.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "data/world/Tutorial.h"
#include "data/world/UpgradeShop.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LightCircles.h"
#include "framework/utils/CollisionListener.h"
#include "framework/utils/Format.h"

namespace content_check {

namespace {

// Parallel to kPanelRowNames: CheckPanel uses one index for both, so a change to one array needs
// the same change in the other.
constexpr ::ResourceType kPanelRows[] = {::ResourceType::Wood, ::ResourceType::Stone,
                                         ::ResourceType::Money};
constexpr const char* kPanelRowNames[] = {"Wood", "Stone", "Money"};

// The lit radius of a lighthouse at a level (its trigger sphere is 0.5 at scale 1).
float LightRadius(const Lighthouse& lighthouse, int level) {
    // With radiusOrigin 4 and radiusMupliply 2, level 3 gives (4 + 2 * 3) * 0.5 = 5.
    return (lighthouse.radiusOrigin() + lighthouse.radiusMupliply() * static_cast<float>(level)) *
           0.5f;
}

// A building without a holder or without a saved level record counts as level 0, that is, not
// built.
int AuthoredLevel(const Building& building) {
    const auto& holder = building.BuildingUpgradsHolder();
    return holder && holder->BuildingUpgradeLevelSave ? holder->BuildingUpgradeLevelSave->Level : 0;
}

// Holds the level and the report by reference, so both must outlive it. The geometry is taken once
// in the constructor, so the level must not change between construction and the end of Run.
class LevelChecker {
  public:
    LevelChecker(const Level& level, engine::Resources& resources, std::string file, Report& report,
                 LevelMoment moment)
        : level_(level),
          moment_(moment),
          probe_(resources),
          file_(std::move(file)),
          report_(report),
          geometry_(level) {}

    // No pass stops the ones after it: each reports what it finds and returns. Lists goes first
    // and names the empty entries, which is why the loops below can skip a null without a message.
    void Run() {
        Lists();
        Ids();
        Lighthouses();
        Spots();
        for (const auto& building : level_.Buildings())
            if (building) CheckBuilding(*building);
        Houses();
        PlayerParts();
        Helpers();
        Trolleys();
        Spawners();
        Tutorials();
        Obstacles();
    }

  private:
    // Walks up through the parents and puts each name in front, leaving out the level's own
    // object: an Axe under a Hero under the level gives "Hero/Axe". For the level's object itself
    // the path stays empty, so its name is returned instead.
    std::string PathOf(const engine::GameObject& object) const {
        std::string path;
        for (const engine::GameObject* o = &object; o && o != &level_.gameObject(); o = o->parent())
            path = path.empty() ? o->name() : o->name() + "/" + path;
        return path.empty() ? level_.gameObject().name() : path;
    }
    // Both forms of Fail return nothing, which lets a void check write "return Fail(...)" to
    // report and leave in one statement. The form below takes a written place, for faults that
    // belong to no single component.
    void Fail(const engine::Component& at, const std::string& message) {
        report_.Add(file_, PathOf(at.gameObject()), message);
    }
    void Fail(const std::string& place, const std::string& message) {
        report_.Add(file_, place, message);
    }
    // Gives the template rules the same file and path that Fail would use, so a bad template is
    // reported at the object that names it.
    NamedAt At(const engine::Component& at) const { return {file_, PathOf(at.gameObject())}; }

    // A list with no entries gives one violation. Otherwise each null entry gives its own, with
    // its index, so the author can find the slot.
    template <class T>
    void NoneEmpty(const std::vector<engine::Ref<T>>& list, const char* name) {
        if (list.empty()) Fail(std::string("Level/") + name, "the level has none");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i])
                Fail(std::string("Level/") + name, "entry " + std::to_string(i) + " is empty");
    }

    void Lists() {
        if (!level_.Player()) Fail("Level/Player", "the level names no player");
        NoneEmpty(level_.Buildings(), "Buildings");
        NoneEmpty(level_.Lighthouse(), "Lighthouse");
        NoneEmpty(level_.EnemySpawners(), "EnemySpawners");
        NoneEmpty(level_.UpgradeShops(), "UpgradeShops");
        NoneEmpty(level_.HelperBuildings(), "HelperBuildings");
        NoneEmpty(level_.Helpers(), "Helpers");
        NoneEmpty(level_.ResourceSpots(), "ResourceSpots");
        NoneEmpty(level_.Trolleys(), "Trolleys");
    }

    // The navmesh is sized for the level, up to a limit: past it, trees and rocks would stand
    // where the player walks through them.
    void Obstacles() {
        const std::size_t count =
            level_.gameObject().GetComponentsInChildren<engine::NavMeshObstacle>(true).size();
        // A count equal to the limit still fits; only one above it is a violation.
        if (count > static_cast<std::size_t>(engine::kMaxLevelObstacles))
            Fail("Level", "the level stands " + std::to_string(count) +
                              " navmesh obstacles, more than the navmesh holds (" +
                              std::to_string(engine::kMaxLevelObstacles) + ")");
    }

    // Saved records find their building and helper by these numbers.
    void Ids() {
        // The building at position 3 must carry BuildID 3. An empty entry is skipped but keeps its
        // position, so the ones after it are still compared with their real index.
        const auto& buildings = level_.Buildings();
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            if (!buildings[i]) continue;
            const auto& holder = buildings[i]->BuildingUpgradsHolder();
            // A missing holder is reported here for the listed buildings; the other checks that
            // need one just return or move on when it is absent.
            if (!holder) {
                Fail(*buildings[i], "the building has no BuildingUpgradsHolder");
            } else if (holder->BuildID() != static_cast<std::int32_t>(i)) {
                Fail(*buildings[i], "BuildID " + std::to_string(holder->BuildID()) +
                                        " differs from its place " + std::to_string(i) +
                                        " in Level.Buildings");
            }
        }
        const auto& helpers = level_.Helpers();
        for (std::size_t i = 0; i < helpers.size(); ++i)
            if (helpers[i] && helpers[i]->ID != static_cast<std::int32_t>(i))
                Fail(*helpers[i], "ID " + std::to_string(helpers[i]->ID) +
                                      " differs from its place " + std::to_string(i) +
                                      " in Level.Helpers");
    }

    void Lighthouses() {
        int mains = 0;
        // Without a player or a PosChecker the value is -1. It is compared with BuildID, not with
        // the one-based slot number that the messages show.
        const int playerSlot = level_.Player() && level_.Player()->PosChecker()
                                   ? level_.Player()->PosChecker()->number
                                   : -1;
        for (const auto& lighthouse : level_.Lighthouse()) {
            if (!lighthouse) continue;
            // Counted before the test for a Building, so a main lighthouse with a missing Building
            // does not also cause a false message about the number of mains.
            if (lighthouse->IsMain()) ++mains;
            if (!lighthouse->Building()) {
                Fail(*lighthouse, "the lighthouse has no Building");
                continue;
            }
            if (!lighthouse->posChecker()) Fail(*lighthouse, "the lighthouse has no posChecker");
            if (!lighthouse->cylinder()) Fail(*lighthouse, "the lighthouse has no cylinder");
            for (const auto& hidden : lighthouse->HideOtherBuildings())
                if (!hidden) Fail(*lighthouse, "an entry of HideOtherBuildings is empty");
            CheckZoneVolume(*lighthouse);
            const auto& holder = lighthouse->Building()->BuildingUpgradsHolder();
            if (!holder) continue;
            // Slots are counted from 1: BuildID 0 takes slot 1, and the last BuildID that fits is
            // kLightCircleCount - 1. As BuildID must equal the list position, the place in
            // Level.Buildings decides whether a lighthouse gets a circle.
            const int slot = holder->BuildID() + 1;
            if (slot > engine::kLightCircleCount)
                Fail(*lighthouse, "its light slot " + std::to_string(slot) + " is beyond the " +
                                      std::to_string(engine::kLightCircleCount) +
                                      " circles the world shader reads: put lighthouses first");
            if (holder->BuildID() == playerSlot)
                Fail(*lighthouse, "shares light slot " + std::to_string(slot) +
                                      " with the player's PosChecker, which publishes radius 0");
        }
        if (mains != 1)
            Fail("Level/Lighthouse",
                 std::to_string(mains) + " lighthouses are IsMain; exactly one must be");
        // Runs even when the count is wrong; with several mains it judges the first one in the
        // list.
        if (const Lighthouse* main = MainLighthouse()) MainStartsLit(*main);
    }

    // The radius must be 0.5 because LightRadius assumes it: a zone scaled by 10 then reaches 5,
    // the same number the distance checks use. Any other radius would make those checks disagree
    // with the real trigger.
    void CheckZoneVolume(const Lighthouse& lighthouse) {
        if (!lighthouse.collider()) return Fail(lighthouse, "the lighthouse has no zone collider");
        // The sphere is looked up on the collider's own object, which need not be the lighthouse's
        // object. The small tolerance allows for float rounding in the stored radius.
        const auto* sphere =
            lighthouse.collider()->gameObject().GetComponent<engine::SphereCollider>();
        if (!sphere || !sphere->isTrigger || std::abs(sphere->radius - 0.5f) > 1e-4f)
            Fail(lighthouse,
                 "the zone needs a trigger sphere of radius 0.5: the lighthouse scales it by "
                 "its radius");
    }

    // Returns the first lighthouse marked as main, or null when there is none.
    const Lighthouse* MainLighthouse() const {
        for (const auto& lighthouse : level_.Lighthouse())
            if (lighthouse && lighthouse->IsMain()) return lighthouse.get();
        return nullptr;
    }

    // Before the main lighthouse stands no lighthouse is a respawn point, and the start should
    // be safe: it starts built, with the player inside its light.
    void MainStartsLit(const Lighthouse& main) {
        // A missing Building has already been reported by Lighthouses.
        if (!main.Building()) return;
        const int level = AuthoredLevel(*main.Building());
        // This rule holds for both moments; only the distance rule below depends on the level
        // being authored.
        if (level < 1) return Fail(main, "the main lighthouse must start built (level 1 or more)");
        // In a running game the player stands where the save put them, not at the start.
        if (!level_.Player() || moment_ == LevelMoment::Running) return;
        const float radius = LightRadius(main, level);
        const float distance = HorizontalDistance(level_.Player()->transform().position(),
                                                  main.transform().position());
        // Standing exactly on the rim counts as outside: with radius 5, a distance of 5 fails and
        // 4.9 passes. Height plays no part in the distance.
        if (distance >= radius)
            Fail(*level_.Player(), "the player starts " + std::to_string(distance) +
                                       " from the main lighthouse, outside its light of radius " +
                                       std::to_string(radius));
    }

    void Spots() {
        for (const auto& spot : level_.ResourceSpots()) {
            if (!spot) continue;
            if (spot->SpotMaxValue() < 1) Fail(*spot, "SpotMaxValue must be at least 1");
            // The size is cast to a signed type so that a negative SpotMaxValue is compared as a
            // negative number and not as a huge unsigned one. A maximum of 5 with 4 pieces fails;
            // spare pieces are allowed.
            if (static_cast<std::int32_t>(spot->SpotPieces().size()) < spot->SpotMaxValue())
                Fail(*spot, "has " + std::to_string(spot->SpotPieces().size()) +
                                " pieces for SpotMaxValue " + std::to_string(spot->SpotMaxValue()) +
                                ": a spot needs at least one piece per unit");
            // Both ends are allowed: a spot may start empty at 0 or full at SpotMaxValue.
            if (spot->SpotValue < 0 || spot->SpotValue > spot->SpotMaxValue())
                Fail(*spot, "SpotValue must lie between 0 and SpotMaxValue");
            for (const auto& piece : spot->SpotPieces())
                if (!piece) Fail(*spot, "an entry of SpotPieces is empty");
            if (!spot->NavMeshObstacle()) Fail(*spot, "the spot has no NavMeshObstacle");
            if (!spot->gameObject().GetComponent<engine::Collider>())
                Fail(*spot,
                     "the spot's own object has no collider: strikes and searches find spots "
                     "by their colliders");
            CheckSpotPiece(*spot);
        }
    }

    // The order matters: the template is built for reading only after CheckTemplateBuilds has
    // accepted it, and its PickUpItem must exist before its resource type can be read. A Money
    // item is reported, yet the piece rules still run on it.
    void CheckSpotPiece(const ResourceSpot& spot) {
        const std::string& name = spot.PickUpItem().name();
        if (!CheckTemplateBuilds(probe_, name, At(spot), report_)) return;
        const auto* item = probe_.Build(name)->GetComponent<PickUpItem>();
        if (!item) return Fail(spot, "template '" + name + "' carries no PickUpItem");
        if (item->ResourceType() == ::ResourceType::Money)
            Fail(spot, "the spot throws out coins; a spot gives wood or stone");
        CheckPieceTemplate(probe_, name, item->ResourceType(), At(spot), report_);
    }

    // Serves both the price panel of a building and the stock panel of a house; the last argument
    // is the name that appears in the messages.
    void CheckPanel(const Building& building, const BuildingUpgradeUICanvas* panel,
                    const char* what) {
        if (!panel) return Fail(building, std::string("the building has no ") + what);
        const auto& rows = panel->ResourcePriceUIPrefabs();
        // Must return here, since the loop below reads rows 0 to 2 without asking for the size.
        // Rows after the third are not looked at.
        if (rows.size() < 3)
            return Fail(building, std::string(what) + " has " + std::to_string(rows.size()) +
                                      " rows; it needs rows for wood, stone and coins");
        for (std::size_t i = 0; i < 3; ++i) {
            // The tests are chained, so a row gives at most one message, and the later tests can
            // rely on the row being there and of the right type.
            if (!rows[i]) {
                Fail(building, std::string(what) + " row " + std::to_string(i) + " is empty");
            } else if (rows[i]->ResourceType() != kPanelRows[i]) {
                Fail(building, std::string(what) + " row " + std::to_string(i) + " is not " +
                                   kPanelRowNames[i] +
                                   ": rows are wood, stone and coins in that order");
            } else if (!rows[i]->Icon() || !rows[i]->Price()) {
                Fail(building,
                     std::string(what) + " row " + std::to_string(i) + " lacks its Icon or Price");
            }
        }
    }

    // The checks on the panel, zone, visual and collider do not need the upgrade holder, so they
    // come first and are made even when it is missing.
    void CheckBuilding(const Building& building) {
        CheckPanel(building, building.BuildingUpgradeUICanvas.get(), "price panel");
        if (!building.BuildZone) Fail(building, "the building has no BuildZone");
        if (!building.CurrentBuildingVisual)
            Fail(building, "the building has no CurrentBuildingVisual");
        if (!building.gameObject().GetComponent<engine::Collider>())
            Fail(building,
                 "the building's own object has no collider: lighthouses find lit buildings "
                 "by their colliders");
        const auto& holder = building.BuildingUpgradsHolder();
        if (!holder) return;
        const auto& steps = holder->BuildingUpgrads;
        if (steps.empty()) return Fail(building, "the building has no level steps");
        // Level 0 is unbuilt and each step adds one level, so a building with 3 steps may be
        // authored at 0 to 3; 4 fails.
        if (AuthoredLevel(building) > static_cast<int>(steps.size()))
            Fail(building, "its authored level is above its number of steps");
        for (std::size_t k = 0; k < steps.size(); ++k)
            CheckStep(building, k);
    }

    // An empty step ends the check at once, as there is nothing to read in it. A step without a
    // visual is reported and its prices are still checked.
    void CheckStep(const Building& building, std::size_t k) {
        const auto& step = building.BuildingUpgradsHolder()->BuildingUpgrads[k];
        const std::string at = "step " + std::to_string(k);
        if (!step) return Fail(building, at + " is empty");
        if (!step->BuildingVisual) Fail(building, at + " has no BuildingVisual");
        std::set<::ResourceType> seen;
        for (const auto& entry : step->ResourceTypeForBuildingUpgrade) {
            if (!entry) {
                Fail(building, at + " has an empty resource entry");
                continue;
            }
            // insert returns false in second when the type is already in the set, so each repeat
            // of a type within the step is reported.
            if (!seen.insert(entry->ResourceType).second)
                Fail(building, at + " lists one resource type twice");
            // Keeps 0 <= Current <= ResourceCount. For a price of 10, 10 delivered passes and 11
            // fails; a price of 0 passes only with 0 delivered.
            if (entry->ResourceCount < 0 || entry->Current < 0 ||
                entry->Current > entry->ResourceCount)
                Fail(building, at + " has a negative price or more delivered than asked");
        }
    }

    void Houses() {
        for (const auto& house : level_.HelperBuildings()) {
            if (!house) continue;
            // A HelperBuilding is also a Building, so a house that stands in Level.Buildings has
            // its price panel checked there, and only the stock panel is left for this pass.
            CheckPanel(*house, house->ResourceInBuildingUI().get(), "stock panel");
            if (house->ResourceCapacity() < 1) Fail(*house, "ResourceCapacity must be at least 1");
            if (!house->PointForCollectResource() || !house->PointStayWithBuilding())
                Fail(*house, "the house needs PointForCollectResource and PointStayWithBuilding");
            if (!house->HelpersCapacityUIText())
                Fail(*house, "the house has no HelpersCapacityUIText");
            if (!house->Collider()) Fail(*house, "the house has no Collider");
            // Without a lighthouse there is no circle to measure against, so the light rules are
            // skipped for this house.
            if (!house->Lighthouse()) {
                Fail(*house, "the house names no Lighthouse");
                continue;
            }
            HouseInLight(*house, *house->Lighthouse());
        }
    }

    // The house's panel shows only in light, and its helpers mine inside its lighthouse's
    // circle: both must hold from the lighthouse's first level.
    void HouseInLight(const HelperBuilding& house, const Lighthouse& lighthouse) {
        // Level 1 is used whatever level the lighthouse is authored at, so the rule holds from the
        // moment it is first built.
        const float radius = LightRadius(lighthouse, 1);
        // The cylinder marks the centre of the light when there is one; otherwise the lighthouse's
        // own position stands in, so the check still works on a lighthouse already reported as
        // lacking it.
        const engine::Vec3 centre = lighthouse.cylinder()
                                        ? lighthouse.cylinder()->transform().position()
                                        : lighthouse.transform().position();
        if (HorizontalDistance(house.transform().position(), centre) > radius)
            Fail(house, "stands outside the first-level light of its lighthouse '" +
                            lighthouse.gameObject().name() + "'");
        int spots = 0;
        // A spot exactly on the rim counts as lit, as does the house above. One spot is enough to
        // satisfy the rule.
        for (const auto& spot : level_.ResourceSpots())
            if (spot && HorizontalDistance(spot->transform().position(), centre) <= radius) ++spots;
        if (spots == 0)
            Fail(house,
                 "no resource spot lies in the first-level light of its lighthouse: its helpers "
                 "would never work");
    }

    // Each pack holds one tool per tier, in tier order, and an item's number is its kind times the
    // number of tiers plus the tier. With five tiers, a kind of value 1 must hold items 5 to 9, so
    // its holder 2 must carry item 7.
    void CheckToolPack(const Player& player, const ToolPack* pack, ToolKind kind,
                       const char* what) {
        if (!pack) return Fail(player, std::string("the player has no ") + what);
        const auto& holders = pack->ToolHolders();
        // A pack of the wrong size returns before the loop, which indexes the holders by tier
        // without a bounds check.
        if (holders.size() != kToolTiers)
            return Fail(player, std::string(what) + " has " + std::to_string(holders.size()) +
                                    " holders; it needs one per tier (5)");
        for (int tier = 0; tier < kToolTiers; ++tier) {
            const auto expected =
                static_cast<DropItmes>(static_cast<int>(kind) * kToolTiers + tier);
            // Messages give the holder index from 0 and the tier from 1, so holder 0 is described
            // as the tier 1 tool.
            if (!holders[tier] || holders[tier]->ItemType() != expected)
                Fail(player, std::string(what) + " holder " + std::to_string(tier) +
                                 " is not the tier " + std::to_string(tier + 1) +
                                 " tool of its kind");
        }
    }

    void PlayerParts() {
        // A missing player has already been reported by Lists.
        const Player* player = level_.Player().get();
        if (!player) return;
        struct Part {
            bool present;
            const char* name;
        };
        // Each reference is reduced to a bool beside its name, so every missing part gets its own
        // message in one run. A new required part needs only a new row here.
        const Part parts[] = {
            {bool(player->UnitNavMesh()), "UnitNavMesh"},
            {bool(player->PickupListener()), "PickupListener"},
            {bool(player->CombatListener()), "CombatListener"},
            {bool(player->InvateTrigger()), "InvateTrigger"},
            {bool(player->DarkEnemiesSpawnerTrigger()), "DarkEnemiesSpawnerTrigger"},
            {bool(player->AnimationListener()), "AnimationListener"},
            {bool(player->Bag()), "Bag"},
            {bool(player->MaxCanvas()), "MaxCanvas"},
            {bool(player->PosChecker()), "PosChecker"},
            {bool(player->Damageble()), "Damageble"},
            {bool(player->Miner()), "Miner"},
            {bool(player->Stack()), "Stack"}};
        for (const Part& part : parts)
            if (!part.present) Fail(*player, std::string("the player has no ") + part.name);
        CheckToolPack(*player, player->SwordHolder().get(), ToolKind::Sword, "SwordHolder");
        CheckToolPack(*player, player->AxeHolder().get(), ToolKind::Axe, "AxeHolder");
        CheckToolPack(*player, player->PickHolder().get(), ToolKind::Pick, "PickHolder");
        // A missing Miner was reported from the table above, so only an existing one is opened
        // here.
        if (const Miner* miner = player->Miner().get())
            if (!miner->Axe() || !miner->Pick() || !miner->Sword() ||
                !miner->FindReourceSpotStartPoint())
                Fail(*player, "the player's Miner lacks a tool or its search point");
        if (!player->gameObject().GetComponent<engine::Collider>())
            Fail(*player,
                 "the player's own object has no collider: zones and enemies find it by it");
        CheckAnimated(*player, player->UnitNavMesh().get());
    }

    // Shared by the player and the helpers. A null UnitNavMesh returns without a message because
    // both callers report it themselves.
    void CheckAnimated(const engine::Component& unit, const UnitNavMesh* nav) {
        if (!nav) return;
        if (!nav->Agent()) Fail(unit, "its UnitNavMesh has no Agent");
        // An Animator with an empty controller name is treated like a missing one.
        if (!nav->Animator() || nav->Animator()->controllerName.empty())
            Fail(unit, "its UnitNavMesh has no Animator with a controller");
    }

    void Helpers() {
        for (const auto& helper : level_.Helpers()) {
            if (!helper) continue;
            // The tests in this loop do not depend on one another, so a helper with several faults
            // gets a message for each. Only the UnitNavMesh and Miner test joins two parts in one
            // message.
            if (!helper->HelperBuilding()) Fail(*helper, "the helper has no HelperBuilding");
            if (!helper->UnitNavMesh() || !helper->Miner())
                Fail(*helper, "the helper needs UnitNavMesh and Miner");
            CheckAnimated(*helper, helper->UnitNavMesh().get());
            if (helper->MiningSpeed() <= 0.0f)
                Fail(*helper,
                     "MiningSpeed must be above 0: it is the helper's mining animation speed");
            if (helper->StackCapacity() < 1) Fail(*helper, "StackCapacity must be at least 1");
            if (!helper->StackPoint()) Fail(*helper, "the helper has no StackPoint");
            if (!helper->gameObject().GetComponent<engine::Collider>())
                Fail(*helper,
                     "the helper's own object has no collider: the invitation trigger finds it by "
                     "it");
        }
    }

    void Trolleys() {
        for (const auto& trolley : level_.Trolleys()) {
            if (!trolley) continue;
            const auto& path = trolley->Path();
            // The tests run left to right: the path must exist before its anchors are counted.
            // Length is tested as well because the number of anchors alone does not prove that the
            // path leads anywhere.
            if (!path || path->anchors.size() < 2 || path->Length() <= 0.0f)
                Fail(*trolley, "the trolley needs a path of at least two anchors");
            const auto& zone = trolley->TrolleyFillZoneComponent();
            if (!zone)
                Fail(*trolley, "the trolley has no TrolleyFillZoneComponent");
            else if (zone->Trolley().get() != trolley.get())
                Fail(*trolley, "its boarding zone names another trolley");
            if (!trolley->VisualMesh() || !trolley->LandingPoint() || !trolley->ExitPoint())
                Fail(*trolley, "the trolley needs VisualMesh, LandingPoint and ExitPoint");
        }
        for (const auto& building : level_.Buildings()) {
            // dynamic_cast gives null both for an empty entry and for a building of another kind,
            // so one test skips them all.
            const auto* line = dynamic_cast<const TrolleyBuilding*>(building.get());
            if (line && !line->GetTrolley()) Fail(*line, "the trolley line's zone has no trolley");
        }
    }

    void Spawners() {
        for (const auto& spawner : level_.EnemySpawners()) {
            if (!spawner) continue;
            // Templates are judged for each spawner that names them, so the message points at the
            // spawner to correct. A template shared by two spawners is therefore checked for both.
            CheckEnemyTemplate(probe_, spawner->EnemyPrefab().name(), At(*spawner), report_);
            for (const auto& drop : spawner->DropItemsOnSpawn())
                CheckDropTemplate(probe_, drop.name(), At(*spawner), report_);
            if (spawner->EnemyMaxHealth() <= 0.0f) Fail(*spawner, "EnemyMaxHealth must be above 0");
            if (!spawner->gameObject().GetComponent<engine::Collider>())
                Fail(*spawner,
                     "the spawner has no collider: lighthouse zones and the player's darkness "
                     "trigger find it by it");
            // The share is measured round the spawner's own position, which is taken as the patrol
            // origin.
            const float share = geometry_.FreePatrolShare(spawner->transform().position());
            if (share < kMinFreePatrolShare)
                Fail(*spawner,
                     "only " + std::to_string(static_cast<int>(share * 100.0f)) +
                         "% of its patrol square is ground away from every \"Hot Trigger\"");
            // Each spawner is tested against every lighthouse in the list, since its patrol square
            // may reach into more than one light.
            for (const auto& lighthouse : level_.Lighthouse())
                if (lighthouse) PatrolOutOfTheLight(*spawner, *lighthouse);
        }
    }

    // While a light leaves the spawner standing, its enemy must not be sent into that light to
    // burn: the lit part of the patrol square needs "Hot Trigger"s. The lights of lower levels
    // lie inside the largest such light, so that one is checked.
    void PatrolOutOfTheLight(const EnemySpawner& spawner, const Lighthouse& lighthouse) {
        const engine::Collider* body = spawner.gameObject().GetComponent<engine::Collider>();
        const Building* building = lighthouse.Building().get();
        // Nothing can be measured without these parts. The missing collider is reported in
        // Spawners, and a listed lighthouse's missing Building in Lighthouses.
        if (!body || !building || !building->BuildingUpgradsHolder()) return;
        const auto& zone = lighthouse.collider();
        // The light is centred on the zone collider when there is one, because that is the volume
        // the lighthouse scales.
        const engine::Vec3 centre =
            zone ? zone->transform().position() : lighthouse.transform().position();
        const int levels =
            static_cast<int>(building->BuildingUpgradsHolder()->BuildingUpgrads.size());
        // Goes from the highest level down and passes over the lights that reach the spawner's
        // collider. With radii 3, 5 and 7 for levels 1 to 3 and a small collider 6 away from the
        // centre, level 3 is passed over, level 2 is checked, and level 1 is not looked at. If
        // every level reaches the spawner, there is nothing to report.
        for (int level = levels; level >= 1; --level) {
            const float radius = LightRadius(lighthouse, level);
            if (engine::Overlaps(engine::Sphere{centre, radius}, body->worldShape())) continue;
            // Looks for a patrol point that is inside this light, on the ground and away from the
            // hot triggers. One such point is enough for a violation, and its x and z go into the
            // message to show where a trigger is needed.
            const auto point =
                geometry_.UncoveredPatrolPoint(spawner.transform().position(), centre, radius);
            if (point)
                Fail(spawner, "its patrol square reaches into the light of '" +
                                  lighthouse.gameObject().name() + "' at level " +
                                  std::to_string(level) + " at (" + Corvel::FormatFloat(point->x) +
                                  ", " + Corvel::FormatFloat(point->z) +
                                  ") with no \"Hot Trigger\" near: its enemy would walk in and "
                                  "burn");
            // Leaves after the first light that misses the spawner, whether or not a point was
            // found; going on would repeat the same fault for smaller circles.
            return;
        }
    }

    // The tutorial runs from the one in the level; its steps point at these without asking.
    void Tutorials() {
        const auto tutorials = level_.gameObject().GetComponentsInChildren<Tutorial>();
        if (tutorials.empty())
            return Fail(PathOf(level_.gameObject()), "the level has no active Tutorial");
        // Starts at 1, so the first tutorial is accepted and each further one is reported at its
        // own object.
        for (std::size_t i = 1; i < tutorials.size(); ++i)
            Fail(*tutorials[i], "a second active Tutorial; the level needs exactly one");
        // Safe to take the front here only because the empty case has returned above; the extra
        // tutorials do not have their fields checked.
        CheckTutorial(*tutorials.front());
    }

    // A reference reduced to whether it is set, with the field name to show if it is not.
    struct NamedRef {
        bool present;
        const char* field;
    };

    // Every unset field gives its own violation, written as type and field, for example
    // "Tutorial.WoodSpot is empty".
    void RequireFields(const engine::Component& at, const char* type,
                       std::initializer_list<NamedRef> fields) {
        for (const NamedRef& f : fields)
            if (!f.present) Fail(at, std::string(type) + "." + f.field + " is empty");
    }

    void CheckTutorial(const Tutorial& t) {
        // The names in quotes are what the author searches for in the level file, so each must
        // match the accessor beside it.
        RequireFields(t, "Tutorial",
                      {{bool(t.Arrow()), "Arrow"},
                       {bool(t.WoodSpot()), "WoodSpot"},
                       {bool(t.StoneSpot()), "StoneSpot"},
                       {bool(t.LighthouseMain()), "LighthouseMain"},
                       {bool(t.LighthouseSecond()), "LighthouseSecond"},
                       {bool(t.LighthouseThrew()), "LighthouseThrew"},
                       {bool(t.HelperBuilding()), "HelperBuilding"},
                       {bool(t.Helper()), "Helper"},
                       {bool(t.UpgradeShopMain()), "UpgradeShopMain"},
                       {bool(t.UpgradeShopSecond()), "UpgradeShopSecond"},
                       {bool(t.TrolleyBuilding()), "TrolleyBuilding"},
                       {bool(t.HorizontalTutorArrow()), "HorizontalTutorArrow"}});
        // Its target is set while the tutorial runs; the rest comes with the level.
        if (const HorizontalTutorArrow* pointer = t.HorizontalTutorArrow().get())
            RequireFields(*pointer, "HorizontalTutorArrow",
                          {{bool(pointer->Arrow()), "Arrow"}, {bool(pointer->Player()), "Player"}});
    }

    const Level& level_;
    LevelMoment moment_;
    // One probe serves all template checks of a run, for the spots and the spawners alike.
    TemplateProbe probe_;
    std::string file_;
    Report& report_;
    // Built from the level in the constructor; Spawners and PatrolOutOfTheLight are the passes
    // that query it.
    LevelGeometry geometry_;
};

}  // namespace

Report CheckLevel(const Level& level, engine::Resources& resources, const std::string& file,
                  LevelMoment moment) {
    Report report;
    // The checker is a temporary that writes into the report by reference, so the report is filled
    // by the time this statement ends.
    LevelChecker(level, resources, file, report, moment).Run();
    return report;
}

}  // namespace content_check
