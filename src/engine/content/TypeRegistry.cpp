/*
 * Stores type descriptions and answers look-ups by registered name or by C++ type. Add gives each
 * new TypeInfo to types_, which owns it, and points the three maps at that same object; Get and
 * Validate build on Find and turn a missing type or one of the wrong kind into std::logic_error.
 * Validate belongs after the last registration, since a field may need a type that is added later
 * than its own.
 */
#include "engine/content/TypeRegistry.h"

#include <stdexcept>

namespace engine {

namespace {
const char* KindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Component:
            return "component";
        case TypeKind::Record:
            return "record";
        case TypeKind::Enum:
            break;
    }
    return "enumeration";
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type) {
    // Both duplicate checks come before any container changes, so a refused type leaves the
    // registry as it was.
    if (byName_.contains(name)) throw std::logic_error("type name registered twice: " + name);
    if (byType_.contains(type))
        throw std::logic_error("type registered twice: " + name + " (" + type.name() + ")");
    // The vector holds pointers, so the TypeInfo addresses kept in the maps stay good when it
    // grows. The name is copied here because it is moved into byName_ below.
    types_.push_back(std::make_unique<TypeInfo>(name, kind, type));
    TypeInfo& info = *types_.back();
    byName_.emplace(std::move(name), &info);
    byType_.emplace(type, &info);
    byTypeName_.emplace(type.name(), &info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    // The save looks a type up for every record it writes: by the address of its name first,
    // which is one comparison, rather than by hashing the whole name.
    if (auto it = byTypeName_.find(type.name()); it != byTypeName_.end()) return it->second;
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Get(std::type_index type, TypeKind kind) const {
    const TypeInfo* info = Find(type);
    if (!info)
        throw std::logic_error(std::string(KindName(kind)) +
                               " type not registered: " + type.name());
    if (info->kind() != kind)
        throw std::logic_error(info->name() + " is registered as a " + KindName(info->kind()) +
                               ", used as a " + KindName(kind));
    return *info;
}

void TypeRegistry::Validate() const {
    std::vector<TypeDep> deps;
    for (const auto& type : types_) {
        for (const auto& field : type->ownFields()) {
            // Emptied for each field, so that one field's needs are not reported under the next
            // field's name.
            deps.clear();
            field->Deps(deps);
            for (const TypeDep& dep : deps) {
                const TypeInfo* found = Find(dep.type);
                // A type registered under another kind fails just as a missing one does; `found`
                // then only picks the ending of the message.
                if (found && found->kind() == dep.kind) continue;
                throw std::logic_error(
                    "field " + type->name() + "." + field->name() + " needs " + KindName(dep.kind) +
                    " type " + dep.type.name() +
                    (found ? ", registered as " + found->name() + " of another kind"
                           : " registered"));
            }
        }
    }
}

}  // namespace engine
