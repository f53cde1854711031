#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/states/GameStateID.h"
#include "framework/states/GameSystem.h"

namespace engine {
class Scene;
}

namespace Corvel {

// A game state: its systems in state order and, per callback, the systems that override it.
class GameState : public std::enable_shared_from_this<GameState> {
  public:
    using SystemList = std::vector<engine::Ref<GameSystem>>;

    struct Data {
        SystemList GameStartingSystems;
        SystemList StateEnteringSystems;
        SystemList InitingSystems;
        SystemList UpdatingSystems;
        SystemList LateUpdatingSystems;
        SystemList FixedUpdatingSystems;
        SystemList StateExitingSystems;
        SystemList GameEndingSystems;
    };

    // The per-frame lists are filled at the end of the current frame of `scene`, so nothing
    // gets OnUpdate on the frame the state was built in.
    static std::shared_ptr<GameState> Create(GameStateID id, SystemList systems,
                                             engine::Scene& scene);

    GameStateID ID() const { return id_; }
    const std::vector<GameState*>& StatesIncludingSubstates() const { return included_; }
    const SystemList& Systems() const { return systems_; }
    const Data& data() const { return data_; }

    void JoinStates(const std::vector<GameState*>& statesInTheBegining,
                    const std::vector<GameState*>& statesInTheEnd);

    void GameStart();
    void Init();
    void GameEnd();
    void EnterState(GameStateID id);
    void ExitState(GameStateID id);

    void Update();
    void LateUpdate();
    void FixedUpdate();

  private:
    GameState(GameStateID id, SystemList systems);
    void PrepareOnceLists();
    void PreparePerFrameLists();

    GameStateID id_;
    std::vector<GameState*> included_;
    SystemList systems_;
    Data data_;
};

}  // namespace Corvel
