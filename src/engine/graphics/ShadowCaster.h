#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// A soft round blob shadow on the ground under the object: at the object's x and z, at the
// height `groundLevel`.
class ShadowCaster : public Component {
  public:
    float radius = 0.5f;
    float opacity = 0.35f;
    float groundLevel = 0.0f;

    BlobShadow shadow() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
