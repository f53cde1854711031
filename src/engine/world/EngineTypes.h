#pragma once

#include "engine/content/TypeRegistry.h"

namespace engine {

// Every engine component and record that content can name: colliders, rigid bodies, the
// animator, navigation agents and obstacles, Bezier paths, and the graphics types (meshes,
// materials, cameras, lights, UI). Game areas register after it, so their types may build on
// these.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
