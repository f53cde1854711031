/*
 * Gathers the scene's screens into two static lists on start, then drives them from the root's
 * state events: an exit closes every screen, an entry opens those that list the new state. The
 * per-class list serves injection and lookups by exact class. The plain list also holds bare
 * UIScreen objects, which follow the states but can't be found by type.
 */
#include "framework/ui/UIManager.h"

#include "engine/core/Scene.h"
#include "framework/boot/Bootstrap.h"

namespace Corvel {

std::vector<engine::Ref<UIScreen>> UIManager::uiScreens;
std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> UIManager::uiScreensByType;

void UIManager::Start() {
    uiScreens.clear();
    uiScreensByType.clear();
    for (UIScreen* screen : scene().FindObjectsOfType<UIScreen>())
        uiScreens.push_back(screen);
    for (const auto& screen : uiScreens) {
        const std::type_index type = typeid(*screen);
        // Bare UIScreen objects may repeat, so they stay out of the per-class list and its
        // duplicate check.
        if (type == typeid(UIScreen)) continue;
        if (Find(type)) throw std::logic_error("two screens of one class in the scene");
        uiScreensByType.emplace_back(type, screen);
    }
    Bootstrap* root = Bootstrap::Instance();
    for (const auto& [type, screen] : uiScreensByType) {
        if (root) root->itemsToInject.push_back({nullptr, screen});
        screen->Subscribe();
    }
    if (root) {
        root->StateEnterEvent.Add([](GameStateID id) { TryOpenScreenWithState(id); });
        root->StateExitEvent.Add([](GameStateID) { CloseAllScreens(); });
    }
    // Screens start closed, whatever the scene had active; a later state entry opens the matching
    // ones.
    CloseAllScreens();
}

void UIManager::OnDestroy() {
    uiScreens.clear();
    uiScreensByType.clear();
}

UIScreen* UIManager::Find(std::type_index type) {
    for (const auto& [known, screen] : uiScreensByType)
        if (known == type) return screen.get();
    return nullptr;
}

void UIManager::OpenScreen(std::type_index type) {
    if (UIScreen* screen = Find(type)) screen->Open();
}

void UIManager::CloseScreen(std::type_index type) {
    if (UIScreen* screen = Find(type)) screen->Close();
}

void UIManager::CloseAllScreens() {
    for (const auto& screen : uiScreens)
        if (screen) screen->Close();
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    for (const auto& screen : uiScreens)
        if (screen) screen->TryOpenWithState(id);
}

}  // namespace Corvel
