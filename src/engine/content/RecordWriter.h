#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/content/WriteContext.h"

namespace engine {

// Writes values with their registered fields: the save (Graph mode, then Json::to_cbor) or the
// state dump (Dump mode). Shared records get ids across every Write of one writer, so a graph
// written in parts is read back by one RecordReader in the same order.
class RecordWriter {
  public:
    explicit RecordWriter(const TypeRegistry& registry, JsonMode mode = JsonMode::Graph)
        : ctx_(registry, mode) {}

    // Any value with a codec: a record by value, a std::shared_ptr, a vector of them...
    template <class T>
    Json Write(const T& value) {
        return FieldCodec<T>::Write(value, ctx_);
    }
    // A record graph straight to CBOR bytes: what Json::to_cbor(Write(value)) would read back
    // as, without building the JSON tree. Graph mode only.
    template <class T>
    std::vector<std::uint8_t> WriteCbor(const T& value) {
        CborWriter out;
        EmitValue(value, out, ctx_);
        return out.Take();
    }
    // A live component's declared fields, its type name under "type" and "enabled" first.
    Json WriteComponent(const Component& component);

  private:
    WriteContext ctx_;
};

}  // namespace engine
