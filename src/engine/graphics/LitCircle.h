#pragma once

#include "engine/core/Component.h"

namespace engine {

// Lights the world in a circle around the object: writes its position and radius into the shader
// globals "_ObjPos<slot>" and "_Radius<slot>" every frame while switched on, and a radius of 0
// when switched off. The game's own lights write those globals themselves; this is for scenes
// that only need a lit spot.
class LitCircle : public Component {
  public:
    int slot = 1;  // 1-based
    float radius = 3.0f;

  protected:
    void OnEnable() override { Publish(); }
    void LateUpdate() override { Publish(); }
    void OnDisable() override;

  private:
    void Publish();
};

}  // namespace engine
