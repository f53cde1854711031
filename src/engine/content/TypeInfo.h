#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class CborWriter;

class Component;
class CopyContext;
class GameObject;
class ReadContext;
class TypeInfo;
class TypeRegistry;
class WriteContext;

template <class T>
class TypeBuilder;

enum class TypeKind { Component, Record, Enum };

// A type a field needs registered (checked by TypeRegistry::Validate).
struct TypeDep {
    std::type_index type;
    TypeKind kind;
};

// One declared field: name -> member. `object` always points at the type that declared it.
class FieldInfo {
  public:
    FieldInfo(std::string name, std::type_index valueType, bool sceneRef)
        : name_(std::move(name)), valueType_(valueType), sceneRef_(sceneRef) {}
    virtual ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    const std::string& name() const { return name_; }
    std::type_index valueType() const { return valueType_; }
    // Holds scene references (Ref<>, or containers of them): not part of a record graph.
    bool sceneRef() const { return sceneRef_; }

    virtual void Read(void* object, const Json& value, ReadContext& ctx) const = 0;
    virtual Json Write(const void* object, WriteContext& ctx) const = 0;
    // Graph mode straight to CBOR, without a JSON tree in between.
    virtual void Emit(const void* object, CborWriter& out, WriteContext& ctx) const = 0;
    virtual void Copy(const void* from, void* to, CopyContext& ctx) const = 0;
    virtual void Deps(std::vector<TypeDep>& out) const = 0;
    // Address of the member inside `object`.
    virtual void* Address(void* object) const = 0;

    // Typed access for tools and tests; nullptr when M is not the field's type.
    template <class M>
    M* Get(void* object) const {
        return valueType_ == std::type_index(typeid(M)) ? static_cast<M*>(Address(object))
                                                        : nullptr;
    }

  private:
    std::string name_;
    std::type_index valueType_;
    bool sceneRef_;
};

// A field as seen from a type that may have inherited it.
struct FieldRef {
    const FieldInfo* field;
    const TypeInfo* owner;  // the type that declared it
};

struct EnumEntry {
    std::string name;
    std::int64_t value;
};

// A registered component, record or enumeration type.
class TypeInfo {
  public:
    TypeInfo(std::string name, TypeKind kind, std::type_index type)
        : name_(std::move(name)), kind_(kind), type_(type) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    TypeKind kind() const { return kind_; }
    std::type_index type() const { return type_; }
    const TypeInfo* base() const { return base_; }
    // This type or one derived from `other` (a type IsA itself).
    bool IsA(const TypeInfo& other) const;

    // Every field, those of the base types first, each in declaration order.
    // Base fields first. Kept between calls: the save walks it for every record.
    const std::vector<FieldRef>& fields() const;
    // Fields declared by this type itself.
    const std::vector<std::unique_ptr<FieldInfo>>& ownFields() const { return own_; }
    // Searches this type and its bases.
    const FieldRef* FindField(std::string_view name) const;

    // Converts a pointer to an object of this type into a pointer to `ancestor` (which this
    // type IsA).
    void* Upcast(void* object, const TypeInfo& ancestor) const;
    const void* Upcast(const void* object, const TypeInfo& ancestor) const {
        return Upcast(const_cast<void*>(object), ancestor);
    }

    // Records: a new default object (pointer to this type); empty when not creatable.
    bool creatable() const {
        return static_cast<bool>(makeRecord_) || static_cast<bool>(addComponent_);
    }
    std::shared_ptr<void> MakeRecord() const;
    // Components: a new default component on `object`.
    Component& AddComponentTo(GameObject& object) const;
    // Components: the object of this type behind a component that IsA this type.
    void* ComponentPointer(const Component& component) const;

    // The complete object behind a pointer of this type and its dynamic type; for a type
    // without virtual functions these are the pointer and the type itself.
    const std::type_info& DynamicType(const void* object) const { return dynamicType_(object); }
    void* MostDerived(void* object) const { return mostDerived_(object); }

    const std::vector<EnumEntry>& enumEntries() const { return enumEntries_; }
    const EnumEntry* FindEnum(std::string_view name) const;
    const EnumEntry* FindEnum(std::int64_t value) const;

  private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;

    void AddField(std::unique_ptr<FieldInfo> field);

    std::string name_;
    TypeKind kind_;
    std::type_index type_;
    const TypeInfo* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    const std::type_info& (*dynamicType_)(const void*) = nullptr;
    void* (*mostDerived_)(void*) = nullptr;
    void* (*fromComponent_)(Component*) = nullptr;
    std::function<std::shared_ptr<void>()> makeRecord_;
    std::function<Component&(GameObject&)> addComponent_;
    std::vector<std::unique_ptr<FieldInfo>> own_;
    std::vector<FieldRef> ownRefs_;            // own_ as FieldRefs, for FindField
    mutable std::vector<FieldRef> allFields_;  // fields(), rebuilt when a field is added
    std::unordered_map<std::string, std::size_t> ownIndex_;
    std::vector<EnumEntry> enumEntries_;
};

}  // namespace engine
