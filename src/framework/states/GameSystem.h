#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/states/Injection.h"

namespace Corvel {

class PlayerData;
class GameConfig;
class GameData;

// The system callbacks, as bits of an override mask. When each runs, in a scene's life:
//   OnGameStart   once, at Bootstrap's start after the installers ran and every system was
//                 injected, before any state is entered.
//   OnInit        once per system, the first time a state that holds it is entered, in state
//                 order (LoadingSystem first: it instances the level).
//   OnStateEnter  each time its state is entered, right after the OnInit pass.
//   OnUpdate, OnLateUpdate, OnFixedUpdate
//                 every frame (fixed step) from the frame after the state was built, from
//                 the GameStateComponent's Update, LateUpdate and FixedUpdate, in state order.
//   OnStateExit   each time its state is left.
//   OnGameEnd     once, when the game ends (a scene reload through Bootstrap::GameRestart).
// A system overrides only what it needs; the others are never called (see OverridesOf).
enum Callback : unsigned {
    kOnGameStart = 1u << 0,
    kOnStateEnter = 1u << 1,
    kOnInit = 1u << 2,
    kOnUpdate = 1u << 3,
    kOnLateUpdate = 1u << 4,
    kOnFixedUpdate = 1u << 5,
    kOnStateExit = 1u << 6,
    kOnGameEnd = 1u << 7,
};

class IGameSystem {
  public:
    virtual ~IGameSystem() = default;
    virtual void OnGameStart() = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnInit() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnLateUpdate() = 0;
    virtual void OnFixedUpdate() = 0;
    virtual void OnStateExit() = 0;
    virtual void OnGameEnd() = 0;
};

// Base of every system. A concrete system class writes CORVEL_SYSTEM(ClassName) in its body,
// which reports the callbacks the class really overrides; only those are ever called.
class GameSystem : public engine::Component, public IGameSystem {
  public:
    void OnFixedUpdate() override {}
    void OnGameEnd() override {}
    void OnGameStart() override {}
    void OnInit() override {}
    void OnLateUpdate() override {}
    void OnStateEnter() override {}
    void OnStateExit() override {}
    void OnUpdate() override {}

    virtual const char* SystemName() const = 0;
    virtual unsigned OverriddenCallbacks() const = 0;
    // Every injectable field: those the class declares and those it inherits.
    virtual void DeclareInjections(InjectionSites& sites);

  protected:
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<GameData> game;
};

// A callback counts as overridden when the class that declares it is not GameSystem.
template <class T>
constexpr unsigned OverridesOf() {
    using Base = void (GameSystem::*)();
    unsigned mask = 0;
    if (!std::is_same_v<decltype(&T::OnGameStart), Base>) mask |= kOnGameStart;
    if (!std::is_same_v<decltype(&T::OnStateEnter), Base>) mask |= kOnStateEnter;
    if (!std::is_same_v<decltype(&T::OnInit), Base>) mask |= kOnInit;
    if (!std::is_same_v<decltype(&T::OnUpdate), Base>) mask |= kOnUpdate;
    if (!std::is_same_v<decltype(&T::OnLateUpdate), Base>) mask |= kOnLateUpdate;
    if (!std::is_same_v<decltype(&T::OnFixedUpdate), Base>) mask |= kOnFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnStateExit), Base>) mask |= kOnStateExit;
    if (!std::is_same_v<decltype(&T::OnGameEnd), Base>) mask |= kOnGameEnd;
    return mask;
}

#define CORVEL_SYSTEM(Class)                        \
  public:                                           \
    const char* SystemName() const override {       \
        return #Class;                              \
    }                                               \
    unsigned OverriddenCallbacks() const override { \
        return ::Corvel::OverridesOf<Class>();      \
    }                                               \
                                                    \
  private:

// A system with the screen of class T injected into `screen`.
template <class T>
class GameSystemWithScreen : public GameSystem {
  public:
    void DeclareInjections(InjectionSites& sites) override {
        GameSystem::DeclareInjections(sites);
        sites.Field<GameSystemWithScreen<T>>(screen, FieldAccess::Protected);
    }

  protected:
    engine::Ref<T> screen;
};

// Fills every injectable field of `system` from `items`, in order; later matches win.
void Inject(GameSystem& system, const std::vector<InjectItem>& items);

}  // namespace Corvel
