#pragma once

namespace engine {

// What a JSON value is for; the codecs differ only where these differ.
//  Content: authored files. Strict: unknown fields are errors; scene references are paths
//           resolved after the tree is built; quaternions are Euler degrees.
//  Graph:   a record graph (the save). Lenient on unknown fields; scene references are neither
//           written nor read; shared records carry "$id" and later "$ref"; floats exact.
//  Dump:    the state snapshot. Write only: everything written, shared records in full at each
//           place, scene references as {"path": scene path}, floats in shortest decimal form.
enum class JsonMode { Content, Graph, Dump };

}  // namespace engine
