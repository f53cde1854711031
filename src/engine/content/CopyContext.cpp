/*
 * Copies records field by field for a clone and remembers every shared record it has copied.
 * CopyFields calls the field codecs, which may come back into CopyShared, so a whole graph is
 * copied by recursion.
 */
#include "engine/content/CopyContext.h"

#include <stdexcept>

namespace engine {

Object* CopyContext::Mapped(const Object* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
}

// A field may belong to a base of `type`, so both pointers are first moved to the part that owns
// it.
void CopyContext::CopyFields(const TypeInfo& type, const void* from, void* to) {
    for (const FieldRef& f : type.fields())
        f.field->Copy(type.Upcast(from, *f.owner), type.Upcast(to, *f.owner), *this);
}

std::shared_ptr<void> CopyContext::CopyShared(const void* object, const TypeInfo& staticType) {
    if (!object) return nullptr;
    // Keyed by the complete object's address, so a record reached through different base pointers
    // is found as one.
    const void* complete = staticType.MostDerived(const_cast<void*>(object));
    if (auto it = records_.find(complete); it != records_.end()) {
        const Copied& c = it->second;
        // Shares ownership of the whole copy but points at its `staticType` part.
        return std::shared_ptr<void>(c.object, c.type->Upcast(c.object.get(), staticType));
    }
    const TypeInfo* type = registry_.Find(std::type_index(staticType.DynamicType(object)));
    if (!type || !type->IsA(staticType))
        throw std::logic_error(std::string("record type not registered: ") +
                               staticType.DynamicType(object).name());
    // Noted before its fields are copied: a record may reach itself.
    const Copied c{type->MakeRecord(), type};
    records_.emplace(complete, c);
    CopyFields(*type, complete, c.object.get());
    return std::shared_ptr<void>(c.object, c.type->Upcast(c.object.get(), staticType));
}

}  // namespace engine
