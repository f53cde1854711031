/*
 * Turns a JSON object tree into live scene objects by recursion. Load opens a load scope and a
 * ReadContext for the file, and Build creates a plain object or hands over to BuildInstance, which
 * builds the template's tree first and then lays the instance's own values over it. Both finish in
 * ReadBody, which reads the transform and components and calls Build again for the children. Scene
 * references are collected per file while reading and resolved once that file's tree exists. The
 * scene, the chain of open templates and the first object created are members shared by the whole
 * recursion, so a loader handles one Load at a time.
 */
#include "engine/content/TreeLoader.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/content/FieldCodec.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

constexpr std::string_view kObjectKeys[] = {"name",  "active",     "position", "rotation",
                                            "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template",   "name",     "active",
                                              "position",   "rotation", "scale",
                                              "components", "children", "overrides"};

// Rejects misspelt keys instead of ignoring them. A plain object with the key "nme" fails with
// "unknown key 'nme' (an object has name, active, position, ...)".
void CheckKeys(const Json& node, ReadContext& ctx, std::span<const std::string_view> allowed,
               const char* what) {
    for (const auto& [key, value] : node.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view k : allowed)
            list += (list.empty() ? "" : ", ") + std::string(k);
        // Entering the key first makes the error point at the key, not at the node around it.
        auto scope = ctx.At(key);
        ctx.Fail("unknown key '" + key + "' (" + what + " has " + list + ")");
    }
}

// The key must be present, since a const operator[] cannot add it; callers test contains() first.
// The result refers into `node` and lives no longer than it.
const std::string& ReadString(const Json& node, const char* key, ReadContext& ctx) {
    auto scope = ctx.At(key);
    const Json& value = node[key];
    if (!value.is_string()) ctx.FailType(value, "a string");
    return value.get_ref<const std::string&>();
}

// Wakes nothing while a tree is half built, even if building throws.
class LoadScope {
  public:
    explicit LoadScope(Scene& scene) : scene_(scene) { scene_.BeginLoad(); }
    ~LoadScope() { End(); }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    // Can be called more than once: Load ends the scope by hand before waking the tree, and the
    // destructor then does nothing.
    void End() {
        if (open_) scene_.EndLoad();
        open_ = false;
    }

  private:
    Scene& scene_;
    bool open_ = true;
};

}  // namespace

TreeLoader::TreeLoader(const TypeRegistry& registry, Resources* resources)
    : registry_(registry), resources_(resources) {}

GameObject& TreeLoader::Load(Scene& scene, const Json& tree, const std::string& source,
                             GameObject* parent, const Placement& placement) {
    scene_ = &scene;
    // A Load that threw skipped the pop_back in BuildInstance, so names may be left over. Kept,
    // they would be reported as templates containing themselves.
    templates_.clear();
    built_ = nullptr;

    LoadScope loading(scene);
    ReadContext ctx(registry_, JsonMode::Content, source);
    ctx.SetResources(resources_);
    GameObject* root = nullptr;
    try {
        ctx.IndexIds(tree);
        SceneRefs refs;
        root = &Build(tree, ctx, parent, &refs);
        // Inside the try block, so a reference that cannot be resolved also destroys the tree.
        refs.ResolveAll();
    } catch (...) {
        // `root` is assigned only when Build returns, so a failure halfway has to go by built_. It
        // is null if nothing was created yet.
        if (built_) scene.Destroy(*built_);
        throw;
    }
    // The caller's placement wins over the position and rotation written in the file.
    if (placement.position) root->transform().SetPosition(*placement.position);
    if (placement.rotation) root->transform().SetRotation(*placement.rotation);
    loading.End();
    if (!scene.loading()) scene.Awaken(*root);
    return *root;
}

// Parents are created before their children, so the first object made during a Load is the root of
// everything built. A template instance creates no object of its own: if the file's root is an
// instance of A and A's root an instance of B, the one object created for B's root serves all
// three.
GameObject& TreeLoader::Create(const std::string& name, GameObject* parent) {
    GameObject& object = scene_->CreateObject(name, parent);
    if (!built_) built_ = &object;
    return object;
}

GameObject& TreeLoader::Build(const Json& node, ReadContext& ctx, GameObject* parent,
                              SceneRefs* fileRefs) {
    if (!node.is_object()) ctx.FailType(node, "an object");
    if (node.contains("template")) return BuildInstance(node, ctx, parent, fileRefs);
    CheckKeys(node, ctx, kObjectKeys, "an object");
    if (!node.contains("name")) ctx.Fail("an object needs a \"name\"");
    GameObject& object = Create(ReadString(node, "name", ctx), parent);
    // Set before the body is read, because component fields register their references while being
    // read. Children pass null and go on using the references already set in the context.
    if (fileRefs) ctx.SetSceneRefs(fileRefs, &object);
    ReadBody(node, ctx, object);
    return object;
}

GameObject& TreeLoader::BuildInstance(const Json& node, ReadContext& ctx, GameObject* parent,
                                      SceneRefs* fileRefs) {
    CheckKeys(node, ctx, kInstanceKeys, "a template instance");
    const std::string name = ReadString(node, "template", ctx);
    {
        auto scope = ctx.At("template");
        if (!resources_) ctx.Fail("template '" + name + "' cannot be loaded here (no resources)");
        if (!resources_->Exists(name))
            ctx.Fail("template '" + name + "' not found (" + resources_->FilePath(name) + ")");
        // Only templates still being built are listed. If A contains B and B contains A, the list
        // is [A, B] when A comes up again and the load fails; two instances of A side by side are
        // fine, as the first was popped.
        if (std::find(templates_.begin(), templates_.end(), name) != templates_.end())
            ctx.Fail("template '" + name + "' contains itself");
    }
    const Json& tree = resources_->Load(name);
    // The template gets a context of its own, so that its errors name its own file and its
    // references stay apart from those of the file holding the instance.
    ReadContext inner(registry_, JsonMode::Content, resources_->FilePath(name));
    inner.SetResources(resources_);
    inner.IndexIds(tree);
    templates_.push_back(name);
    SceneRefs innerRefs;
    GameObject& root = Build(tree, inner, parent, &innerRefs);
    // Resolved before the instance's own values apply: an override may replace a field (a list,
    // a record) that holds a reference of the template's.
    innerRefs.ResolveAll();
    templates_.pop_back();

    // From here on values come from the instance's file again. If the instance is that file's
    // root, the template's root object becomes the root its references are relative to.
    if (fileRefs) ctx.SetSceneRefs(fileRefs, &root);
    if (node.contains("name")) root.SetName(ReadString(node, "name", ctx));
    ReadBody(node, ctx, root);
    // Applied last, when the instance's extra components and children are already in the tree.
    if (auto overrides = node.find("overrides"); overrides != node.end()) {
        auto scope = ctx.At("overrides");
        ApplyOverrides(*overrides, ctx, root, name);
    }
    return root;
}

// Serves plain objects and instances alike. A key that is absent leaves the current value alone:
// the default of a new object, or what the template set.
void TreeLoader::ReadBody(const Json& node, ReadContext& ctx, GameObject& object) {
    if (auto it = node.find("active"); it != node.end()) {
        auto scope = ctx.At("active");
        bool active = true;
        FieldCodec<bool>::Read(*it, active, ctx);
        object.SetActive(active);
    }
    Transform& t = object.transform();
    if (auto it = node.find("position"); it != node.end()) {
        auto scope = ctx.At("position");
        Vec3 p = t.localPosition();
        FieldCodec<Vec3>::Read(*it, p, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        auto scope = ctx.At("rotation");
        Quat q = t.localRotation();
        FieldCodec<Quat>::Read(*it, q, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        auto scope = ctx.At("scale");
        Vec3 s = t.localScale();
        FieldCodec<Vec3>::Read(*it, s, ctx);
        t.SetLocalScale(s);
    }
    // For an instance these are added to the template's components and replace none of them;
    // changing an existing one takes an override.
    if (auto it = node.find("components"); it != node.end()) {
        auto scope = ctx.At("components");
        ReadComponents(*it, ctx, object);
    }
    if (auto it = node.find("children"); it != node.end()) {
        auto scope = ctx.At("children");
        if (!it->is_array()) ctx.FailType(*it, "an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto child = ctx.At(i);
            Build((*it)[i], ctx, &object, nullptr);
        }
    }
}

void TreeLoader::ReadComponents(const Json& list, ReadContext& ctx, GameObject& object) {
    if (!list.is_array()) ctx.FailType(list, "an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto scope = ctx.At(i);
        const Json& body = list[i];
        if (!body.is_object()) ctx.FailType(body, "an object");
        if (!body.contains("type")) ctx.Fail("a component needs a \"type\"");
        const TypeInfo* type = nullptr;
        {
            const std::string& name = ReadString(body, "type", ctx);
            auto at = ctx.At("type");
            // The registry holds records and enumerations too, so finding the name is not enough.
            // All checks come before AddComponentTo, which would throw a plain logic_error for a
            // type without a factory, with no position in the file.
            type = registry_.Find(name);
            if (!type) ctx.Fail("unknown component type '" + name + "'");
            if (type->kind() != TypeKind::Component)
                ctx.Fail("'" + name + "' is not a component type");
            if (!type->creatable()) ctx.Fail("component type " + name + " cannot be created");
        }
        ReadComponentFields(body, ctx, *type, type->AddComponentTo(object), true);
    }
}

void TreeLoader::ReadComponentFields(const Json& body, ReadContext& ctx, const TypeInfo& type,
                                     Component& component, bool withType) {
    if (!body.is_object()) ctx.FailType(body, "an object");
    // One file may set a component only once. A template's own values were claimed in that
    // template's SceneRefs, so an instance can still override them. Within one override, "Mover"
    // and the name of its base type can find the same component, and the second then fails here.
    if (ctx.sceneRefs() && !ctx.sceneRefs()->Claim(component))
        ctx.Fail("the fields of this " + type.name() + " are set twice in this file");
    if (auto it = body.find("enabled"); it != body.end()) {
        auto scope = ctx.At("enabled");
        bool enabled = true;
        FieldCodec<bool>::Read(*it, enabled, ctx);
        component.SetEnabled(enabled);
    }
    // The listed keys are those already handled here. In an override the type is named by the key
    // outside the body, so "type" gets no exemption there.
    if (withType) {
        ctx.ReadFields(type, type.ComponentPointer(component), body, {"type", "enabled"});
    } else {
        ctx.ReadFields(type, type.ComponentPointer(component), body, {"enabled"});
    }
}

// Works on two levels: the outer key is a path from the instance's root, the inner one either
// "active" or a component type.
void TreeLoader::ApplyOverrides(const Json& overrides, ReadContext& ctx, GameObject& root,
                                const std::string& templateName) {
    if (!overrides.is_object()) ctx.FailType(overrides, "an object");
    for (const auto& [path, body] : overrides.items()) {
        auto scope = ctx.At(path);
        GameObject* target = root.FindByPath(path);
        if (!target) ctx.Fail("no object '" + path + "' in template '" + templateName + "'");
        if (!body.is_object()) ctx.FailType(body, "an object");
        for (const auto& [key, value] : body.items()) {
            auto at = ctx.At(key);
            if (key == "active") {
                bool active = true;
                FieldCodec<bool>::Read(value, active, ctx);
                target->SetActive(active);
                continue;
            }
            const TypeInfo* type = registry_.Find(key);
            if (!type || type->kind() != TypeKind::Component)
                ctx.Fail("unknown component type '" + key + "'");
            Component* found = nullptr;
            const TypeInfo* dynamicType = nullptr;
            for (const auto& c : target->components()) {
                const TypeInfo* t = registry_.TypeOf(*c);
                // The first component that is of the named type or derived from it is taken. Its
                // own type is kept for reading, so an override written under a base type's name
                // can also set fields the derived type declares.
                if (t && t->IsA(*type)) {
                    found = c.get();
                    dynamicType = t;
                    break;
                }
            }
            if (!found) ctx.Fail("object '" + path + "' has no component " + key);
            ReadComponentFields(value, ctx, *dynamicType, *found, false);
        }
    }
}

}  // namespace engine
