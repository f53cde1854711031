#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/CborWriter.h"
#include "engine/content/CopyContext.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"

namespace engine {

// How a field type reads from JSON, writes to JSON and copies for a clone:
//   static void Read(const Json&, T&, ReadContext&);   // strict about the JSON type
//   static Json Write(const T&, WriteContext&);
//   static void Copy(const T& from, T& to, CopyContext&);
//   static void Deps(std::vector<TypeDep>&);           // registered types it needs
//   kSceneRef: holds scene references; kPlain: copying is plain assignment.
// The primary template covers registered enumerations (by name; a value without a name is
// written as its number, which only a record graph reads back) and records by value.
template <class T>
struct FieldCodec {
    static_assert(std::is_enum_v<T> || std::is_class_v<T>, "no FieldCodec for this type");
    static constexpr bool kSceneRef = false;
    static constexpr bool kPlain = std::is_enum_v<T>;

    static const TypeInfo& Type(const TypeRegistry& registry) {
        return registry.Get<T>(std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Record);
    }

    static void Read(const Json& json, T& value, ReadContext& ctx) {
        const TypeInfo& type = Type(ctx.registry());
        if constexpr (std::is_enum_v<T>) {
            if (json.is_string()) {
                const EnumEntry* e = type.FindEnum(json.get<std::string>());
                if (!e) ctx.Fail("unknown " + type.name() + " '" + json.get<std::string>() + "'");
                value = static_cast<T>(e->value);
            } else if (json.is_number_integer() && !ctx.strict()) {
                // A value without a name is written as its number.
                value = static_cast<T>(json.get<std::int64_t>());
            } else {
                ctx.FailType(json, "a " + type.name() + " name");
            }
        } else {
            ctx.ReadFields(type, &value, json);
        }
    }

    static Json Write(const T& value, WriteContext& ctx) {
        const TypeInfo& type = Type(ctx.registry());
        if constexpr (std::is_enum_v<T>) {
            const auto n = static_cast<std::int64_t>(value);
            const EnumEntry* e = type.FindEnum(n);
            return e ? Json(e->name) : Json(n);
        } else {
            return ctx.WriteFields(type, &value);
        }
    }
    static void Emit(const T& value, CborWriter& out, WriteContext& ctx) {
        const TypeInfo& type = Type(ctx.registry());
        if constexpr (std::is_enum_v<T>) {
            const auto n = static_cast<std::int64_t>(value);
            const EnumEntry* e = type.FindEnum(n);
            if (e) {
                out.Text(e->name);
            } else {
                out.Int(n);
            }
        } else {
            ctx.EmitFields(type, &value, out);
        }
    }

    static void Copy(const T& from, T& to, CopyContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            to = from;
        } else {
            ctx.CopyFields(Type(ctx.registry()), &from, &to);
        }
    }

    static void Deps(std::vector<TypeDep>& out) {
        out.push_back(
            {std::type_index(typeid(T)), std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Record});
    }
};

// A value as CBOR: through the codec's own Emit where it has one (the kinds a save is mostly
// made of), otherwise through its JSON form.
template <class M>
void EmitValue(const M& value, CborWriter& out, WriteContext& ctx) {
    if constexpr (requires { FieldCodec<M>::Emit(value, out, ctx); }) {
        FieldCodec<M>::Emit(value, out, ctx);
    } else {
        out.Value(FieldCodec<M>::Write(value, ctx));
    }
}

// Shared parts of codecs whose values copy by assignment and need no registered type.
template <class T>
struct PlainCodec {
    static constexpr bool kSceneRef = false;
    static constexpr bool kPlain = true;
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
    static void Deps(std::vector<TypeDep>&) {}
};

}  // namespace engine
