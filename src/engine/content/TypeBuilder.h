/*
 * Connects C++ classes to the registry's type-erased TypeInfo. TypeRegistry::Component, Record and
 * Enum add an entry and fill its function hooks with code that knows the real type. For components
 * and records, a static T::Describe is then run if there is one, and a TypeBuilder is returned for
 * further chained calls. Each Field call wraps a member pointer in a MemberField, which turns void
 * pointers back into T and leaves the value itself to FieldCodec.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/content/FieldCodec.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace detail {

// The void pointers must point at the T part of the object, since a cast from void* adjusts
// nothing. A pointer to a derived object has to go through TypeInfo::Upcast first.
template <class T, class M>
class MemberField final : public FieldInfo {
  public:
    MemberField(std::string name, M T::*member)
        : FieldInfo(std::move(name), std::type_index(typeid(M)), FieldCodec<M>::kSceneRef),
          member_(member) {}

    void Read(void* object, const Json& value, ReadContext& ctx) const override {
        FieldCodec<M>::Read(value, static_cast<T*>(object)->*member_, ctx);
    }
    Json Write(const void* object, WriteContext& ctx) const override {
        return FieldCodec<M>::Write(static_cast<const T*>(object)->*member_, ctx);
    }
    void Emit(const void* object, CborWriter& out, WriteContext& ctx) const override {
        EmitValue(static_cast<const T*>(object)->*member_, out, ctx);
    }
    void Copy(const void* from, void* to, CopyContext& ctx) const override {
        FieldCodec<M>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_,
                            ctx);
    }
    void Deps(std::vector<TypeDep>& out) const override { FieldCodec<M>::Deps(out); }
    void* Address(void* object) const override { return &(static_cast<T*>(object)->*member_); }

  private:
    M T::*member_;
};

// For a class with virtual functions typeid looks at the object itself: with T = Shape and a
// Circle behind the pointer, the result is Circle. Otherwise the pointer is not read and the
// answer is T.
template <class T>
const std::type_info& DynamicTypeOf(const void* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return typeid(*static_cast<const T*>(object));
    } else {
        return typeid(T);
    }
}

// dynamic_cast to void* yields the start of the complete object, which can differ from the T
// pointer when T is not its first base.
template <class T>
void* MostDerivedOf(void* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<void*>(static_cast<T*>(object));
    } else {
        return object;
    }
}

}  // namespace detail

// Declares the base and the fields of one registered type, in declaration order.
template <class T>
class TypeBuilder {
  public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // The registered base type; its fields come first and IsA(base) holds.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base class");
        if (info_.base_) throw std::logic_error(info_.name() + " has a base already");
        // The base is asked for with this type's own kind, so a component extends a component and
        // a record a record.
        const TypeInfo& base = registry_.Get<B>(info_.kind());
        // Needed when Field was called before Base. In the other order AddField finds the clash,
        // as it searches the bases too.
        for (const auto& own : info_.ownFields())
            if (base.FindField(own->name()))
                throw std::logic_error("field " + info_.name() + "." + own->name() +
                                       " hides a field of " + base.name());
        info_.base_ = &base;
        // The pointer must become a T* before it becomes a B*, so that the compiler can apply the
        // offset. If T derives from A and then B, and A takes 16 bytes, the result typically lies
        // 16 bytes further on. The hook is a plain function pointer, so this lambda can capture
        // nothing.
        info_.toBase_ = [](void* object) -> void* {
            return static_cast<B*>(static_cast<T*>(object));
        };
        return *this;
    }

    // A member of T (or of a C++ base class of T that is not registered itself).
    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        // TreeLoader reads these two keys of a component entry itself, so a field with such a name
        // could not be told apart from them.
        if (info_.kind() == TypeKind::Component && (name == "type" || name == "enabled"))
            throw std::logic_error("component field name reserved: " + info_.name() + "." + name);
        // The test for empty comes first because front() needs at least one character.
        if (name.empty() || name.front() == '$')
            throw std::logic_error("bad field name: " + info_.name() + "." + name);
        // A pointer to a member of a base converts implicitly to one of T. MemberField can then
        // work from a T pointer even for a member inherited from an unregistered class.
        M T::*asT = member;
        info_.AddField(std::make_unique<detail::MemberField<T, M>>(std::move(name), asT));
        return *this;
    }

    // Records: how to make a new one (instead of std::make_shared<T>()).
    TypeBuilder& Factory(std::function<std::shared_ptr<T>()> make) requires(
        !std::is_base_of_v<engine::Component, T>) {
        // Replaces the default hook, or supplies one where T has no default constructor. The cast
        // to void keeps the shared ownership, so the record is still destroyed as make() arranged.
        info_.makeRecord_ = [make = std::move(make)] {
            return std::static_pointer_cast<void>(make());
        };
        return *this;
    }
    // Components: how to add a new one to an object (instead of AddComponent<T>()).
    TypeBuilder& Factory(
        std::function<T&(GameObject&)> add) requires std::is_base_of_v<engine::Component, T> {
        info_.addComponent_ = [add = std::move(add)](GameObject& o) -> engine::Component& {
            return add(o);
        };
        return *this;
    }

    const TypeInfo& info() const { return info_; }

  private:
    // Only references are held, so copies of a builder all write to the same TypeInfo.
    TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>,
                  "a component type derives from Component");
    TypeInfo& info = Add(std::move(name), TypeKind::Component, std::type_index(typeid(T)));
    info.dynamicType_ = &detail::DynamicTypeOf<T>;
    info.mostDerived_ = &detail::MostDerivedOf<T>;
    // A static_cast checks nothing at run time, so the component must really be a T. TreeCloner
    // and TreeLoader pass the type that the registry gave for that component.
    info.fromComponent_ = [](engine::Component* c) -> void* { return static_cast<T*>(c); };
    // An abstract type, or one without a default constructor, gets no hook. creatable() is then
    // false until Factory supplies one.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.addComponent_ = [](GameObject& o) -> engine::Component& {
            return o.AddComponent<T>();
        };
    TypeBuilder<T> builder(*this, info);
    // Runs before the builder is returned, so fields chained by the caller come after those from
    // Describe.
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) T::Describe(builder);
    return builder;
}

template <class T>
TypeBuilder<T> TypeRegistry::Record(std::string name) {
    static_assert(!std::is_base_of_v<engine::Component, T>,
                  "components register with Component<T>");
    static_assert(std::is_class_v<T>, "a record is a class");
    TypeInfo& info = Add(std::move(name), TypeKind::Record, std::type_index(typeid(T)));
    info.dynamicType_ = &detail::DynamicTypeOf<T>;
    info.mostDerived_ = &detail::MostDerivedOf<T>;
    // Abstract and not default-constructible records stay without a factory, but can still serve
    // as a base.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.makeRecord_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    TypeBuilder<T> builder(*this, info);
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) T::Describe(builder);
    return builder;
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>, "not an enumeration");
    TypeInfo& info = Add(std::move(name), TypeKind::Enum, std::type_index(typeid(E)));
    info.dynamicType_ = &detail::DynamicTypeOf<E>;
    info.mostDerived_ = &detail::MostDerivedOf<E>;
    for (const auto& [entryName, value] : values) {
        // Only names must be unique. Two names may share a value, and looking up that value gives
        // the one listed first.
        if (info.FindEnum(entryName))
            throw std::logic_error("enumeration name used twice: " + info.name() + "." + entryName);
        info.enumEntries_.push_back({entryName, static_cast<std::int64_t>(value)});
    }
}

}  // namespace engine
