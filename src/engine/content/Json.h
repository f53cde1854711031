#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON value of the content system. Objects keep their key order, so a record is written in
// field declaration order, an insertion-ordered map keeps its order, and both survive a CBOR round
// trip (ordered_json::to_cbor / from_cbor). Convert to and from nlohmann::json by assignment.
using Json = nlohmann::ordered_json;

// "a number", "a string", ... for error messages.
const char* JsonKindName(const Json& value);

// Content nests a score of levels; far deeper is a broken file, and the loaders that walk a
// value recursively must never see it.
inline constexpr std::size_t kDeepestJson = 256;
// True when JSON text opens more than `limit` arrays and objects inside each other. Checked
// before parsing: the parser itself copies deep values recursively.
bool NestsDeeperThan(std::string_view text, std::size_t limit);

// Escapes one JSON-pointer token ("~" -> "~0", "/" -> "~1").
std::string JsonPointerToken(const std::string& key);

}  // namespace engine
