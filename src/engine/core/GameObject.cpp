/*
 * Keeps the scene tree and its cached active flags in step as objects are switched, moved or given
 * components. SetActive and SetParent share one order: the scene deactivates a subtree while its
 * flags still hold their old values, the flags are then refreshed from the top down, and only
 * after that is a newly active subtree awakened. While the scene is loading, nothing is awakened
 * or activated from here.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    if (wasActive && !active) scene_.DeactivateSubtree(*this);
    RefreshActiveInHierarchy();
    // An object switched on below an inactive parent is still inactive in the hierarchy, so it is
    // not awakened.
    if (!wasActive && activeInHierarchy_ && !scene_.loading()) scene_.Awaken(*this);
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    ++scene_.namesVersion_;
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, which must already be up to date; that is why an object
    // settles its own flag before its children's.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (GameObject* child : children_)
        child->RefreshActiveInHierarchy();
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : children_)
        if (child->name_ == name && !child->destroyRequested()) return child;
    return nullptr;
}

GameObject* GameObject::FindByPath(const std::string& path) const {
    const GameObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? slash : slash - start);
        // Empty parts are skipped, so "/a//b" resolves like "a/b" and an empty path gives this
        // object itself.
        if (!part.empty()) at = at->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_.roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void GameObject::Detach(GameObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never parent under our own subtree

    // Read before the parent changes, because world values depend on the chain of parents.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy_;

    if (parent_) {
        parent_->Detach(this);
    } else {
        scene_.RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_.AddRoot(*this);
    }
    transform_.Invalidate();

    if (keepWorld) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1.0f);
        Vec3 local = worldScale;
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is zero, the world value is kept to avoid dividing by zero.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
        transform_.SetLocalScale(local);
    }

    // Works out the coming active state without storing it, so the scene is called before the
    // refresh below overwrites the flags.
    if (wasActive && !(activeSelf_ && (!parent_ || parent_->activeInHierarchy_)))
        scene_.DeactivateSubtree(*this);
    RefreshActiveInHierarchy();
    if (!wasActive && activeInHierarchy_ && !scene_.loading()) scene_.Awaken(*this);
    scene_.MarkOrderDirty();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves `component` empty.
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    ++scene_.componentsVersion_;
    scene_.MarkOrderDirty();
    if (activeInHierarchy_ && !scene_.loading()) scene_.Activate(c);
}

}  // namespace engine
