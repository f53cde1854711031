#pragma once

#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/content/ReadContext.h"

namespace engine {

class Resources;

// Reads values with their registered fields into existing objects: fields missing from the
// JSON keep their values. Graph mode (a save): unknown fields are skipped, scene references
// ignored, "$id"/"$ref" restore shared records as one object each. Content mode (a config
// file): unknown fields are errors. A wrong shape is a ContentError naming `source` and the
// JSON pointer. One reader per graph: records shared between two Read calls stay shared.
class RecordReader {
  public:
    explicit RecordReader(const TypeRegistry& registry, std::string source = "record",
                          JsonMode mode = JsonMode::Graph, Resources* resources = nullptr)
        : ctx_(registry, mode, std::move(source)) {
        ctx_.SetResources(resources);
    }

    template <class T>
    void Read(const Json& json, T& value) {
        ctx_.IndexIds(json);
        FieldCodec<T>::Read(json, value, ctx_);
    }

  private:
    ReadContext ctx_;
};

}  // namespace engine
