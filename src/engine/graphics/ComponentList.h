#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The switched-on components of one kind, in the order they were switched on. A component adds
// itself in OnEnable and removes itself in OnDisable, so nobody walks the scene to find them.
template <class T>
class ComponentList {
  public:
    void Add(T& item) {
        if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
    }
    void Remove(T& item) { std::erase(items_, &item); }

    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T*> items_;
};

}  // namespace engine
