#include "engine/physics/ListenerList.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactListener.h"

namespace engine {

bool ListenerList::Matches(const GameObject& object) const {
    const auto& components = object.components();
    if (components.size() != entries_.size()) return false;
    // A removed component's Ref reads empty, so a new one at the same address never matches.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (entries_[i].component.get() != components[i].get()) return false;
    return true;
}

const std::vector<ListenerList::Entry>& ListenerList::Of(const GameObject& object) {
    if (Matches(object)) return entries_;
    entries_.clear();
    for (const auto& component : object.components())
        entries_.push_back(
            {Ref<Component>(component.get()), dynamic_cast<ContactListener*>(component.get())});
    return entries_;
}

}  // namespace engine
