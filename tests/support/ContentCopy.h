#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// A copy of the real content in `dir`/content whose game scene leaves out the system templates
// named (e.g. "Systems/Tutorial", for a play that is not a first one). Returns the copy's root,
// for --content.
inline std::filesystem::path ContentWithout(const std::filesystem::path& dir,
                                            std::initializer_list<std::string> templates) {
    const std::filesystem::path root = dir / "content";
    std::filesystem::remove_all(root);
    std::filesystem::copy(LK_SOURCE_DIR "/content", root, std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = root / "Scenes" / "Main.json";
    nlohmann::ordered_json main = nlohmann::ordered_json::parse(std::ifstream(scene));
    for (auto& object : main["children"]) {
        if (object["name"] != "States") continue;
        for (auto& state : object["children"]) {
            auto& systems = state["children"];
            for (auto it = systems.begin(); it != systems.end();) {
                const bool drop =
                    it->contains("template") &&
                    std::find(templates.begin(), templates.end(),
                              (*it)["template"].get<std::string>()) != templates.end();
                it = drop ? systems.erase(it) : it + 1;
            }
        }
    }
    std::ofstream(scene) << main.dump(1);
    return root;
}

}  // namespace testing_support
