#pragma once

#include <vector>

#include "engine/content/Placement.h"

namespace engine {

class Component;
class CopyContext;
class GameObject;
class Scene;
class TypeInfo;
class TypeRegistry;

// Copies a live tree: names, active flags and local transforms, every component through its
// registered factory and its declared fields. References to objects and components inside the
// tree are re-pointed to their copies; references outside it are kept. Components of a type
// that is not registered are a std::logic_error. The copy wakes once its fields are in place.
class TreeCloner {
  public:
    explicit TreeCloner(const TypeRegistry& registry) : registry_(registry) {}

    GameObject& Clone(Scene& scene, const GameObject& original, GameObject* parent = nullptr,
                      const Placement& placement = {});

  private:
    struct Pair {
        const Component* original;
        Component* copy;
        const TypeInfo* type;
    };

    // `root` is set to the first object created (the copy's root).
    GameObject& CopyObject(Scene& scene, const GameObject& original, GameObject* parent,
                           CopyContext& ctx, std::vector<Pair>& pairs, GameObject*& root);

    const TypeRegistry& registry_;
};

}  // namespace engine
