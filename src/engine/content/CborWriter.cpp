/*
 * Encodes values as CBOR bytes appended to one growing buffer, with multi-byte numbers written
 * most significant byte first. Integers and text start with a head made by Head, while floats and
 * doubles write a fixed marker byte followed by their raw bits. Value walks a JSON tree
 * recursively through these same writers, so its output can sit beside directly written items in
 * one buffer. Callers must pair each BeginMap or BeginArray with an End.
 */
#include "engine/content/CborWriter.h"

#include <bit>
#include <cstring>

namespace engine {

// Picks the shortest form: an argument below 24 sits in the low five bits of the first byte, a
// larger one follows in 1, 2, 4 or 8 bytes, announced by 24 to 27. Major 0 with 500 gives 0x19
// 0x01 0xf4.
void CborWriter::Head(std::uint8_t major, std::uint64_t argument) {
    const std::uint8_t type = static_cast<std::uint8_t>(major << 5);
    if (argument < 24) {
        out_.push_back(static_cast<std::uint8_t>(type | argument));
        return;
    }
    int bytes = 8;
    std::uint8_t info = 27;
    if (argument <= 0xff) {
        bytes = 1;
        info = 24;
    } else if (argument <= 0xffff) {
        bytes = 2;
        info = 25;
    } else if (argument <= 0xffffffffu) {
        bytes = 4;
        info = 26;
    }
    out_.push_back(static_cast<std::uint8_t>(type | info));
    for (int i = bytes - 1; i >= 0; --i)
        out_.push_back(static_cast<std::uint8_t>(argument >> (8 * i)));
}

void CborWriter::Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
}

void CborWriter::Int(std::int64_t value) {
    if (value >= 0) {
        Head(0, static_cast<std::uint64_t>(value));
    } else {
        // CBOR stores a negative n as -1 - n, so -500 is written as 499. Adding 1 before negating
        // keeps the smallest int64 from overflowing.
        Head(1, static_cast<std::uint64_t>(-(value + 1)));
    }
}

void CborWriter::Float(float value) {
    out_.push_back(0xfa);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 3; i >= 0; --i)
        out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void CborWriter::Double(double value) {
    out_.push_back(0xfb);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 7; i >= 0; --i)
        out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void CborWriter::Text(std::string_view text) {
    Head(3, text.size());
    Raw(text.data(), text.size());
}

void CborWriter::Value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            Null();
            break;
        case Json::value_t::boolean:
            Bool(value.get<bool>());
            break;
        case Json::value_t::number_integer:
            Int(value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            UInt(value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            // JSON holds its floats as double, so each takes nine bytes here against five through
            // Float.
            Double(value.get<double>());
            break;
        case Json::value_t::string:
            Text(value.get_ref<const std::string&>());
            break;
        case Json::value_t::array:
            BeginArray();
            for (const Json& item : value)
                Value(item);
            End();
            break;
        case Json::value_t::object:
            BeginMap();
            for (const auto& [key, item] : value.items()) {
                Text(key);
                Value(item);
            }
            End();
            break;
        case Json::value_t::binary:
        case Json::value_t::discarded:
            // Still appends one item, so the enclosing array or map stays well formed.
            Null();
            break;
    }
}

}  // namespace engine
