#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "framework/utils/TypeName.h"

namespace Corvel {

// Base of a component that exists once per scene: `class Bootstrap : public Singleton<Bootstrap>`.
// When it wakes it removes every other T in the scene (inactive ones too), logging an error for
// each, and becomes Instance. Instance reads empty once that component is destroyed, which is
// also how it clears when the application quits and the scene goes.
//
// Awake and OnDestroy are taken; a derived class hooks in through OnSingletonAwake and
// OnSingletonDestroy.
template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() { return instance_.get(); }

  protected:
    static void SetInstance(T* instance) { instance_ = engine::Ref<T>(instance); }

    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

    void Awake() final {
        // A duplicate removed by an earlier instance may still be woken in the same pass.
        if (destroyRequested() || gameObject().destroyRequested()) return;
        RemoveDuplicates();
        SetInstance(static_cast<T*>(this));
        OnSingletonAwake();
    }

    void OnDestroy() final {
        if (instance_.get() == this) instance_.Reset();
        OnSingletonDestroy();
    }

  private:
    void RemoveDuplicates() {
        engine::Scene& scene = this->scene();
        for (T* other : scene.FindObjectsOfType<T>(true)) {
            if (other == this || other->gameObject().destroyRequested()) continue;
            engine::GameObject& object = other->gameObject();
            scene.log().Error("Found duplicate Singleton in scene hierarchy. Type of: " +
                              ClassName<T>() + " and GO name: " + object.name() + "!");
            // The component goes now so nothing finds it again; its object follows, unless
            // that would take this one down with it.
            scene.Destroy(static_cast<engine::Component&>(*other));
            if (!HoldsThis(object)) scene.Destroy(object);
        }
    }

    bool HoldsThis(const engine::GameObject& object) const {
        for (const engine::GameObject* o = &gameObject(); o; o = o->parent())
            if (o == &object) return true;
        return false;
    }

    static inline engine::Ref<T> instance_;
};

}  // namespace Corvel
