/*
 * Tells the engine's type registry which gathering components exist, under which names, and which
 * of their fields can be authored, then bundles that step with the dump sections into one
 * GameArea.
 */
#include "gathering/GatheringTypes.h"

#include "engine/content/TypeBuilder.h"
#include "framework/ui/UIScreen.h"
#include "gathering/GatheringDump.h"
#include "gathering/inventory/GameUIScreen.h"
#include "gathering/inventory/InventorySystem.h"
#include "gathering/inventory/PickupSystem.h"
#include "gathering/joystick/JoystickMono.h"
#include "gathering/joystick/JoystickSystem.h"
#include "gathering/joystick/JoystickUIScreen.h"
#include "gathering/mining/MineningSystem.h"
#include "gathering/mining/PlayerInteractionSystem.h"
#include "gathering/mining/RefreshResourceSpotSystem.h"
#include "gathering/movement/PlayerMovmentSystem.h"
#include "gathering/movement/PlayerRotateSystem.h"

// The string is the name that authored data uses, and it differs from the member's own spelling.
void JoystickUIScreen::Describe(engine::TypeBuilder<JoystickUIScreen>& type) {
    type.Base<Corvel::UIScreen>().Field("JoystickMono", &JoystickUIScreen::joystickMono_);
}

void RegisterGatheringTypes(engine::TypeRegistry& registry) {
    registry.Component<JoystickMono>("JoystickMono");
    registry.Component<JoystickUIScreen>("JoystickUIScreen");
    // GameUIScreen has no Describe of its own, so its base and fields are chained here.
    // InventorySystem skips a text that is left unset.
    registry.Component<GameUIScreen>("GameUIScreen")
        .Base<Corvel::UIScreen>()
        .Field("InventoryCapacityText", &GameUIScreen::InventoryCapacityText)
        .Field("MoneyCounterText", &GameUIScreen::MoneyCounterText)
        .Field("WoodCounterText", &GameUIScreen::WoodCounterText)
        .Field("StoneCounterText", &GameUIScreen::StoneCounterText);

    // Scenes refer to these strings, so renaming a class must leave its string as it is, odd
    // spelling included.
    registry.Component<JoystickSystem>("JoystickSystem");
    registry.Component<PlayerMovmentSystem>("PlayerMovmentSystem");
    registry.Component<PlayerRotateSystem>("PlayerRotateSystem");
    registry.Component<PlayerInteractionSystem>("PlayerInteractionSystem");
    registry.Component<MineningSystem>("MineningSystem");
    registry.Component<RefreshResourceSpotSystem>("RefreshResourceSpotSystem");
    registry.Component<PickupSystem>("PickupSystem");
    registry.Component<InventorySystem>("InventorySystem");
}

// Only hands over the two functions; neither runs until the holder of the area calls it.
Corvel::GameArea GatheringArea() {
    return {"gathering", RegisterGatheringTypes, AddGatheringSections};
}
