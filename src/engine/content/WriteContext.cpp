/*
 * Turns described objects into JSON trees or directly into CBOR by walking the fields their
 * TypeInfo lists. Each field receives this context along with its value, so nested writing shares
 * the same state. Shared records first have their dynamic type and complete address worked out,
 * and are then numbered, or in Dump mode checked against the records still open. The ids last as
 * long as the context, so a $ref only makes sense beside output from the same context.
 */
#include "engine/content/WriteContext.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/CborWriter.h"
#include "engine/core/GameObject.h"

namespace engine {

WriteContext::WriteContext(const TypeRegistry& registry, JsonMode mode)
    : registry_(registry), mode_(mode) {}

void WriteContext::WriteFields(const TypeInfo& type, const void* object, Json& out) {
    // Any value that is not an object is replaced and lost; an existing object keeps its members
    // and the new ones follow them.
    if (!out.is_object()) out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    const auto& fields = type.fields();
    members.reserve(members.size() + fields.size());
    for (const FieldRef& f : fields) {
        if (mode_ == JsonMode::Graph && f.field->sceneRef()) continue;
        // Field names are unique within a type, so no look-up is needed before adding.
        members.emplace_back(f.field->name(), f.field->Write(type.Upcast(object, *f.owner), *this));
    }
}

Json WriteContext::WriteFields(const TypeInfo& type, const void* object) {
    Json out = Json::object();
    WriteFields(type, object, out);
    return out;
}

const TypeInfo& WriteContext::DynamicType(const void* object, const TypeInfo& staticType) const {
    const std::type_info& dynamic = staticType.DynamicType(object);
    if (std::type_index(dynamic) == staticType.type()) return staticType;
    const TypeInfo* type = registry_.Find(std::type_index(dynamic));
    // The IsA test also refuses a type that is registered without `staticType` among its bases.
    if (!type || !type->IsA(staticType))
        throw std::logic_error(std::string("record type not registered: ") + dynamic.name());
    return *type;
}

void WriteContext::EmitFieldEntries(const TypeInfo& type, const void* object, CborWriter& out) {
    for (const FieldRef& f : type.fields()) {
        // Scene references are left out here whatever mode_ says, as WriteFields does in Graph
        // mode.
        if (f.field->sceneRef()) continue;
        out.Text(f.field->name());
        f.field->Emit(type.Upcast(object, *f.owner), out, *this);
    }
}

void WriteContext::EmitFields(const TypeInfo& type, const void* object, CborWriter& out) {
    out.BeginMap();
    EmitFieldEntries(type, object, out);
    out.End();
}

void WriteContext::EmitShared(const void* object, const TypeInfo& staticType, CborWriter& out) {
    if (!object) {
        out.Null();
        return;
    }
    const TypeInfo& type = DynamicType(object, staticType);
    // Pointers to different bases of one object can differ, so the complete object's address
    // serves as its identity. It is also the address that goes with the dynamic type's fields.
    const void* complete = staticType.MostDerived(const_cast<void*>(object));
    out.BeginMap();
    if (auto it = ids_.find(complete); it != ids_.end()) {
        out.Text("$ref");
        out.Int(it->second);
        out.End();
        return;
    }
    // The id is recorded before the fields are written, so a record that leads back to itself ends
    // in a reference instead of endless recursion: the first record gets $id 1, and a field inside
    // it pointing back becomes {"$ref": 1}.
    ids_.emplace(complete, nextId_);
    out.Text("$id");
    out.Int(nextId_++);
    if (&type != &staticType) {
        out.Text("$type");
        out.Text(type.name());
    }
    EmitFieldEntries(type, complete, out);
    out.End();
}

Json WriteContext::WriteShared(const void* object, const TypeInfo& staticType) {
    if (!object) return nullptr;
    const TypeInfo* type = &DynamicType(object, staticType);
    const void* complete = staticType.MostDerived(const_cast<void*>(object));

    Json out = Json::object();
    if (mode_ == JsonMode::Dump) {
        // Only records on the current path count. One reached through two separate branches is
        // dumped in full twice, while A holding B holding A gives "<cycle>" for the inner A.
        if (std::find(open_.begin(), open_.end(), complete) != open_.end()) return "<cycle>";
    } else {
        if (auto it = ids_.find(complete); it != ids_.end()) return Json{{"$ref", it->second}};
        ids_.emplace(complete, nextId_);
        out["$id"] = nextId_++;
    }
    if (type != &staticType) out["$type"] = type->name();
    open_.push_back(complete);
    WriteFields(*type, complete, out);
    open_.pop_back();
    return out;
}

Json WriteContext::WriteSceneRef(const GameObject* target) const {
    if (!target) return nullptr;
    std::string path = target->name();
    // Builds the path from the object upwards: "Lamp" becomes "Room/Lamp", then "House/Room/Lamp".
    for (const GameObject* p = target->parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return Json{{"path", path}};
}

}  // namespace engine
