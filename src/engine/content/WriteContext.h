#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/content/Json.h"
#include "engine/content/JsonMode.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class CborWriter;
class GameObject;

// State of one JSON write: the ids given to shared records so far (Graph mode) or the records
// being written (Dump mode, to stop at a cycle).
class WriteContext {
  public:
    WriteContext(const TypeRegistry& registry, JsonMode mode);
    WriteContext(const WriteContext&) = delete;
    WriteContext& operator=(const WriteContext&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    JsonMode mode() const { return mode_; }

    // The fields of an object of `type` as a JSON object, appended to `out`.
    void WriteFields(const TypeInfo& type, const void* object, Json& out);
    Json WriteFields(const TypeInfo& type, const void* object);
    // A record held by std::shared_ptr; `object` points at `staticType`.
    Json WriteShared(const void* object, const TypeInfo& staticType);
    // The same as CBOR, for record graphs: no JSON tree is built.
    void EmitFields(const TypeInfo& type, const void* object, CborWriter& out);
    void EmitShared(const void* object, const TypeInfo& staticType, CborWriter& out);
    // {"path": path from the scene root} or null.
    Json WriteSceneRef(const GameObject* target) const;

  private:
    void EmitFieldEntries(const TypeInfo& type, const void* object, CborWriter& out);
    const TypeInfo& DynamicType(const void* object, const TypeInfo& staticType) const;

    const TypeRegistry& registry_;
    JsonMode mode_;
    std::unordered_map<const void*, std::int64_t> ids_;
    std::int64_t nextId_ = 1;
    std::vector<const void*> open_;
};

}  // namespace engine
