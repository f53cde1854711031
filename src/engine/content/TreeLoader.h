#pragma once

#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/content/Placement.h"
#include "engine/content/SceneRefs.h"

namespace engine {

class Component;
class GameObject;
class ReadContext;
class Resources;
class Scene;
class TypeInfo;
class TypeRegistry;

// Builds a scene tree from an object-tree file:
//   {"name": "Tree", "active": true, "position": [x, y, z], "rotation": [ex, ey, ez],
//    "scale": [x, y, z], "components": [{"type": "Mover", "enabled": true, "speed": 2}],
//    "children": [ ... ]}
// A node may instead be an instance of a template, with optional name, active, transform, extra
// components and children, and overrides by path inside the instance ("" is its root):
//   {"template": "Prefabs/Tree", "name": "Tree 2", "position": [...],
//    "overrides": {"Trunk": {"active": false, "Mover": {"speed": 3}}}}
// Scene references ({"path": "A/B"}) are relative to the root of the file they are written in,
// overrides included; a template's own are resolved as soon as its tree is built, before the
// instance's values apply. Loading is strict and throws ContentError; a tree that fails is
// destroyed (at the end of the frame, without ever waking). Objects are built inside
// Scene::BeginLoad / EndLoad, references resolved, the root placed, then the tree woken with
// Scene::Awaken (unless an outer load is still open: that one wakes it).
class TreeLoader {
  public:
    // Without Resources, templates and asset references cannot be resolved.
    TreeLoader(const TypeRegistry& registry, Resources* resources);

    GameObject& Load(Scene& scene, const Json& tree, const std::string& source,
                     GameObject* parent = nullptr, const Placement& placement = {});

  private:
    // `fileRefs` is given for the root node of a file: the scene references of that file.
    GameObject& Build(const Json& node, ReadContext& ctx, GameObject* parent, SceneRefs* fileRefs);
    GameObject& BuildInstance(const Json& node, ReadContext& ctx, GameObject* parent,
                              SceneRefs* fileRefs);
    GameObject& Create(const std::string& name, GameObject* parent);
    void ReadBody(const Json& node, ReadContext& ctx, GameObject& object);
    void ReadComponents(const Json& list, ReadContext& ctx, GameObject& object);
    // `withType`: the body is a component entry whose "type" key names the type.
    void ReadComponentFields(const Json& body, ReadContext& ctx, const TypeInfo& type,
                             Component& component, bool withType);
    void ApplyOverrides(const Json& overrides, ReadContext& ctx, GameObject& root,
                        const std::string& templateName);

    const TypeRegistry& registry_;
    Resources* resources_;
    Scene* scene_ = nullptr;
    std::vector<std::string> templates_;  // being built, innermost last
    GameObject* built_ = nullptr;         // the outermost root, once created
};

}  // namespace engine
