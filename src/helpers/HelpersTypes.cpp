/*
 * Gives the host the helper area: its name together with the callback that registers the helper
 * components under the string names used to look them up.
 */
#include "helpers/HelpersTypes.h"

#include "engine/content/TypeBuilder.h"
#include "helpers/HelperStateMachineSystem.h"
#include "helpers/InvateHelperSystem.h"
#include "helpers/PlayersNames.h"

void RegisterHelpersTypes(engine::TypeRegistry& registry) {
    registry.Component<HelperStateMachineSystem>("HelperStateMachineSystem");
    registry.Component<InvateHelperSystem>("InvateHelperSystem");
    registry.Component<PlayersNames>("PlayersNames");
}

Corvel::GameArea HelpersArea() {
    return {"helpers", RegisterHelpersTypes, nullptr};
}
