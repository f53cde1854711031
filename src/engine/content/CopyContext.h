#pragma once

#include <memory>
#include <unordered_map>

#include "engine/content/TypeRegistry.h"

namespace engine {

class Object;

// State of one clone: which originals map to which copies. Scene references to a mapped
// original are re-pointed to its copy; others stay. Records held by std::shared_ptr are copied
// deeply, each once, so records shared inside the clone stay shared between the copies.
class CopyContext {
  public:
    explicit CopyContext(const TypeRegistry& registry) : registry_(registry) {}
    CopyContext(const CopyContext&) = delete;
    CopyContext& operator=(const CopyContext&) = delete;

    const TypeRegistry& registry() const { return registry_; }

    void MapObject(const Object& original, Object& copy) { objects_[&original] = &copy; }
    // nullptr when `original` lies outside what is being cloned.
    Object* Mapped(const Object* original) const;

    // Copies the fields of `type` from one object of that type to another.
    void CopyFields(const TypeInfo& type, const void* from, void* to);
    // The copy of a shared record (`object` points at `staticType`; so does the result).
    std::shared_ptr<void> CopyShared(const void* object, const TypeInfo& staticType);

  private:
    struct Copied {
        std::shared_ptr<void> object;  // points at `type`, the dynamic type
        const TypeInfo* type;
    };

    const TypeRegistry& registry_;
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const void*, Copied> records_;
};

}  // namespace engine
