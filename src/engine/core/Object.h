#pragma once

#include <memory>

namespace engine {

namespace detail {
// Shared liveness flag: handles keep it alive, the object clears it when it is removed.
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of everything a Ref<T> may point at (game objects and components).
class Object {
  public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Life>& life() const { return life_; }
    // Destroy() was called; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

  protected:
    void markDestroyRequested() { destroyRequested_ = true; }
    void markRemoved() { life_->alive = false; }

  private:
    friend class Scene;
    std::shared_ptr<detail::Life> life_;
    bool destroyRequested_ = false;
};

}  // namespace engine
