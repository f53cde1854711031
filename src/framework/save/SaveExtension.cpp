#include "framework/save/SaveExtension.h"

#include "engine/prefs/Base64.h"

namespace Corvel {

std::string SaveExtension::Encode(const engine::Json& graph) {
    return EncodeBytes(engine::Json::to_cbor(graph));
}

std::string SaveExtension::EncodeBytes(const std::vector<std::uint8_t>& cbor) {
    return engine::Base64::Encode(cbor);
}

engine::Json SaveExtension::Decode(const std::string& text) {
    const auto bytes = engine::Base64::Decode(text);
    if (!bytes) throw SaveDecodeError("saved text is not Base64");
    engine::Json graph = engine::Json::from_cbor(*bytes, true, false);
    if (graph.is_discarded()) throw SaveDecodeError("saved bytes are not a CBOR record");
    if (!graph.is_object()) throw SaveDecodeError("saved record is not an object");
    return graph;
}

}  // namespace Corvel
