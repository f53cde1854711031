#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/RecordReader.h"
#include "engine/content/RecordWriter.h"
#include "engine/content/TypeRegistry.h"
#include "engine/prefs/PrefsStore.h"

namespace Corvel {

// Stored text that cannot be turned back into a value.
class SaveDecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value's record graph as CBOR with field names, encoded as Base64 text under one key.
class SaveExtension {
  public:
    template <class T>
    static void Save(const T& value, const std::string& key, engine::PrefsStore& store,
                     const engine::TypeRegistry& registry) {
        store.SetString(key, Text(value, registry));
    }

    // The stored text of `value`, as Save writes it.
    template <class T>
    static std::string Text(const T& value, const engine::TypeRegistry& registry) {
        return EncodeBytes(engine::RecordWriter(registry).WriteCbor(value));
    }

    // `defaultValue` when the key is absent; SaveDecodeError when the text cannot be read back.
    template <class T>
    static T Load(const std::string& key, T defaultValue, const engine::PrefsStore& store,
                  const engine::TypeRegistry& registry) {
        const auto text = store.Find(key);
        if (!text) return defaultValue;
        const engine::Json graph = Decode(*text);
        try {
            engine::RecordReader(registry, "saved record").Read(graph, defaultValue);
        } catch (const std::exception& e) {
            throw SaveDecodeError(std::string("saved record has the wrong shape: ") + e.what());
        }
        return defaultValue;
    }

    static std::string Encode(const engine::Json& graph);
    static std::string EncodeBytes(const std::vector<std::uint8_t>& cbor);
    static engine::Json Decode(const std::string& text);
};

}  // namespace Corvel
