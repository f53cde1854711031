/*
 * Runs a state's systems callback by callback, calling only those that report overriding it. The
 * constructor fills the lists for the one-time, enter and exit callbacks, while Create defers
 * filling the per-frame ones through the scene. GameStart, Init, GameEnd and the update methods
 * walk included_, which starts as this state alone and grows in JoinStates. Entering and leaving
 * call only this state's own systems, though EnterState first runs Init over the included states
 * as well.
 */
#include "framework/states/GameState.h"

#include "engine/core/Scene.h"

namespace Corvel {

namespace {

// Keeps the order of the given systems, since that is the order they are later called in, and
// drops empty refs.
GameState::SystemList Overriding(const GameState::SystemList& systems, unsigned callback) {
    GameState::SystemList out;
    for (const auto& s : systems)
        if (s && (s->OverriddenCallbacks() & callback)) out.push_back(s);
    return out;
}

template <class Call>
void CallAll(const GameState::SystemList& list, Call call) {
    for (const auto& s : list)
        if (s) call(*s);
}

// Calls once, then forgets the list, so a state included twice initialises its systems once.
template <class Call>
void CallOnce(GameState::SystemList& list, Call call) {
    // The list is emptied before the calls, so a callback that leads back to the same list finds
    // nothing left to run.
    auto taken = std::move(list);
    list.clear();
    CallAll(taken, call);
}

}  // namespace

GameState::GameState(GameStateID id, SystemList systems)
    : id_(id), included_{this}, systems_(std::move(systems)) {
    PrepareOnceLists();
}

std::shared_ptr<GameState> GameState::Create(GameStateID id, SystemList systems,
                                             engine::Scene& scene) {
    std::shared_ptr<GameState> state(new GameState(id, std::move(systems)));
    // The weak pointer keeps the deferred call from prolonging the state's life; if the state is
    // gone by then, nothing is filled.
    std::weak_ptr<GameState> weak = state;
    scene.Defer([weak] {
        if (auto s = weak.lock()) s->PreparePerFrameLists();
    });
    return state;
}

void GameState::PrepareOnceLists() {
    data_.GameStartingSystems = Overriding(systems_, kOnGameStart);
    data_.StateEnteringSystems = Overriding(systems_, kOnStateEnter);
    data_.InitingSystems = Overriding(systems_, kOnInit);
    data_.StateExitingSystems = Overriding(systems_, kOnStateExit);
    data_.GameEndingSystems = Overriding(systems_, kOnGameEnd);
}

void GameState::PreparePerFrameLists() {
    data_.UpdatingSystems = Overriding(systems_, kOnUpdate);
    data_.LateUpdatingSystems = Overriding(systems_, kOnLateUpdate);
    data_.FixedUpdatingSystems = Overriding(systems_, kOnFixedUpdate);
}

// The pointers are stored without ownership, so joined states must live as long as this one uses
// them. Joining A before and B after a fresh state S gives the order A, S, B; a second call wraps
// around that result.
void GameState::JoinStates(const std::vector<GameState*>& statesInTheBegining,
                           const std::vector<GameState*>& statesInTheEnd) {
    std::vector<GameState*> joined = statesInTheBegining;
    joined.insert(joined.end(), included_.begin(), included_.end());
    joined.insert(joined.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    included_ = std::move(joined);
}

void GameState::GameStart() {
    for (GameState* s : included_)
        CallOnce(s->data_.GameStartingSystems, [](GameSystem& g) { g.OnGameStart(); });
}

void GameState::Init() {
    for (GameState* s : included_)
        CallOnce(s->data_.InitingSystems, [](GameSystem& g) { g.OnInit(); });
}

void GameState::GameEnd() {
    for (GameState* s : included_)
        CallOnce(s->data_.GameEndingSystems, [](GameSystem& g) { g.OnGameEnd(); });
}

void GameState::EnterState(GameStateID id) {
    if (id != id_) return;
    Init();
    CallAll(data_.StateEnteringSystems, [](GameSystem& g) { g.OnStateEnter(); });
}

void GameState::ExitState(GameStateID id) {
    if (id != id_) return;
    CallAll(data_.StateExitingSystems, [](GameSystem& g) { g.OnStateExit(); });
}

void GameState::Update() {
    for (GameState* s : included_)
        CallAll(s->data_.UpdatingSystems, [](GameSystem& g) { g.OnUpdate(); });
}

void GameState::LateUpdate() {
    for (GameState* s : included_)
        CallAll(s->data_.LateUpdatingSystems, [](GameSystem& g) { g.OnLateUpdate(); });
}

void GameState::FixedUpdate() {
    for (GameState* s : included_)
        CallAll(s->data_.FixedUpdatingSystems, [](GameSystem& g) { g.OnFixedUpdate(); });
}

}  // namespace Corvel
