/*
 * Reads and writes the leaf values of content: booleans, integers, floating-point numbers,
 * strings, float vectors and rotations. Each codec takes assignment copying and an empty
 * dependency list from PlainCodec and adds a Read that checks the JSON type before storing a
 * result. Vectors and rotations pass through ReadNumbers and WriteNumbers, which use the float
 * codec for each component. The JSON mode changes only floats and rotations: a record graph keeps
 * their raw numbers, while other output gets short decimals and Euler angles.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>

#include "engine/content/FieldCodecBase.h"
#include "engine/core/Math.h"

namespace engine {

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static void Read(const Json& json, bool& value, ReadContext& ctx) {
        if (!json.is_boolean()) ctx.FailType(json, "a boolean");
        value = json.get<bool>();
    }
    static Json Write(bool value, WriteContext&) { return value; }
    static void Emit(bool value, CborWriter& out, WriteContext&) { out.Bool(value); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldCodec<T> : PlainCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& ctx) {
        using L = std::numeric_limits<T>;
        // is_number_integer is also true for unsigned numbers, so this test comes first; otherwise
        // values above the int64 maximum would be read through a signed type.
        if (json.is_number_unsigned()) {
            const auto n = json.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(L::max()))
                ctx.Fail(std::to_string(n) + " is out of range");
            value = static_cast<T>(n);
        } else if (json.is_number_integer()) {
            const auto n = json.get<std::int64_t>();
            // Parsed non-negative numbers arrive as unsigned above, but a JSON value built in code
            // from a signed integer can be positive here, hence the third test. For int8_t, -129
            // fails the first test and 200 the third; for uint8_t, -1 fails the second.
            if ((L::is_signed && n < static_cast<std::int64_t>(L::min())) ||
                (!L::is_signed && n < 0) ||
                (n > 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(L::max())))
                ctx.Fail(std::to_string(n) + " is out of range");
            value = static_cast<T>(n);
        } else if (json.is_number_float()) {
            // 3.0 is an integer; 3.5 is not.
            const double d = json.get<double>();
            // trunc leaves infinity unchanged, so the finite test is needed to refuse it.
            if (!std::isfinite(d) || d != std::trunc(d)) ctx.FailType(json, "an integer");
            if (d < static_cast<double>(L::min()) || d > static_cast<double>(L::max()))
                ctx.Fail(std::to_string(d) + " is out of range");
            value = static_cast<T>(d);
        } else {
            ctx.FailType(json, "an integer");
        }
    }
    static Json Write(T value, WriteContext&) { return value; }
    static void Emit(T value, CborWriter& out, WriteContext&) {
        // Widening to 64 bits costs no space, as CborWriter picks the shortest head: 5 takes one
        // byte whatever T is.
        if constexpr (std::is_signed_v<T>) {
            out.Int(static_cast<std::int64_t>(value));
        } else {
            out.UInt(static_cast<std::uint64_t>(value));
        }
    }
};

template <std::floating_point T>
struct FieldCodec<T> : PlainCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& ctx) {
        // Integers count as numbers too, so an authored 3 fills a float field as 3.0.
        if (json.is_number()) {
            value = static_cast<T>(json.get<double>());
        } else if (json.is_null() && ctx.mode() == JsonMode::Graph) {
            value = std::numeric_limits<T>::quiet_NaN();  // how JSON text carries a NaN
        } else {
            ctx.FailType(json, "a number");
        }
    }
    // Only record graphs are emitted, and they keep floats exact.
    static void Emit(T value, CborWriter& out, WriteContext&) {
        if constexpr (std::is_same_v<T, float>) {
            out.Float(value);
        } else {
            out.Double(static_cast<double>(value));
        }
    }
    static Json Write(T value, WriteContext& ctx) {
        // A record graph needs the exact value, and infinity or NaN has no digits to shorten.
        if (ctx.mode() == JsonMode::Graph || !std::isfinite(value)) return value;
        // The shortest decimal that reads back as this value: 0.1f dumps as 0.1.
        char buffer[64];
        // to_chars must be given the T itself: 0.1f widened to double first would print as
        // 0.10000000149011612. As a float it gives "0.1", which is then parsed as the double 0.1.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        double shortest = 0.0;
        std::from_chars(buffer, end, shortest);
        return shortest;
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static void Read(const Json& json, std::string& value, ReadContext& ctx) {
        if (!json.is_string()) ctx.FailType(json, "a string");
        value = json.get<std::string>();
    }
    static Json Write(const std::string& value, WriteContext&) { return value; }
    static void Emit(const std::string& value, CborWriter& out, WriteContext&) { out.Text(value); }
};

namespace detail {
// Reads exactly `count` numbers from an array into `out`.
inline void ReadNumbers(const Json& json, float* out, std::size_t count, ReadContext& ctx) {
    if (!json.is_array()) ctx.FailType(json, "an array of " + std::to_string(count) + " numbers");
    // Checked before the loop, so a wrong length writes nothing to `out`.
    if (json.size() != count)
        ctx.Fail("expected " + std::to_string(count) + " numbers, got " +
                 std::to_string(json.size()));
    for (std::size_t i = 0; i < count; ++i) {
        auto scope = ctx.At(i);
        FieldCodec<float>::Read(json[i], out[i], ctx);
    }
}
template <class V>
Json WriteNumbers(const V& v, WriteContext& ctx) {
    Json out = Json::array();
    for (int i = 0; i < V::length(); ++i)
        out.push_back(FieldCodec<float>::Write(v[i], ctx));
    return out;
}
}  // namespace detail

template <glm::length_t L>
struct FieldCodec<glm::vec<L, float, glm::defaultp>>
    : PlainCodec<glm::vec<L, float, glm::defaultp>> {
    using V = glm::vec<L, float, glm::defaultp>;
    static void Read(const Json& json, V& value, ReadContext& ctx) {
        // Filled before `value` is touched, so a bad component leaves the old vector whole.
        float n[L];
        detail::ReadNumbers(json, n, L, ctx);
        for (int i = 0; i < L; ++i)
            value[i] = n[i];
    }
    // There is no Emit for vectors, so EmitValue sends this array through CborWriter::Value and
    // each component is written as a double.
    static Json Write(const V& value, WriteContext& ctx) {
        return detail::WriteNumbers(value, ctx);
    }
};

// Authored and dumped as Euler degrees [x, y, z]; a record graph keeps the exact [x, y, z, w].
// Either form reads.
template <>
struct FieldCodec<Quat> : PlainCodec<Quat> {
    static void Read(const Json& json, Quat& value, ReadContext& ctx) {
        if (json.is_array() && json.size() == 4) {
            float n[4];
            detail::ReadNumbers(json, n, 4, ctx);
            // The array holds x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes
            // Quat(1, 0, 0, 0), no rotation.
            const Quat q(n[3], n[0], n[1], n[2]);
            // Written as a negated comparison so that a NaN length fails too, along with a length
            // near zero, which gives no direction to normalize.
            if (!(glm::length(q) > 1e-6f)) ctx.Fail("not a rotation");
            value = glm::normalize(q);
            return;
        }
        // Only arrays of a wrong size stop here; a value that is not an array goes on to
        // ReadNumbers, which reports its type.
        if (json.is_array() && json.size() != 3)
            ctx.Fail("expected 3 Euler angles, got " + std::to_string(json.size()) + " numbers");
        float e[3];
        detail::ReadNumbers(json, e, 3, ctx);
        value = EulerToQuat(Vec3(e[0], e[1], e[2]));
    }
    static Json Write(const Quat& value, WriteContext& ctx) {
        // w goes last, the order the four-number form of Read expects.
        if (ctx.mode() == JsonMode::Graph) return Json::array({value.x, value.y, value.z, value.w});
        return detail::WriteNumbers(QuatToEuler(value), ctx);
    }
};

}  // namespace engine
