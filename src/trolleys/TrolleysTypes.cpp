/*
 * Registers the trolley system by name, with no fields, and pairs that with its dump writer for
 * the host.
 */
#include "trolleys/TrolleysTypes.h"

#include "engine/content/TypeBuilder.h"
#include "trolleys/TrolleySystem.h"
#include "trolleys/TrolleysDump.h"

void RegisterTrolleysTypes(engine::TypeRegistry& registry) {
    registry.Component<TrolleySystem>("TrolleySystem");
}

Corvel::GameArea TrolleysArea() {
    return {"trolleys", RegisterTrolleysTypes, AddTrolleysSections};
}
