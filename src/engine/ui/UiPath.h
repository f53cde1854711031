#pragma once

#include <string>

namespace engine {

class GameObject;
class Scene;

// Implemented by a component whose object the world-space canvases below it belong to (a
// building, a unit): their UI paths start at that object rather than at the canvas, so the same
// panel over two buildings has two paths. The component derives from Component and from this.
class WorldUiOwner {
  public:
    virtual ~WorldUiOwner() = default;
};

// The chain of object names down to the object, joined by "/". It starts at the object's
// (outermost) canvas; for a world-space canvas, at the nearest object at or above the canvas
// that carries a WorldUiOwner, when one does. Empty when the object is in no canvas tree.
std::string FindUiPath(const GameObject& object);
// The object at a UI path, within a canvas tree. Several objects may share a path; a shown one
// is preferred, then the first in hierarchy order. Null when none matches.
GameObject* FindByUiPath(const Scene& scene, const std::string& path);

}  // namespace engine
