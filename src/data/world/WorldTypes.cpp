/*
 * Binds the world's components to the names that authored content uses for their fields. A static
 * Describe function per type pairs text keys with data members, and derived types pull in their
 * parent's list through Base. RegisterWorldEntityTypes enters the types in the registry,
 * RegisterWorldTypes adds the unit and start-up system types, and RegisterDataAreaTypes puts the
 * data types ahead of both. DataArea hands that last function to the host as a callback, so
 * building the area registers nothing by itself. A new field needs its line in Describe, and a new
 * type also needs its line in the registration list.
 */
#include "data/world/WorldTypes.h"

#include "data/DataTypes.h"
#include "data/systems/SystemTypes.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/units/UnitTypes.h"
#include "data/units/UnitsDump.h"
#include "data/world/Backpack.h"
#include "data/world/Biome.h"
#include "data/world/Building.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/FillZoneComponent.h"
#include "data/world/HelperBuilding.h"
#include "data/world/HorizontalTutorArrow.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/PickUpItem.h"
#include "data/world/PosChecker.h"
#include "data/world/ResourceOutListener.h"
#include "data/world/ResourcePriceUIPrefab.h"
#include "data/world/ResourceSpot.h"
#include "data/world/SideArrowScreen.h"
#include "data/world/Trolley.h"
#include "data/world/TrolleyBuilding.h"
#include "data/world/TrolleyFillZoneComponent.h"
#include "data/world/Tutorial.h"
#include "data/world/UpgradeShop.h"
#include "engine/camera/Camera.h"
#include "engine/content/TypeBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/utils/CollisionListener.h"

// These lists are how code reaches a level's entities: the economy dump, for one, walks
// UpgradeShops in the stored order. An entity placed in a scene but left out of its list is not
// found that way.
void Level::Describe(engine::TypeBuilder<Level>& type) {
    type.Field("Player", &Level::player_)
        .Field("Buildings", &Level::buildings_)
        .Field("Lighthouse", &Level::lighthouse_)
        .Field("EnemySpawners", &Level::enemySpawners_)
        .Field("UpgradeShops", &Level::upgradeShops_)
        .Field("HelperBuildings", &Level::helperBuildings_)
        .Field("Helpers", &Level::helpers_)
        .Field("ResourceSpots", &Level::resourceSpots_)
        .Field("Trolleys", &Level::trolleys_)
        .Field("ColorList", &Level::colorList_);
}

// HelperBuilding and TrolleyBuilding take this list over through Base, so a field added or renamed
// here changes what can be authored on those two as well.
void Building::Describe(engine::TypeBuilder<Building>& type) {
    type.Field("AllBuildingPartCompleted", &Building::AllBuildingPartCompleted)
        .Field("Activate", &Building::Activate)
        .Field("InLight", &Building::InLight)
        .Field("BuildingUpgradsHolder", &Building::buildingUpgradsHolder_)
        .Field("CurrentBuildingVisual", &Building::CurrentBuildingVisual)
        .Field("BrokenBuildingVisual", &Building::BrokenBuildingVisual)
        .Field("BuildingUpgradeUICanvas", &Building::BuildingUpgradeUICanvas)
        .Field("BuildZone", &Building::BuildZone)
        .Field("Health", &Building::Health)
        .Field("HealthMax", &Building::HealthMax);
}

// Base brings in the ten Building fields, so only the additions are listed. The building and its
// ResourceOutListener refer to each other, and content has to set both ends, since neither list
// derives one link from the other.
void HelperBuilding::Describe(engine::TypeBuilder<HelperBuilding>& type) {
    type.Base<::Building>()
        .Field("ResourceCapacity", &HelperBuilding::resourceCapacity_)
        .Field("HelpersWorkingThis", &HelperBuilding::HelpersWorkingThis)
        .Field("HasHelper", &HelperBuilding::HasHelper)
        .Field("Collider", &HelperBuilding::collider_)
        .Field("PointForCollectResource", &HelperBuilding::pointForCollectResource_)
        .Field("PointStayWithBuilding", &HelperBuilding::pointStayWithBuilding_)
        .Field("Lighthouse", &HelperBuilding::lighthouse_)
        .Field("ResourceInBuildingUI", &HelperBuilding::resourceInBuildingUI_)
        .Field("HelpersCapacityUI", &HelperBuilding::helpersCapacityUI_)
        .Field("ResourceOutListener", &HelperBuilding::resourceOutListener_)
        .Field("HelpersCapacityUIText", &HelperBuilding::helpersCapacityUIText_)
        .Field("Resources", &HelperBuilding::Resources);
}

// The track keys start in lower case while the zone's key does not. The quoted string is what
// counts for content, so copy it from here and do not infer it from the member's name.
void TrolleyBuilding::Describe(engine::TypeBuilder<TrolleyBuilding>& type) {
    type.Base<::Building>()
        .Field("TrolleyFillZoneComponent", &TrolleyBuilding::trolleyFillZoneComponent_)
        .Field("trackPath", &TrolleyBuilding::trackPath_)
        .Field("trackWidth", &TrolleyBuilding::trackWidth_)
        .Field("sleeperSpacing", &TrolleyBuilding::sleeperSpacing_);
}

// The three members are private, and their addresses can be taken here only because Describe is a
// member of the class. A free registration function could not compile these lines.
void UpgradeShop::Describe(engine::TypeBuilder<UpgradeShop>& type) {
    type.Field("UpgradeTriggerListener", &UpgradeShop::upgradeTriggerListener_)
        .Field("FillZoneComponent", &UpgradeShop::fillZoneComponent_)
        .Field("Building", &UpgradeShop::building_);
}

// The quoted keys are separate from the C++ identifiers. A member can be renamed freely if its
// string stays as it stands, but changing a string means changing the content that uses it too.
void ResourceSpot::Describe(engine::TypeBuilder<ResourceSpot>& type) {
    type.Field("Biome", &ResourceSpot::biome_)
        .Field("PickUpItem", &ResourceSpot::pickUpItem_)
        .Field("SpotPieces", &ResourceSpot::spotPieces_)
        .Field("RootVisualForAnimatioBounce", &ResourceSpot::rootVisualForAnimatioBounce_)
        .Field("NavMeshObstacle", &ResourceSpot::navMeshObstacle_)
        .Field("SpotValue", &ResourceSpot::SpotValue)
        .Field("SpotMaxValue", &ResourceSpot::spotMaxValue_)
        .Field("ResotreSpotTime", &ResourceSpot::resotreSpotTime_);
}

void PickUpItem::Describe(engine::TypeBuilder<PickUpItem>& type) {
    type.Field("ResourceType", &PickUpItem::resourceType_)
        .Field("Value", &PickUpItem::value_)
        .Field("Collider", &PickUpItem::collider_)
        .Field("MeshSize", &PickUpItem::meshSize_)
        .Field("PickUping", &PickUpItem::PickUping);
}

// The trolley names its fill zone here and the zone names its trolley in TrolleyFillZoneComponent,
// so a trolley is wired in both directions. Replacing one of the two objects means updating the
// link on the other.
void Trolley::Describe(engine::TypeBuilder<Trolley>& type) {
    type.Field("Path", &Trolley::path_)
        .Field("TrolleyFillZoneComponent", &Trolley::trolleyFillZoneComponent_)
        .Field("VisualMesh", &Trolley::visualMesh_)
        .Field("LandingPoint", &Trolley::landingPoint_)
        .Field("ExitPoint", &Trolley::exitPoint_)
        .Field("SparksEffects", &Trolley::sparksEffects_)
        .Field("Distance", &Trolley::Distance);
}

// Shared by plain zones and, through Base, by trolley zones, so both are tuned with the same two
// keys.
void FillZoneComponent::Describe(engine::TypeBuilder<FillZoneComponent>& type) {
    type.Field("fill", &FillZoneComponent::fill_)
        .Field("timeToFill", &FillZoneComponent::timeToFill_);
}

// Adds just the link back to the trolley; fill and timeToFill come from the base list and must not
// be repeated here.
void TrolleyFillZoneComponent::Describe(engine::TypeBuilder<TrolleyFillZoneComponent>& type) {
    type.Base<FillZoneComponent>().Field("Trolley", &TrolleyFillZoneComponent::trolley_);
}

// Middle link of a chain: a Building refers to this canvas, and the canvas refers to its price
// entries, which hold the icon, price and resource type.
void BuildingUpgradeUICanvas::Describe(engine::TypeBuilder<BuildingUpgradeUICanvas>& type) {
    type.Field("ResourcePriceUIPrefabs", &BuildingUpgradeUICanvas::resourcePriceUIPrefabs_);
}

void ResourcePriceUIPrefab::Describe(engine::TypeBuilder<ResourcePriceUIPrefab>& type) {
    type.Field("Icon", &ResourcePriceUIPrefab::icon_)
        .Field("Price", &ResourcePriceUIPrefab::price_)
        .Field("ResourceType", &ResourcePriceUIPrefab::resourceType_);
}

void ResourceOutListener::Describe(engine::TypeBuilder<ResourceOutListener>& type) {
    type.Field("HelperBuilding", &ResourceOutListener::helperBuilding_);
}

// A lighthouse refers to a Building through a field and does not derive from it, so there is no
// Base call here. Health and the other building values are authored on the referenced building.
void Lighthouse::Describe(engine::TypeBuilder<Lighthouse>& type) {
    type.Field("Building", &Lighthouse::building_)
        .Field("HideOtherBuildings", &Lighthouse::hideOtherBuildings_)
        .Field("IsMain", &Lighthouse::isMain_)
        .Field("SmokeEffect", &Lighthouse::smokeEffect_)
        .Field("cylinder", &Lighthouse::cylinder_)
        .Field("posChecker", &Lighthouse::posChecker_)
        .Field("collider", &Lighthouse::collider_)
        .Field("radius", &Lighthouse::radius)
        .Field("radiusMupliply", &Lighthouse::radiusMupliply_)
        .Field("radiusOrigin", &Lighthouse::radiusOrigin_);
}

void PosChecker::Describe(engine::TypeBuilder<PosChecker>& type) {
    type.Field("m_radius", &PosChecker::m_radius).Field("number", &PosChecker::number);
}

// The members here carry no trailing underscore and match their keys letter for letter, unlike the
// types above whose keys differ from the member names.
void SideArrowScreen::Describe(engine::TypeBuilder<SideArrowScreen>& type) {
    type.Field("hideIfOnScreen", &SideArrowScreen::hideIfOnScreen)
        .Field("treshold", &SideArrowScreen::treshold)
        .Field("arrow", &SideArrowScreen::arrow)
        .Field("center", &SideArrowScreen::center)
        .Field("arrowImageAngle", &SideArrowScreen::arrowImageAngle)
        .Field("target", &SideArrowScreen::target)
        .Field("work", &SideArrowScreen::work)
        .Field("cam", &SideArrowScreen::cam)
        .Field("active", &SideArrowScreen::active)
        .Field("screenPosition", &SideArrowScreen::screenPosition);
}

// The tutorial points at particular entities by direct reference, not by searching the level's
// lists. Replacing one of these entities in a scene therefore means setting the reference here
// again, even if the level's own list is already right.
void Tutorial::Describe(engine::TypeBuilder<Tutorial>& type) {
    type.Field("Arrow", &Tutorial::arrow_)
        .Field("WoodSpot", &Tutorial::woodSpot_)
        .Field("StoneSpot", &Tutorial::stoneSpot_)
        .Field("LighthouseMain", &Tutorial::lighthouseMain_)
        .Field("LighthouseSecond", &Tutorial::lighthouseSecond_)
        .Field("LighthouseThrew", &Tutorial::lighthouseThrew_)
        .Field("HelperBuilding", &Tutorial::helperBuilding_)
        .Field("Helper", &Tutorial::helper_)
        .Field("UpgradeShopMain", &Tutorial::upgradeShopMain_)
        .Field("UpgradeShopSecond", &Tutorial::upgradeShopSecond_)
        .Field("TrolleyBuilding", &Tutorial::trolleyBuilding_)
        .Field("HorizontalTutorArrow", &Tutorial::horizontalTutorArrow_);
}

void HorizontalTutorArrow::Describe(engine::TypeBuilder<HorizontalTutorArrow>& type) {
    type.Field("DistanceHide", &HorizontalTutorArrow::distanceHide_)
        .Field("Target", &HorizontalTutorArrow::target_)
        .Field("Arrow", &HorizontalTutorArrow::arrow_)
        .Field("Player", &HorizontalTutorArrow::player_);
}

namespace {

// Bases stand before the types built on them: Building before HelperBuilding and TrolleyBuilding,
// FillZoneComponent before TrolleyFillZoneComponent. Keep to that order when adding a derived
// type.
void RegisterWorldEntityTypes(engine::TypeRegistry& registry) {
    // Content names a biome by text, and this table ties the text to the enumerator. A new
    // enumerator needs a pair here before it can be written by name.
    registry.Enum<Biome>(
        "Biome", {{"Biome1", Biome::Biome1}, {"Biome2", Biome::Biome2}, {"Biome3", Biome::Biome3}});
    // A plain record, not a component: it has no place of its own in a scene and is held as a
    // value by the Backpack component registered below.
    registry.Record<BackpackData>("BackpackData")
        .Field("Coin", &BackpackData::Coin)
        .Field("Wood", &BackpackData::Wood)
        .Field("Stone", &BackpackData::Stone);

    registry.Component<Level>("Level");
    registry.Component<Building>("Building");
    registry.Component<HelperBuilding>("HelperBuilding");
    registry.Component<TrolleyBuilding>("TrolleyBuilding");
    registry.Component<UpgradeShop>("UpgradeShop");
    registry.Component<ResourceSpot>("ResourceSpot");
    registry.Component<PickUpItem>("PickUpItem");
    registry.Component<Trolley>("Trolley");
    // Backpack has its fields chained on here, while the neighbouring types keep theirs in a
    // Describe function. Look in both places when searching for a field.
    registry.Component<Backpack>("Backpack")
        .Field("BackpackData", &Backpack::BackpackData)
        .Field("Collider", &Backpack::Collider);
    registry.Component<FillZoneComponent>("FillZoneComponent");
    registry.Component<TrolleyFillZoneComponent>("TrolleyFillZoneComponent");
    registry.Component<BuildingUpgradeUICanvas>("BuildingUpgradeUICanvas");
    registry.Component<ResourcePriceUIPrefab>("ResourcePriceUIPrefab");
    registry.Component<ResourceOutListener>("ResourceOutListener");
    registry.Component<Lighthouse>("Lighthouse");
    registry.Component<PosChecker>("PosChecker");
    registry.Component<SideArrowScreen>("SideArrowScreen");
    registry.Component<HorizontalTutorArrow>("HorizontalTutorArrow");
    registry.Component<Tutorial>("Tutorial");
}

}  // namespace

// Units and start-up systems are included, so a caller needs this one call for the whole world.
// The data types are not, and have to be registered by the caller, as RegisterDataAreaTypes does.
void RegisterWorldTypes(engine::TypeRegistry& registry) {
    RegisterWorldEntityTypes(registry);
    RegisterUnitTypes(registry);
    RegisterStartupSystemTypes(registry);
}

namespace {

// Data types go first because some world fields hold player-record types that they define.
void RegisterDataAreaTypes(engine::TypeRegistry& registry) {
    RegisterDataTypes(registry);
    RegisterWorldTypes(registry);
}

}  // namespace

// The two functions are passed by name and run when the host calls them: the first fills the
// registry, the second adds the units' sections to a state dump.
Corvel::GameArea DataArea() {
    return {"data", RegisterDataAreaTypes, AddUnitsSections};
}
