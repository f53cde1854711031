#pragma once

#include "data/ResourceType.h"

namespace engine {
class Resources;
}
class ResourceSpot;

namespace gathering {

// The resource of the piece template a spot throws out, read from the template itself (its
// root's PickUpItem, through template instances and their root overrides). A template whose
// root names no resource type gives the field's default, Wood.
::ResourceType SpotResourceType(const ResourceSpot& spot, engine::Resources* resources);

}  // namespace gathering
