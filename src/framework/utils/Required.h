#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/utils/TypeName.h"

namespace Corvel {

// True when `value` (a Ref, a pointer or a shared pointer) is set. Otherwise logs once, naming
// the holder and the field, and returns false so the caller stops the operation: a level that
// lacks a reference says so instead of quietly doing nothing.
template <class T>
bool Required(engine::Log& log, const T& value, std::string_view holder, std::string_view field) {
    if (value) return true;
    log.ErrorOnce(std::string(holder) + ": " + std::string(field) + " is not set");
    return false;
}

// The same for a field of a component, named as "Class on 'object'".
template <class T>
bool Required(const engine::Component& holder, const T& value, std::string_view field) {
    if (value) return true;
    return Required(holder.scene().log(), value,
                    ClassNameOf(typeid(holder)) + " on '" + holder.gameObject().name() + "'",
                    field);
}

}  // namespace Corvel
