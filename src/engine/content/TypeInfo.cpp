/*
 * Answers questions about a registered type at run time, mostly by walking the chain of base types
 * from the type itself upwards. Creation and pointer conversion go through hooks that
 * TypeBuilder.h fills in, and a missing hook is a std::logic_error.
 */
#include "engine/content/TypeInfo.h"

#include <stdexcept>

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, which works because a TypeInfo cannot be copied.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const std::vector<FieldRef>& TypeInfo::fields() const {
    std::size_t total = 0;
    for (const TypeInfo* t = this; t; t = t->base_)
        total += t->ownRefs_.size();
    // Fields are added but not removed, so comparing counts is enough to notice a change, even in
    // a base. With 2 base fields and 3 own ones the list holds 5; one more in the base makes the
    // total 6 and the list is rebuilt. A rebuild invalidates iterators into the list.
    if (allFields_.size() != total) {
        allFields_ = base_ ? base_->fields() : std::vector<FieldRef>{};
        allFields_.insert(allFields_.end(), ownRefs_.begin(), ownRefs_.end());
    }
    return allFields_;
}

const FieldRef* TypeInfo::FindField(std::string_view name) const {
    const std::string key(name);
    for (const TypeInfo* t = this; t; t = t->base_)
        if (auto it = t->ownIndex_.find(key); it != t->ownIndex_.end())
            return &t->ownRefs_[it->second];
    return nullptr;
}

// Moves one base at a time, since each step may shift the address. Reaching the end of the chain
// means `ancestor` is not a base.
void* TypeInfo::Upcast(void* object, const TypeInfo& ancestor) const {
    const TypeInfo* t = this;
    while (t != &ancestor) {
        if (!t->base_) throw std::logic_error(name_ + " is not a " + ancestor.name_);
        object = t->toBase_(object);
        t = t->base_;
    }
    return object;
}

std::shared_ptr<void> TypeInfo::MakeRecord() const {
    if (!makeRecord_) throw std::logic_error("record type " + name_ + " cannot be created");
    return makeRecord_();
}

Component& TypeInfo::AddComponentTo(GameObject& object) const {
    if (!addComponent_) throw std::logic_error("component type " + name_ + " cannot be created");
    return addComponent_(object);
}

void* TypeInfo::ComponentPointer(const Component& component) const {
    if (!fromComponent_) throw std::logic_error(name_ + " is not a component type");
    return fromComponent_(const_cast<Component*>(&component));
}

const EnumEntry* TypeInfo::FindEnum(std::string_view name) const {
    for (const EnumEntry& e : enumEntries_)
        if (e.name == name) return &e;
    return nullptr;
}

const EnumEntry* TypeInfo::FindEnum(std::int64_t value) const {
    for (const EnumEntry& e : enumEntries_)
        if (e.value == value) return &e;
    return nullptr;
}

void TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
    const std::string& name = field->name();
    if (FindField(name))
        throw std::logic_error("field " + name_ + "." + name + " is declared twice");
    // The size before the push is the index the new field will get. own_, ownRefs_ and ownIndex_
    // must stay in step.
    ownIndex_.emplace(name, own_.size());
    own_.push_back(std::move(field));
    ownRefs_.push_back(FieldRef{own_.back().get(), this});
}

}  // namespace engine
