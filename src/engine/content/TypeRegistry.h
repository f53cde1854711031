#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/TypeInfo.h"

namespace engine {

// The one list of component, record and enumeration types with their fields. Built once at
// start-up by the application and passed to whoever loads, saves, dumps or clones.
//
//   reg.Component<Lighthouse>("Lighthouse").Base<Building>().Field("IsMain", &Lighthouse::IsMain);
//   reg.Record<QuestSave>("QuestSave").Field("Index", &QuestSave::Index);
//   reg.Enum<ResourceType>("ResourceType", {{"Money", ResourceType::Money}, ...});
//
// A type with private fields declares `static void Describe(engine::TypeBuilder<T>& b)`; the
// registry calls it when the type is registered, and inside it the private members can be named.
// Registering needs "engine/content/TypeBuilder.h", which defines these member templates.
class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T>
    TypeBuilder<T> Component(std::string name);
    template <class T>
    TypeBuilder<T> Record(std::string name);
    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<std::string, E>> values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // As Find, but a missing type is a std::logic_error (a programming error).
    const TypeInfo& Get(std::type_index type, TypeKind kind) const;
    template <class T>
    const TypeInfo& Get(TypeKind kind) const {
        return Get(std::type_index(typeid(T)), kind);
    }
    // The registered dynamic type of an object (a component, or a record with virtual
    // functions); nullptr when that type is not registered.
    template <class T>
    const TypeInfo* TypeOf(const T& object) const {
        return Find(std::type_index(typeid(object)));
    }

    template <class E>
    std::string EnumName(E value) const {
        const EnumEntry* e = Get<E>(TypeKind::Enum).FindEnum(static_cast<std::int64_t>(value));
        return e ? e->name : std::to_string(static_cast<std::int64_t>(value));
    }

    // Every type in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // Throws std::logic_error naming the first field whose record, component or enumeration
    // type is not registered; call once after registration.
    void Validate() const;

  private:
    template <class T>
    friend class TypeBuilder;

    TypeInfo& Add(std::string name, TypeKind kind, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    // By the address of the std::type_info name each was registered with. Another copy of a
    // type's std::type_info (from another shared object) has another address and is found in
    // byType_ instead.
    std::unordered_map<const char*, TypeInfo*> byTypeName_;
};

}  // namespace engine
