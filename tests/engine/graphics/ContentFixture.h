/*
 * Gives a test a registry of graphics types and a resource loader over one content folder. With no
 * folder passed, it makes an empty temporary one that is deleted with the fixture; a folder passed
 * in is read and left in place.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"

namespace graphicstest {

// A registry with the graphics types and a content folder of our own, or the real one.
struct GraphicsContent {
    explicit GraphicsContent(std::filesystem::path folder = {}) {
        engine::RegisterGraphicsTypes(registry);
        registry.Validate();
        if (folder.empty()) {
            static int count = 0;
            folder = std::filesystem::temp_directory_path() /
                     ("lk-graphics-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
            // The process id and counter keep fixtures apart, and a folder left under the same
            // name is emptied first.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            owned = folder;
        }
        root = folder;
        resources = std::make_unique<engine::Resources>(registry, root);
        engine::RegisterGraphicsLoaders(*resources);
    }
    ~GraphicsContent() {
        // Set just for a folder made here, so shipped content is not deleted.
        if (!owned.empty()) std::filesystem::remove_all(owned);
    }

    // Writes <root>/<name>.json.
    void Write(const std::string& name, const std::string& text) {
        const auto path = root / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Declared before resources, which is built from it and so is destroyed first.
    engine::TypeRegistry registry;
    std::filesystem::path root;
    std::filesystem::path owned;
    std::unique_ptr<engine::Resources> resources;
};

inline std::filesystem::path ShippedContent() {
    return std::filesystem::path(LK_SOURCE_DIR) / "content";
}

}  // namespace graphicstest
