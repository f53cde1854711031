/*
 * Looks up a float member by its registered name and returns a reference to the member itself, or
 * a copy from the const overloads. The lookup runs on every call.
 */
#include "lighthouses/ZoneFields.h"

#include <stdexcept>
#include <string>

#include "data/world/Lighthouse.h"
#include "data/world/PosChecker.h"
#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"

namespace {

// Takes a const component yet gives a writable reference, so the by-value const overloads are what
// keep a const object read-only for callers.
template <class T>
float& FloatField(const T& component, const char* name) {
    const engine::TypeRegistry& registry =
        component.scene().template Module<engine::ContentAccess>().registry();
    const engine::TypeInfo& type = registry.Get<T>(engine::TypeKind::Component);
    const engine::FieldRef* ref = type.FindField(name);
    float* value =
        ref ? ref->field->template Get<float>(ref->owner->ComponentPointer(component)) : nullptr;
    // An unknown name and a field that is not a float both end here, before anything is written.
    if (!value)
        throw std::logic_error(type.name() + " has no float field '" + std::string(name) + "'");
    return *value;
}

}  // namespace

float& ZoneScale(Lighthouse& lighthouse) {
    return FloatField(lighthouse, "radius");
}

float ZoneScale(const Lighthouse& lighthouse) {
    return FloatField(lighthouse, "radius");
}

float& PublishedRadius(PosChecker& checker) {
    return FloatField(checker, "m_radius");
}

float PublishedRadius(const PosChecker& checker) {
    return FloatField(checker, "m_radius");
}
