/*
 * Duplicates a live object tree in two passes. CopyObject walks the original depth first, creates
 * the objects and components, maps each original to its copy in the CopyContext and lists the
 * component pairs. Clone then copies the fields of the listed pairs. All of this runs between
 * BeginLoad and EndLoad, and the copy is woken last.
 */
#include "engine/content/TreeCloner.h"

#include <stdexcept>

#include "engine/content/CopyContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject& TreeCloner::Clone(Scene& scene, const GameObject& original, GameObject* parent,
                              const Placement& placement) {
    CopyContext ctx(registry_);
    std::vector<Pair> pairs;
    GameObject* copy = nullptr;
    scene.BeginLoad();
    try {
        // Everything exists before any field is copied, so references can be re-pointed.
        CopyObject(scene, original, parent, ctx, pairs, copy);
        for (const Pair& p : pairs)
            ctx.CopyFields(*p.type, p.type->ComponentPointer(*p.original),
                           p.type->ComponentPointer(*p.copy));
    } catch (...) {
        scene.EndLoad();
        // CopyObject sets this pointer through its reference parameter, so it is known even when a
        // deeper call threw. It is null if not even the first object was created.
        if (copy) scene.Destroy(*copy);
        throw;
    }
    // Replaces the copied local values before anything in the copy wakes.
    if (placement.position) copy->transform().SetPosition(*placement.position);
    if (placement.rotation) copy->transform().SetRotation(*placement.rotation);
    scene.EndLoad();
    if (!scene.loading()) scene.Awaken(*copy);
    return *copy;
}

GameObject& TreeCloner::CopyObject(Scene& scene, const GameObject& original, GameObject* parent,
                                   CopyContext& ctx, std::vector<Pair>& pairs, GameObject*& root) {
    GameObject& copy = scene.CreateObject(original.name(), parent);
    if (!root) root = &copy;
    copy.SetActive(original.activeSelf());
    const Transform& from = original.transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    ctx.MapObject(original, copy);

    for (const auto& c : original.components()) {
        // A component waiting to be destroyed gets neither a copy nor a mapping.
        if (c->destroyRequested()) continue;
        const TypeInfo* type = registry_.TypeOf(*c);
        if (!type)
            throw std::logic_error(std::string("cannot clone a component of unregistered type ") +
                                   typeid(*c).name() + " on '" + original.name() + "'");
        Component& added = type->AddComponentTo(copy);
        added.SetEnabled(c->enabled());
        ctx.MapObject(*c, added);
        // The type is kept so that the second pass converts both pointers with the same TypeInfo.
        pairs.push_back({c.get(), &added, type});
    }
    for (const GameObject* child : original.children())
        if (!child->destroyRequested()) CopyObject(scene, *child, &copy, ctx, pairs, root);
    return copy;
}

}  // namespace engine
