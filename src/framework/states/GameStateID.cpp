/*
 * Gives each state id a fixed, readable name.
 */
#include "framework/states/GameStateID.h"

namespace Corvel {

const char* GameStateName(GameStateID id) {
    switch (id) {
        case GameStateID::Loading:
            return "Loading";
        case GameStateID::Menu:
            return "Menu";
        case GameStateID::Game:
            return "Game";
        case GameStateID::Pause:
            return "Pause";
        case GameStateID::Result:
            return "Result";
        case GameStateID::Shop:
            return "Shop";
        case GameStateID::Settings:
            return "Settings";
    }
    // Reached only by a value outside the enumerators, such as 4 cast to GameStateID; with no
    // default case above, compilers can warn when a new id is left out.
    return "Unknown";
}

}  // namespace Corvel
