/*
 * Walks a JSON document into registered objects while tracking the current place for errors.
 * IndexIds first maps each integer "$id" to its node and path; ReadFields then hands each known
 * key to its field's reader, passing this context along. ReadShared builds records and registers
 * those with an id, and Resolve reads a "$ref" target on demand if it is not built yet. Scopes
 * push and pop path_, which every failure turns into a JSON pointer. Scene references are only
 * queued here, for SceneRefs to resolve later.
 */
#include "engine/content/ReadContext.h"

#include <algorithm>
#include <limits>

#include "engine/content/ContentError.h"

namespace engine {

ReadContext::ReadContext(const TypeRegistry& registry, JsonMode mode, std::string source)
    : registry_(registry), mode_(mode), source_(std::move(source)) {}

ReadContext::Scope ReadContext::At(std::string_view key) {
    // Escaped once here, so Pointer can join the tokens as they are. The returned Scope pops the
    // token when destroyed, so the caller must hold it in a variable while reading below the key.
    path_.push_back(JsonPointerToken(std::string(key)));
    return Scope(*this);
}

ReadContext::Scope ReadContext::At(std::size_t index) {
    path_.push_back(std::to_string(index));
    return Scope(*this);
}

std::string ReadContext::Pointer() const {
    std::string out;
    // The tokens "items" and "0" give "/items/0"; an empty path gives "", which is the whole
    // document.
    for (const std::string& token : path_)
        out += "/" + token;
    return out;
}

void ReadContext::Fail(const std::string& reason) const {
    throw ContentError(source_, Pointer(), reason);
}

void ReadContext::FailType(const Json& value, std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", got " + JsonKindName(value));
}

void ReadContext::IndexIds(const Json& document) {
    // Only the index is replaced; shared_ stays, so a later document can still refer to records
    // built from an earlier one. The index holds addresses of nodes, so the document must stay
    // alive and unmoved while it is read.
    idNodes_.clear();
    IndexNode(document);
}

void ReadContext::IndexNode(const Json& node) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            auto scope = At(i);
            IndexNode(node[i]);
        }
        return;
    }
    if (!node.is_object()) return;
    // An "$id" that is not an integer is passed over here; ReadShared rejects it if the object is
    // read as a record.
    if (auto id = node.find("$id"); id != node.end() && id->is_number_integer()) {
        const std::int64_t n = ReadId(*id);
        if (!idNodes_.emplace(n, IdNode{&node, path_}).second)
            Fail("$id " + std::to_string(n) + " is used twice");
    }
    for (const auto& [key, value] : node.items()) {
        auto scope = At(key);
        IndexNode(value);
    }
}

std::int64_t ReadContext::ReadId(const Json& value) const {
    if (value.is_number_unsigned()) {
        // The cast below would turn larger values negative: 9223372036854775807 is accepted,
        // 9223372036854775808 is refused.
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail("record id out of range");
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    FailType(value, "an integer record id");
}

void ReadContext::ReadFields(const TypeInfo& type, void* object, const Json& value,
                             std::initializer_list<std::string_view> reserved) {
    if (!value.is_object()) FailType(value, "an object");
    for (const auto& [key, item] : value.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        auto scope = At(key);
        const FieldRef* field = type.FindField(key);
        if (!field) {
            if (strict()) Fail(type.name() + " has no field '" + key + "'");
            continue;
        }
        // Skipped before the field's reader runs, so the object keeps whatever reference it
        // already holds.
        if (mode_ != JsonMode::Content && field->field->sceneRef()) continue;
        // A field may belong to a base type, so the pointer is first adjusted from the object's
        // own type to the field's owner.
        field->field->Read(type.Upcast(object, *field->owner), item, *this);
    }
}

std::shared_ptr<void> ReadContext::AsStatic(const SharedRecord& record,
                                            const TypeInfo& staticType) const {
    if (!record.type->IsA(staticType))
        Fail("record is a " + record.type->name() + ", expected a " + staticType.name());
    // Shares ownership with the record's own pointer but points at its staticType part, so the
    // whole record lives as long as any such pointer does.
    return std::shared_ptr<void>(record.object,
                                 record.type->Upcast(record.object.get(), staticType));
}

std::shared_ptr<void> ReadContext::Resolve(std::int64_t id, const TypeInfo& staticType) {
    // A record already built is returned as the same object; otherwise its node is looked up in
    // the index and read now.
    if (auto it = shared_.find(id); it != shared_.end()) return AsStatic(it->second, staticType);
    auto node = idNodes_.find(id);
    if (node == idNodes_.end()) Fail("$ref " + std::to_string(id) + " names no record");
    // Read it where it stands, so that its own errors point there.
    std::vector<std::string> here = std::move(path_);
    path_ = node->second.path;
    std::shared_ptr<void> out = ReadShared(*node->second.node, staticType);
    path_ = std::move(here);
    return out;
}

std::shared_ptr<void> ReadContext::ReadShared(const Json& value, const TypeInfo& staticType) {
    if (value.is_null()) return nullptr;
    if (!value.is_object()) FailType(value, "an object or null");

    if (auto ref = value.find("$ref"); ref != value.end()) {
        if (value.size() != 1) Fail("a $ref stands alone");
        auto scope = At("$ref");
        return Resolve(ReadId(*ref), staticType);
    }

    // Without "$type" the record is created as the static type itself; a named type must be a
    // registered record that derives from it or equals it.
    const TypeInfo* type = &staticType;
    if (auto name = value.find("$type"); name != value.end()) {
        auto scope = At("$type");
        if (!name->is_string()) FailType(*name, "a type name");
        type = registry_.Find(name->get<std::string>());
        if (!type || type->kind() != TypeKind::Record)
            Fail("unknown record type '" + name->get<std::string>() + "'");
        if (!type->IsA(staticType)) Fail(type->name() + " is not a " + staticType.name());
    }
    if (!type->creatable()) Fail("record type " + type->name() + " cannot be created");

    std::int64_t id = 0;
    const bool hasId = value.contains("$id");
    if (hasId) {
        auto scope = At("$id");
        id = ReadId(value["$id"]);
        // In [{"$ref": 1}, {"$id": 1}] the first element already built the record from the second
        // one's node. Reaching that node again finds the same address and returns the same object;
        // a different address means another record took the id.
        if (auto it = shared_.find(id); it != shared_.end()) {
            if (it->second.node != &value) Fail("$id " + std::to_string(id) + " is used twice");
            return AsStatic(it->second, staticType);  // read already through an earlier $ref
        }
    }
    SharedRecord record{type->MakeRecord(), type, &value};
    // Registered before its fields are read: a record may reach itself.
    if (hasId) shared_.emplace(id, record);
    // Both keys were handled above and are not fields; strict mode would reject them as unknown.
    ReadFields(*type, record.object.get(), value, {"$id", "$type"});
    return AsStatic(record, staticType);
}

void ReadContext::ReadSceneRef(const Json& value, std::string expected, SceneRefs::Assign assign,
                               const std::function<void()>& clear) {
    if (mode_ != JsonMode::Content) return;
    if (value.is_null()) {
        clear();
        return;
    }
    if (!value.is_object()) FailType(value, "a scene reference {\"path\": ...} or null");
    for (const auto& [key, item] : value.items())
        if (key != "path") {
            auto scope = At(key);
            Fail("a scene reference has only a \"path\"");
        }
    auto path = value.find("path");
    if (path == value.end()) Fail("a scene reference needs a \"path\"");
    {
        auto scope = At("path");
        if (!path->is_string()) FailType(*path, "a string");
    }
    if (!sceneRefs_ || !refRoot_) Fail("scene references cannot be read here");
    // The path is looked up later, when this context has moved on, so the source and pointer are
    // captured now. The "path" scope has closed, so the pointer names the reference object itself.
    sceneRefs_->Defer(SceneRefs::Pending{refRoot_, path->get<std::string>(), std::move(expected),
                                         std::move(assign), source_, Pointer()});
}

}  // namespace engine
