#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// The scene's directional light: it shines along the object's forward axis. The game tweens
// `color` (day and night); `ambient` lights what faces away from it.
class MainLight : public Component {
  public:
    Vec3 color{1.0f};
    Vec3 ambient{0.35f};

    DirectionalLight light() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
