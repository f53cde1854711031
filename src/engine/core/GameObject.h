#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A node of the scene tree: a name, an active flag, a transform, ordered children and
// components. The scene owns every game object; parents only list their children.
class GameObject final : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(const std::string& name) const;
    // Path of child names joined by "/", resolved from this object.
    GameObject* FindByPath(const std::string& path) const;
    int SiblingIndex() const;
    // keepWorld: the object stays where it is on screen; otherwise its local values are kept.
    void SetParent(GameObject* parent, bool keepWorld = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First component that is a T (or derived), in component order.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !t->destroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !t->destroyRequested()) out.push_back(t);
        return out;
    }
    // This object and its descendants in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on every time a component is added or removed.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

  private:
    friend class Scene;
    friend class Component;

    // The component as a T, or null. Nothing derives from a final class, so its objects are
    // those of that very type: a type check answers, far cheaper than a cast that fails.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !t->destroyRequested()) out.push_back(t);
        for (const GameObject* child : children_)
            child->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void Detach(GameObject* child);

    // The flags and the transform's version, read of many objects every frame, come first.
    Scene& scene_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::uint32_t componentsVersion_ = 0;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::string name_;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
