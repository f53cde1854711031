#pragma once

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneModule.h"

namespace engine {

// Hands the host's type registry and content folder (which outlive scene reloads) to the scene.
class ContentAccess : public SceneModule {
  public:
    ContentAccess(const TypeRegistry& registry, Resources* resources)
        : registry_(registry), resources_(resources) {}
    const TypeRegistry& registry() const { return registry_; }
    Resources* resources() const { return resources_; }

  private:
    const TypeRegistry& registry_;
    Resources* resources_;
};

}  // namespace engine
