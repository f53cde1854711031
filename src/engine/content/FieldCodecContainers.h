/*
 * Converts vectors, maps and optionals to and from JSON, emits them as CBOR and copies them, each
 * through the codec of its element, so containers can nest. KeyCodec turns map keys into text and
 * back, since a JSON object has only string keys. The kSceneRef and kPlain flags are passed up
 * from the element or map value, so a container is copied by plain assignment just when its
 * elements can be. Reading replaces the old content.
 */
#pragma once

#include <charconv>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldCodecBase.h"
#include "engine/content/FieldCodecValues.h"
#include "engine/content/OrderedMap.h"

namespace engine {

// Map keys as JSON object keys: strings as they are, enumerations by name, integers in decimal.
template <class K>
struct KeyCodec;

template <>
struct KeyCodec<std::string> {
    static std::string ToKey(const std::string& key, const TypeRegistry&) { return key; }
    static std::string FromKey(const std::string& key, ReadContext&) { return key; }
    static void Deps(std::vector<TypeDep>&) {}
};

template <class K>
requires std::is_enum_v<K>
struct KeyCodec<K> {
    static std::string ToKey(const K& key, const TypeRegistry& registry) {
        return registry.EnumName(key);
    }
    // Reads the key as a JSON string through the enumeration's own codec, so an unknown name fails
    // as it does in a value. The numeric form that codec can accept is not reachable from a key.
    static K FromKey(const std::string& key, ReadContext& ctx) {
        K value{};
        FieldCodec<K>::Read(Json(key), value, ctx);
        return value;
    }
    static void Deps(std::vector<TypeDep>& out) { FieldCodec<K>::Deps(out); }
};

// bool also counts as integral and is excluded by hand; a map keyed by bool then finds no KeyCodec
// and does not compile.
template <class K>
requires(std::integral<K> && !std::same_as<K, bool>) struct KeyCodec<K> {
    static std::string ToKey(const K& key, const TypeRegistry&) { return std::to_string(key); }
    static K FromKey(const std::string& key, ReadContext& ctx) {
        K value{};
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "12x" yields 12 but is refused. A number too large for K, such as "70000" for a 16-bit
        // key, is reported through `error`.
        if (error != std::errc() || end != key.data() + key.size())
            ctx.Fail("'" + key + "' is not an integer key");
        return value;
    }
    static void Deps(std::vector<TypeDep>&) {}
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static constexpr bool kSceneRef = FieldCodec<X>::kSceneRef;
    static constexpr bool kPlain = FieldCodec<X>::kPlain;

    static void Read(const Json& json, std::vector<X>& value, ReadContext& ctx) {
        if (!json.is_array()) ctx.FailType(json, "an array");
        // Sized first: elements must not move once read (scene references point into them).
        value.clear();
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = ctx.At(i);
            if constexpr (std::is_same_v<X, bool>) {
                // std::vector<bool> packs its bits and value[i] is a proxy that cannot bind to
                // bool&, so the element is read into a local first.
                bool b = false;
                FieldCodec<bool>::Read(json[i], b, ctx);
                value[i] = b;
            } else {
                FieldCodec<X>::Read(json[i], value[i], ctx);
            }
        }
    }
    static Json Write(const std::vector<X>& value, WriteContext& ctx) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(FieldCodec<X>::Write(item, ctx));
        return out;
    }
    static void Emit(const std::vector<X>& value, CborWriter& out, WriteContext& ctx) {
        out.BeginArray();
        for (const auto& item : value) {
            if constexpr (std::is_same_v<X, bool>) {
                // Some libraries hand out a proxy class here instead of bool, and EmitValue
                // chooses its codec by the argument's type.
                out.Bool(item);
            } else {
                EmitValue(item, out, ctx);
            }
        }
        out.End();
    }
    static void Copy(const std::vector<X>& from, std::vector<X>& to, CopyContext& ctx) {
        if constexpr (kPlain) {
            to = from;
        } else {
            // Cleared before resizing so each target element starts from its default, not from
            // what `to` held before.
            to.clear();
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i)
                FieldCodec<X>::Copy(from[i], to[i], ctx);
        }
    }
    static void Deps(std::vector<TypeDep>& out) { FieldCodec<X>::Deps(out); }
};

namespace detail {
// std::map and OrderedMap as a JSON object, in the map's own order.
template <class M, class K, class V>
struct MapCodec {
    // Only the value type counts: keys are strings, enumerations or integers, which hold no scene
    // references and copy by assignment.
    static constexpr bool kSceneRef = FieldCodec<V>::kSceneRef;
    static constexpr bool kPlain = FieldCodec<V>::kPlain;

    static void Read(const Json& json, M& value, ReadContext& ctx) {
        if (!json.is_object()) ctx.FailType(json, "an object");
        value.clear();
        // Used where the map type offers it, so that space for all entries is there before the
        // first is read; a scene reference keeps a pointer to the value it was read into.
        if constexpr (requires { value.reserve(std::size_t{}); }) value.reserve(json.size());
        for (const auto& [key, item] : json.items()) {
            auto scope = ctx.At(key);
            K k = KeyCodec<K>::FromKey(key, ctx);
            // Different JSON keys can give the same K: with integer keys, "7" and "07" both parse
            // to 7. Without this test the later one would silently overwrite the earlier.
            if (value.find(k) != value.end()) ctx.Fail("key '" + key + "' appears twice");
            // The entry is created first and read in place, so an address kept by the value's
            // codec points into the map, not at a temporary.
            FieldCodec<V>::Read(item, value[k], ctx);
        }
    }
    static Json Write(const M& value, WriteContext& ctx) {
        Json out = Json::object();
        for (const auto& [key, item] : value)
            out[KeyCodec<K>::ToKey(key, ctx.registry())] = FieldCodec<V>::Write(item, ctx);
        return out;
    }
    static void Emit(const M& value, CborWriter& out, WriteContext& ctx) {
        out.BeginMap();
        for (const auto& [key, item] : value) {
            out.Text(KeyCodec<K>::ToKey(key, ctx.registry()));
            EmitValue(item, out, ctx);
        }
        out.End();
    }
    static void Copy(const M& from, M& to, CopyContext& ctx) {
        if constexpr (kPlain) {
            to = from;
        } else {
            to.clear();
            if constexpr (requires { to.reserve(std::size_t{}); }) to.reserve(from.size());
            for (const auto& [key, item] : from)
                FieldCodec<V>::Copy(item, to[key], ctx);
        }
    }
    // The key type is listed as well, because an enumeration key takes its names from the
    // registry.
    static void Deps(std::vector<TypeDep>& out) {
        KeyCodec<K>::Deps(out);
        FieldCodec<V>::Deps(out);
    }
};
}  // namespace detail

template <class K, class V>
struct FieldCodec<std::map<K, V>> : detail::MapCodec<std::map<K, V>, K, V> {};

template <class K, class V>
struct FieldCodec<OrderedMap<K, V>> : detail::MapCodec<OrderedMap<K, V>, K, V> {};

template <class X>
struct FieldCodec<std::optional<X>> {
    static constexpr bool kSceneRef = FieldCodec<X>::kSceneRef;
    static constexpr bool kPlain = FieldCodec<X>::kPlain;

    static void Read(const Json& json, std::optional<X>& value, ReadContext& ctx) {
        // null means empty and is handled here, so it never reaches the inner codec.
        if (json.is_null()) {
            value.reset();
            return;
        }
        // emplace drops any old value and makes a fresh X to read into, so nothing of the previous
        // one shows through.
        FieldCodec<X>::Read(json, value.emplace(), ctx);
    }
    static Json Write(const std::optional<X>& value, WriteContext& ctx) {
        return value ? FieldCodec<X>::Write(*value, ctx) : Json(nullptr);
    }
    static void Emit(const std::optional<X>& value, CborWriter& out, WriteContext& ctx) {
        if (value) {
            EmitValue(*value, out, ctx);
        } else {
            out.Null();
        }
    }
    static void Copy(const std::optional<X>& from, std::optional<X>& to, CopyContext& ctx) {
        if (!from) {
            to.reset();
        } else {
            FieldCodec<X>::Copy(*from, to.emplace(), ctx);
        }
    }
    static void Deps(std::vector<TypeDep>& out) { FieldCodec<X>::Deps(out); }
};

}  // namespace engine
