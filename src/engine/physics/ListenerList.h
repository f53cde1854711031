#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class ContactListener;

// The components of one object that are ContactListeners, in component order, each with its
// listener side. Finding that side takes a cast per component, so the list is kept and only
// rebuilt when the object's components have changed since.
class ListenerList {
  public:
    struct Entry {
        Ref<Component> component;
        ContactListener* listener;
    };

    const std::vector<Entry>& Of(const GameObject& object) {
        if (object_ != &object || version_ != object.componentsVersion()) Rebuild(object);
        return entries_;
    }

  private:
    void Rebuild(const GameObject& object);

    std::vector<Entry> entries_;
    const GameObject* object_ = nullptr;
    std::uint32_t version_ = 0;
};

}  // namespace engine
