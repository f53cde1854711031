#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

// Writes CBOR (RFC 8949) straight into a byte buffer, so a large record graph is encoded
// without first building a JSON tree. Maps and arrays use the indefinite-length form; floats
// are written as single precision, which holds a float exactly.
class CborWriter {
  public:
    void BeginMap() { out_.push_back(0xbf); }
    void BeginArray() { out_.push_back(0x9f); }
    void End() { out_.push_back(0xff); }

    void Null() { out_.push_back(0xf6); }
    void Bool(bool value) { out_.push_back(value ? 0xf5 : 0xf4); }
    void Int(std::int64_t value);
    void UInt(std::uint64_t value) { Head(0, value); }
    void Float(float value);
    void Double(double value);
    void Text(std::string_view text);
    // Any JSON value, for the few field kinds that only know how to write JSON.
    void Value(const Json& value);

    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    void Head(std::uint8_t major, std::uint64_t argument);
    void Raw(const void* data, std::size_t size);

    std::vector<std::uint8_t> out_;
};

}  // namespace engine
