#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Json.h"
#include "engine/content/JsonMode.h"
#include "engine/content/SceneRefs.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class GameObject;
class Resources;

// State of one JSON read: where in the document we are (for errors), the shared records met so
// far ("$id" / "$ref"), and the collaborators that references need.
class ReadContext {
  public:
    ReadContext(const TypeRegistry& registry, JsonMode mode, std::string source);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    JsonMode mode() const { return mode_; }
    // Unknown fields are errors (authored content) rather than skipped (saves).
    bool strict() const { return mode_ == JsonMode::Content; }
    const std::string& source() const { return source_; }

    // Asset references are resolved (and must exist) when Resources are given.
    Resources* resources() const { return resources_; }
    void SetResources(Resources* resources) { resources_ = resources; }
    // Scene references can be read only with a place to resolve them and the file's root.
    SceneRefs* sceneRefs() const { return sceneRefs_; }
    void SetSceneRefs(SceneRefs* refs, GameObject* root) {
        sceneRefs_ = refs;
        refRoot_ = root;
    }

    // Descends into a key or index for as long as the scope lives.
    class [[nodiscard]] Scope {
      public:
        explicit Scope(ReadContext& ctx) : ctx_(ctx) {}
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ReadContext& ctx_;
    };
    Scope At(std::string_view key);
    Scope At(std::size_t index);
    std::string Pointer() const;

    // Throw ContentError at the current place.
    [[noreturn]] void Fail(const std::string& reason) const;
    // "expected <expected>, got <kind of value>".
    [[noreturn]] void FailType(const Json& value, std::string_view expected) const;

    // Notes every "$id" of the document, so that a "$ref" met before its record (or one whose
    // record sits under a field this program no longer has) still finds it.
    void IndexIds(const Json& document);

    // Reads the fields of an object of `type` from a JSON object; keys in `reserved` belong to
    // the caller.
    void ReadFields(const TypeInfo& type, void* object, const Json& value,
                    std::initializer_list<std::string_view> reserved = {});
    // A record held by std::shared_ptr: null, {"$ref": n}, or an object with an optional "$id"
    // and "$type". The result points at `staticType`.
    std::shared_ptr<void> ReadShared(const Json& value, const TypeInfo& staticType);

    // {"path": "A/B"} or null. Content mode only; ignored otherwise.
    void ReadSceneRef(const Json& value, std::string expected, SceneRefs::Assign assign,
                      const std::function<void()>& clear);

  private:
    struct SharedRecord {
        std::shared_ptr<void> object;  // points at `type`, the record's dynamic type
        const TypeInfo* type;
        const Json* node;
    };
    struct IdNode {
        const Json* node;
        std::vector<std::string> path;
    };

    void IndexNode(const Json& node);
    std::int64_t ReadId(const Json& value) const;
    std::shared_ptr<void> Resolve(std::int64_t id, const TypeInfo& staticType);
    std::shared_ptr<void> AsStatic(const SharedRecord& record, const TypeInfo& staticType) const;

    const TypeRegistry& registry_;
    JsonMode mode_;
    std::string source_;
    Resources* resources_ = nullptr;
    SceneRefs* sceneRefs_ = nullptr;
    GameObject* refRoot_ = nullptr;
    std::vector<std::string> path_;  // JSON pointer tokens, escaped
    std::unordered_map<std::int64_t, SharedRecord> shared_;
    std::unordered_map<std::int64_t, IdNode> idNodes_;
};

}  // namespace engine
