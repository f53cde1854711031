#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Keeps a floating bar or label parallel to the screen, however the view turns.
class LookAtCameraComponent : public engine::Component {
  public:
    // Turn in the late step, after whatever carries the object has moved.
    bool lateUpdate = false;
    engine::Ref<engine::GameObject> target;

    void Face();

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void FindCamera();
};
