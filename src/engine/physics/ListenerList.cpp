/*
 * Refills the cached listener list of one object, noting the object and its components version so
 * that Of can tell when the list is out of date.
 */
#include "engine/physics/ListenerList.h"

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace engine {

void ListenerList::Rebuild(const GameObject& object) {
    object_ = &object;
    version_ = object.componentsVersion();
    entries_.clear();
    for (const auto& component : object.components())
        if (auto* listener = dynamic_cast<ContactListener*>(component.get()))
            entries_.push_back({Ref<Component>(component.get()), listener});
}

}  // namespace engine
