/*
 * Counts the pile point's children against the capacity; a count equal to it means full.
 */
#include "data/world/HelperBuilding.h"

bool HelperBuilding::HasSlotForResource() const {
    if (!pointForCollectResource_) return false;
    return static_cast<std::int64_t>(pointForCollectResource_->children().size()) <
           resourceCapacity_;
}
