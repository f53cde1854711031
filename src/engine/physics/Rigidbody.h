#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks its object and the colliders below it as one solid body: two solid (non-trigger)
// colliders report collision enter and exit when at least one of them has a body. There is no
// dynamics; `isKinematic` is kept for the game to read. Only an active and enabled body counts,
// and it tells the scene's PhysicsWorld when it starts and stops counting.
class Rigidbody : public Component {
  public:
    bool isKinematic = false;

  private:
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
