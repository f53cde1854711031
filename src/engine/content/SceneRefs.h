#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Scene references met while a tree is read, resolved once every object exists. A path is
// relative to the root object of the file it was written in; "" is that root.
class SceneRefs {
  public:
    // Sets the reference from the object found; false when it lacks the expected component.
    using Assign = std::function<bool(GameObject&)>;

    struct Pending {
        GameObject* root;
        std::string path;
        std::string expected;  // component type name, or "" for a game object
        Assign assign;
        std::string source;   // file, for the error
        std::string pointer;  // JSON pointer, for the error
    };

    void Defer(Pending pending) { pending_.push_back(std::move(pending)); }
    // Throws ContentError at the first path that names no object or an object without the
    // expected component.
    void ResolveAll();
    bool empty() const { return pending_.empty(); }

    // A pending reference points into the storage of the field it was read into, so a file
    // sets the fields of one component once: false when `component` was claimed already.
    bool Claim(const Component& component) { return claimed_.insert(&component).second; }

  private:
    std::vector<Pending> pending_;
    std::unordered_set<const Component*> claimed_;
};

}  // namespace engine
