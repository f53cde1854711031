/*
 * Shows and hides a screen's root object and flips its side elements along with it, once Awake has
 * settled the root and the states that open it.
 */
#include "framework/ui/UIScreen.h"

namespace Corvel {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        // Replaces an authored screen. Without children it is empty, and Open and Close then touch
        // only the side elements.
        const auto& children = gameObject().children();
        screen = children.empty() ? nullptr : children.front();
    }
    statesMap = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
    for (const auto& element : elementsToHideOnOpen)
        if (element) element->SetActive(false);
    if (screen) screen->SetActive(true);
}

void UIScreen::Close() {
    for (const auto& element : elementsToShowOnHide)
        if (element) element->SetActive(true);
    if (screen) screen->SetActive(false);
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap.contains(id)) Open();
}

}  // namespace Corvel
