/*
 * Converts between objects and slash-joined name paths. Both directions take the start of a path
 * from PathRoot, so a path built by FindUiPath opens with the names FindByUiPath checks before it
 * descends from the canvas.
 */
#include "engine/ui/UiPath.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Empty parts are kept, so "a//b" gives three parts and an empty path gives one empty part; the
// result never has zero parts.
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

// One Search runs over all canvases: firstShown ends it, while first remembers the earliest match,
// shown or not, as a fallback.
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

// Where the paths into a canvas tree start: the canvas, or the owner a world-space canvas has.
const GameObject& PathRoot(const Canvas& canvas) {
    const GameObject& top = canvas.gameObject();
    if (canvas.renderMode != RenderMode::WorldSpace) return top;
    for (const GameObject* o = &top; o; o = o->parent())
        for (const auto& component : o->components())
            if (dynamic_cast<const WorldUiOwner*>(component.get()) &&
                !component->destroyRequested())
                return *o;
    return top;
}

}  // namespace

std::string FindUiPath(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    if (!canvas) return {};
    const GameObject& root = PathRoot(*canvas);
    std::string path = object.name();
    // PathRoot is the object or one of its ancestors, so the climb meets it before the parents run
    // out.
    for (const GameObject* o = &object; o != &root;) {
        o = o->parent();
        path = o->name() + "/" + path;
    }
    return path;
}

GameObject* FindByUiPath(const Scene& scene, const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    Search search{parts};
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(true)) {
        GameObject& top = canvas->gameObject();
        // A nested canvas is reached through its outermost one; searching it too would start paths
        // at the wrong object.
        if (RootCanvasOf(top) != canvas) continue;
        // The path opens with the names from its root down to the canvas.
        const GameObject& root = PathRoot(*canvas);
        std::vector<const GameObject*> opening{&top};
        while (opening.front() != &root)
            opening.insert(opening.begin(), opening.front()->parent());
        if (opening.size() > parts.size()) continue;
        bool opens = true;
        for (std::size_t i = 0; i < opening.size() && opens; ++i)
            opens = opening[i]->name() == parts[i];
        // The canvas is the last name of the opening: for the opening Base/Panel and the path
        // Base/Panel/Ok the search starts at depth 1 and looks for Ok.
        if (opens) search.From(top, opening.size() - 1);
    }
    return search.firstShown ? search.firstShown : search.first;
}

}  // namespace engine
