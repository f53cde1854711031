#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/states/GameState.h"

namespace Corvel {

// Marks a state object; its systems are the system components on it and its active
// descendants, in hierarchy order.
class GameStateComponent : public engine::Component {
  public:
    GameStateID id = GameStateID::Loading;
    bool useAdditionalStates = false;
    std::vector<GameStateID> additionalStatesInTheBegining;
    std::vector<GameStateID> additionalStatesInTheEnd;
    std::vector<std::string> systemNames;

    GameStateID ID() const { return id; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    const std::vector<GameStateID>& AdditionalStatesInTheBegining() const {
        return additionalStatesInTheBegining;
    }
    const std::vector<GameStateID>& AdditionalStatesInTheEnd() const {
        return additionalStatesInTheEnd;
    }

    std::shared_ptr<GameState> CreateState();
    std::shared_ptr<GameState> GetState() { return state ? state : CreateState(); }

  private:
    std::shared_ptr<GameState> state;
};

}  // namespace Corvel
