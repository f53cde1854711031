#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// Behaviour attached to a game object. The scene calls the lifecycle methods:
// Awake once when the object is first active, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start before the first Update, then every frame
// Update and LateUpdate, FixedUpdate every fixed step, and OnDestroy when it is removed.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lower runs earlier within each frame callback; ties keep hierarchy order.
    virtual int ExecutionOrder() const { return 0; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The empty defaults tell the scene, which then stops calling them.
    virtual void Update() { silent_ |= kSilentUpdate; }
    virtual void LateUpdate() { silent_ |= kSilentLateUpdate; }
    virtual void FixedUpdate() { silent_ |= kSilentFixedUpdate; }
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;

    enum : unsigned char {
        kSilentUpdate = 1,
        kSilentLateUpdate = 2,
        kSilentFixedUpdate = 4,
    };

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;         // OnEnable delivered without a matching OnDisable
    unsigned char silent_ = 0;  // the frame callbacks left as they are in this class
};

}  // namespace engine
