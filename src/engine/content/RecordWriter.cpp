/*
 * Turns a live component into a JSON object, looking up its type in the registry first; an
 * unregistered component throws before anything is written.
 */
#include "engine/content/RecordWriter.h"

#include <stdexcept>

namespace engine {

Json RecordWriter::WriteComponent(const Component& component) {
    const TypeInfo* type = ctx_.registry().TypeOf(component);
    if (!type)
        throw std::logic_error(std::string("component type not registered: ") +
                               typeid(component).name());
    Json out = {{"type", type->name()}, {"enabled", component.enabled()}};
    ctx_.WriteFields(*type, type->ComponentPointer(component), out);
    return out;
}

}  // namespace engine
