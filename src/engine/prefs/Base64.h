#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the standard alphabet and "=" padding, on one line.
namespace engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// Only the canonical encoding is accepted: a length that is a multiple of four, alphabet
// characters only, padding only at the end, and zero bits where padding cuts a group short.
// Anything else gives nothing.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace engine::Base64
