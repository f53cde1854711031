#include "engine/ui/UiPath.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

struct Search {
    const std::vector<std::string>& parts;
    GameObject* firstShown = nullptr;
    GameObject* first = nullptr;

    // `object` matches parts[0..depth]; follow its children through the rest.
    void From(GameObject& object, std::size_t depth) {
        if (firstShown || object.destroyRequested()) return;
        if (depth + 1 == parts.size()) {
            if (!first) first = &object;
            if (object.activeInHierarchy()) firstShown = &object;
            return;
        }
        for (GameObject* child : object.children())
            if (child->name() == parts[depth + 1]) From(*child, depth + 1);
    }
};

}  // namespace

std::string FindUiPath(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    if (!canvas) return {};
    std::string path = object.name();
    for (const GameObject* o = &object; o != &canvas->gameObject();) {
        o = o->parent();
        path = o->name() + "/" + path;
    }
    return path;
}

GameObject* FindByUiPath(const Scene& scene, const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    Search search{parts};
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(true)) {
        GameObject& root = canvas->gameObject();
        if (root.name() != parts.front() || RootCanvasOf(root) != canvas) continue;
        search.From(root, 0);
    }
    return search.firstShown ? search.firstShown : search.first;
}

}  // namespace engine
