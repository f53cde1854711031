/*
 * Turns broken content into a list of violations instead of stopping at the first error. One entry
 * point loads each JSON file under the content root, choosing the loader by the first folder of
 * its name. The other serves a running scene: it loads the animator controllers, then judges the
 * configuration, the order of the systems and each level found. Exceptions from loading a single
 * file become violations, and results of the separate rule sets are joined into one Report.
 */
#include "data/check/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "data/GameConfig.h"
#include "data/check/TemplateProbe.h"
#include "data/world/Level.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "framework/boot/Bootstrap.h"

namespace content_check {

std::string Violation::Text() const {
    return file + ": " + place + ": " + message;
}

std::string Report::Text() const {
    std::string out;
    for (const Violation& v : violations)
        out += v.Text() + "\n";
    return out;
}

void Report::Add(std::string file, std::string place, std::string message) {
    violations.push_back({std::move(file), std::move(place), std::move(message)});
}

void Report::Append(const Report& other) {
    violations.insert(violations.end(), other.violations.begin(), other.violations.end());
}

namespace {

constexpr const char* kConfigAsset = "Config/GameConfig";

// "Prefabs/Items/Axe1" for <root>/Prefabs/Items/Axe1.json.
std::vector<std::string> ContentNames(const std::filesystem::path& root) {
    // Directories and files with another extension are skipped. A missing root makes the directory
    // iterator throw, and that leaves this function as an exception, not as a violation.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
        relative.replace_extension();
        // generic_string writes forward slashes on every platform, and FolderOf splits on them.
        names.push_back(relative.generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps reports comparable from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// "Config/GameConfig" gives "Config". A name without a slash comes back whole, because find then
// returns npos.
std::string FolderOf(const std::string& name) {
    return name.substr(0, name.find('/'));
}

// Each tree gets a scene of its own, so one file's objects never meet another's.
void BuildTree(engine::Resources& resources, const std::string& name) {
    engine::PrefsStore prefs = engine::PrefsStore::InMemory();
    auto scene = TemplateProbe::MakeScene(resources, prefs);
    // The built tree is not used: all that counts is whether instantiating it throws.
    resources.Instantiate(*scene, name);
}

void LoadOne(engine::Resources& resources, const std::string& name) {
    const std::string folder = FolderOf(name);
    if (folder == "Materials") {
        resources.LoadAsset<engine::Material>(name);
    } else if (folder == "Animation") {
        resources.LoadAsset<engine::AnimatorController>(name);
    } else if (folder == "Config") {
        resources.LoadAsset<Corvel::GameConfig>(name);
    } else {
        BuildTree(resources, name);
    }
}

}  // namespace

Report LoadEveryFile(engine::Resources& resources) {
    Report report;
    for (const std::string& name : ContentNames(resources.root())) {
        // The try block sits inside the loop so that one broken file does not hide the ones after
        // it.
        try {
            LoadOne(resources, name);
        } catch (const std::exception& e) {
            // A content error already names the file and the JSON path.
            report.Add(resources.FilePath(name), "", e.what());
        }
    }
    return report;
}

Report CheckRunningGame(engine::Scene& scene, engine::Resources& resources) {
    Report report;
    // Controllers load when their first unit appears, which may be long into play.
    for (const std::string& name : ContentNames(resources.root())) {
        if (FolderOf(name) != "Animation") continue;
        try {
            resources.LoadAsset<engine::AnimatorController>(name);
        } catch (const engine::ContentError& e) {
            // A content error has separate parts, so the violation can carry the JSON pointer as
            // its place; the general handler below has only a message.
            report.Add(e.file(), e.pointer(), e.reason());
        } catch (const std::exception& e) {
            report.Add(resources.FilePath(name), "", e.what());
        }
    }
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    if (!root || !root->config) {
        report.Add(resources.FilePath(kConfigAsset), "",
                   "the scene's root component has no configuration");
    } else {
        report.Append(CheckConfig(*root->config, resources, resources.FilePath(kConfigAsset)));
    }
    report.Append(CheckSystemOrder(scene, resources.FilePath("Scenes/Main")));
    const auto levels = scene.FindObjectsOfType<Level>();
    if (levels.empty()) {
        // Returns what was gathered so far, so faults in controllers, configuration and system
        // order are still reported.
        report.Add("(scene)", "", "no level is loaded");
        return report;
    }
    for (const Level* level : levels) {
        // By now the running level carries the saved progress, which is not content: the rules
        // judge a fresh copy of the level as it was authored.
        const std::string name = "Levels/" + level->gameObject().name();
        engine::PrefsStore prefs = engine::PrefsStore::InMemory();
        auto probe = TemplateProbe::MakeScene(resources, prefs);
        // Null when the level has no file or the built tree has no Level on its root. The running
        // level is then judged itself, with the Running moment, which drops the rule on where the
        // player stands.
        const Level* authored = resources.Exists(name)
                                    ? resources.Instantiate(*probe, name).GetComponent<Level>()
                                    : nullptr;
        report.Append(CheckLevel(authored ? *authored : *level, resources, resources.FilePath(name),
                                 authored ? LevelMoment::Authored : LevelMoment::Running));
    }
    return report;
}

}  // namespace content_check
