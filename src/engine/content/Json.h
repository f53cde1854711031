#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON value of the content system. Objects keep their key order, so a record is written in
// field declaration order, an insertion-ordered map keeps its order, and both survive a CBOR round
// trip (ordered_json::to_cbor / from_cbor). Convert to and from nlohmann::json by assignment.
using Json = nlohmann::ordered_json;

// "a number", "a string", ... for error messages.
const char* JsonKindName(const Json& value);

// Escapes one JSON-pointer token ("~" -> "~0", "/" -> "~1").
std::string JsonPointerToken(const std::string& key);

}  // namespace engine
