#pragma once

#include <string>

namespace engine {

class GameObject;
class Scene;

// The chain of object names from the object's (outermost) canvas down to it, joined by "/";
// empty when the object is in no canvas tree.
std::string FindUiPath(const GameObject& object);
// The object at a UI path. Several objects may share a path; a shown one is preferred, then
// the first in hierarchy order. Null when none matches.
GameObject* FindByUiPath(const Scene& scene, const std::string& path);

}  // namespace engine
