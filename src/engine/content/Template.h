#pragma once

#include <memory>
#include <string>

#include "engine/content/AssetRef.h"
#include "engine/content/Json.h"

namespace engine {

// A template (prefab): an object tree file under the content root.
struct Template {
    std::string name;  // "Prefabs/Tree"
    std::string file;  // the file it came from, for errors
    std::shared_ptr<const Json> tree;
};

using TemplateRef = AssetRef<Template>;

}  // namespace engine
