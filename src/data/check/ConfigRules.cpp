/*
 * Checks a loaded GameConfig and collects readable messages in a Report. CheckConfig runs five
 * groups in turn: quests, numbers, level files, templates and icons. Each appends to the same
 * report and none stops the next, so one run can show problems from several groups. The config
 * itself is only read.
 */
#include <string>

#include "data/GameConfig.h"
#include "data/check/ContentCheck.h"
#include "data/check/TemplateProbe.h"
#include "data/check/TemplateRules.h"
#include "data/save/QuestKind.h"
#include "data/systems/LoadingSystem.h"
#include "engine/content/Resources.h"
#include "engine/ui/SpriteShapes.h"

namespace content_check {

namespace {

// One template per quest kind, in kind order: the systems credit quests by kind, and the
// scripted order hands out indexes 0 to 14 by position.
constexpr auto kQuestKinds = static_cast<std::size_t>(Corvel::kQuestKindCount);

// The size tests don't end the function: a list that is too short or too long still has its
// entries checked one by one.
void CheckQuests(const Corvel::GameConfig& config, const std::string& file, Report& report) {
    const auto& quests = config.QuestSave();
    if (quests.size() < kQuestKinds)
        report.Add(file, "QuestSave",
                   "has " + std::to_string(quests.size()) +
                       " quest templates; the fixed order needs at least 15");
    // Names only the first surplus place: 17 quests give one message, at QuestSave/15.
    if (quests.size() > kQuestKinds)
        report.Add(file, "QuestSave/" + std::to_string(kQuestKinds),
                   "is a quest of no kind: nothing would ever credit it (there are 15 kinds)");
    for (std::size_t i = 0; i < quests.size(); ++i) {
        const std::string place = "QuestSave/" + std::to_string(i);
        const auto& quest = quests[i];
        // An empty slot is reported and skipped, since the tests below read through the pointer.
        if (!quest) {
            report.Add(file, place, "is empty");
            continue;
        }
        // Positions count from 0, so the third quest must have Index 2.
        if (quest->Index != static_cast<std::int32_t>(i))
            report.Add(file, place,
                       "has Index " + std::to_string(quest->Index) +
                           "; a quest's Index is its position in the list");
        if (quest->CollectForCompletedQuest < 1)
            report.Add(file, place, "CollectForCompletedQuest must be at least 1");
        // The tutorial waits for a quest that has its description.
        if (quest->PreDiscription.empty()) report.Add(file, place, "PreDiscription is empty");
    }
}

void CheckNumbers(const Corvel::GameConfig& c, const std::string& file, Report& report) {
    // The minimum itself passes. Values are taken as double so that one helper serves integers and
    // floats, and integers therefore print with decimals: a MaximumLevel of 0 reads "is 0.000000,
    // must be at least 1.000000".
    auto atLeast = [&](double value, double minimum, const char* field, const char* why) {
        if (value < minimum)
            report.Add(file, field,
                       "is " + std::to_string(value) + ", must be at least " +
                           std::to_string(minimum) + ": " + why);
    };
    // Strict, unlike atLeast: exactly 0 is reported. It suits fractional values, where no smallest
    // allowed number could be named.
    auto above = [&](double value, const char* field, const char* why) {
        if (value <= 0.0) report.Add(file, field, "must be above 0: " + std::string(why));
    };
    atLeast(c.MaximumLevel(), 1, "MaximumLevel", "the game loads level 1 at least");
    atLeast(c.EnemiesInAttackEvent(), 1, "EnemiesInAttackEvent",
            "the defense event reads its first wave enemy at once");
    above(c.AxeBaseEffect(), "AxeBaseEffect", "it is the chop animation's speed");
    above(c.PickBaseEffect(), "PickBaseEffect", "it is the pick animation's speed");
    above(c.PlayerMoveSpeed(), "PlayerMoveSpeed", "the player would not move");
    above(c.WeaponBaseEffect(), "WeaponBaseEffect", "the sword would deal no damage");
    above(c.TrolleySpeed(), "TrolleySpeed", "a ride would never end");
    above(c.MineRadius(), "MineRadius", "strikes would reach nothing");
    above(c.FindResourceSpotRadiusAfterUpMouse(), "FindResourceSpotRadiusAfterUpMouse",
          "no spot would ever be found");
    above(c.PlayerAttackRadius(), "PlayerAttackRadius", "swings would hit nothing");
    above(c.HousesHealthBase(), "HousesHealthBase", "a new building would start destroyed");
    atLeast(c.InventoryBaseCapacityEffect(), 1, "InventoryBaseCapacityEffect",
            "the player could carry nothing");
    // Equal bounds are accepted and leave a single possible time.
    if (c.RateEventTimeMaximum() < c.RateEventTimeMinimum())
        report.Add(file, "RateEventTimeMaximum", "is below RateEventTimeMinimum");
}

void CheckLevels(const Corvel::GameConfig& config, engine::Resources& resources,
                 const std::string& file, Report& report) {
    // Level numbers start at 1. A MaximumLevel below 1 skips the loop, and CheckNumbers reports
    // that case. Each missing level adds its own message, so a maximum of 3 with only level 1
    // present gives two.
    for (std::int32_t n = 1; n <= config.MaximumLevel(); ++n) {
        // The name comes from LoadingSystem, so the check follows the same naming rule as that
        // class.
        const std::string name = LoadingSystem::LevelTemplateName(n);
        if (!resources.Exists(name))
            report.Add(file, "MaximumLevel",
                       "level " + std::to_string(n) + " has no file " + resources.FilePath(name));
    }
}

void CheckTemplates(const Corvel::GameConfig& c, engine::Resources& resources,
                    const std::string& file, Report& report) {
    // One probe serves the whole group, and the lambda below pairs each template with the file and
    // field its messages should name.
    TemplateProbe probe(resources);
    auto at = [&](const char* field) { return NamedAt{file, field}; };
    CheckTemplateBuilds(probe, c.AxeMiningEffect(), at("AxeMiningEffect"), report);
    CheckTemplateBuilds(probe, c.PickMiningEffect(), at("PickMiningEffect"), report);
    CheckTemplateBuilds(probe, c.DollarTransitionPrefab(), at("DollarTransitionPrefab"), report);
    CheckTemplateBuilds(probe, c.WoodTransitionPrefab(), at("WoodTransitionPrefab"), report);
    CheckTemplateBuilds(probe, c.StoneTransitionPrefab(), at("StoneTransitionPrefab"), report);
    // The pickup is checked against a resource type as well, here Money, which the plain build
    // checks above don't ask for.
    CheckPieceTemplate(probe, c.DollarPickUpPrefab(), ::ResourceType::Money,
                       at("DollarPickUpPrefab"), report);
    CheckEnemyTemplate(probe, c.EnemyInWavePrefab(), at("EnemyInWavePrefab"), report);
    CheckBackpackTemplate(probe, c.Backpack(), at("Backpack"), report);
}

void CheckIcons(const Corvel::GameConfig& c, const std::string& file, Report& report) {
    // Taking these addresses works because the getters return references to the config's own
    // strings; a getter returning by value would not compile here.
    const std::pair<const char*, const std::string*> icons[] = {
        {"WoodIcon", &c.WoodIcon()}, {"StoneIcon", &c.StoneIcon()}, {"CoinIcon", &c.CoinIcon()}};
    // The quotes in the message keep an empty name visible, as ''.
    for (const auto& [field, name] : icons)
        if (!engine::SpriteShapes::Has(*name))
            report.Add(file, field, "'" + *name + "' is not one of the drawn sprites");
}

}  // namespace

// The groups don't depend on each other's results; their order only decides the order of messages
// in the report.
Report CheckConfig(const Corvel::GameConfig& config, engine::Resources& resources,
                   const std::string& file) {
    Report report;
    CheckQuests(config, file, report);
    CheckNumbers(config, file, report);
    CheckLevels(config, resources, file, report);
    CheckTemplates(config, resources, file, report);
    CheckIcons(config, file, report);
    return report;
}

}  // namespace content_check
