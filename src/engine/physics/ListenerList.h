#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class ContactListener;
class GameObject;

// The components of one object, each with its ContactListener side when it has one. Finding
// that side takes a cast per component, so the list is kept and only rebuilt when the object's
// components have changed since.
class ListenerList {
  public:
    struct Entry {
        Ref<Component> component;
        ContactListener* listener;  // null: not a listener
    };

    const std::vector<Entry>& Of(const GameObject& object);

  private:
    bool Matches(const GameObject& object) const;

    std::vector<Entry> entries_;
};

}  // namespace engine
