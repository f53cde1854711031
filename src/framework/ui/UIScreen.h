/*
 * Declares the screen component that UIManager drives, with virtual open and close calls so that a
 * derived screen can add its own work.
 */
#pragma once

#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/states/GameStateID.h"

namespace Corvel {

class IUIScreen {
  public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

// A screen: one root object shown and hidden, opened by the states it lists.
class UIScreen : public engine::Component, public IUIScreen {
  public:
    bool shouldOpenWithState = false;
    bool getScreenFromChild = true;
    engine::Ref<engine::GameObject> screen;
    std::vector<GameStateID> statesToOpenWith;
    bool hideElementsOnOpen = false;
    bool showElementsOnHide = false;
    std::vector<engine::Ref<engine::GameObject>> elementsToHideOnOpen;
    std::vector<engine::Ref<engine::GameObject>> elementsToShowOnHide;

    void Open() override;
    void Close() override;
    // UIManager calls this once per screen in its per-class list, before it closes them all; bare
    // UIScreen objects are not called.
    virtual void Subscribe() {}

    bool IsOpen() const { return screen && screen->activeSelf(); }

  protected:
    void Awake() override;

  private:
    friend class UIManager;
    void TryOpenWithState(GameStateID id);

    // Copied from statesToOpenWith in Awake, so later edits to that list don't change which states
    // match.
    std::set<GameStateID> statesMap;
};

}  // namespace Corvel
