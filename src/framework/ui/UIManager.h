#pragma once

#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/states/GameStateID.h"
#include "framework/ui/UIScreen.h"

namespace Corvel {

// Registry of every screen; opens and closes them with the game states. Starts before the
// root component so the screens are registered and injectable when start-up runs.
class UIManager : public engine::Component {
  public:
    static constexpr int kExecutionOrder = -2000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    static std::vector<engine::Ref<UIScreen>> uiScreens;
    // In the order found, one per concrete class.
    static std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> uiScreensByType;

    static void OpenScreen(std::type_index type);
    static void CloseScreen(std::type_index type);
    static void CloseAllScreens();
    template <class T>
    static T& GetUIScreen() {
        UIScreen* screen = Find(typeid(T));
        if (!screen) throw std::out_of_range("no screen registered for this class");
        return static_cast<T&>(*screen);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    static UIScreen* Find(std::type_index type);
    static void TryOpenScreenWithState(GameStateID id);
};

}  // namespace Corvel
