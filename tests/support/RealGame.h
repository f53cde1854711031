#pragma once

#include <functional>
#include <string>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiPath.h"
#include "framework/boot/Bootstrap.h"
#include "support/TestWorld.h"

namespace testing_support {

// The real game (content/Scenes/Main) in one scene over a store that outlives it, so a restart
// reads what the last scene saved. `arrange`, when given, edits the first record, which the game
// then restarts with.
class RealGame {
  public:
    explicit RealGame(const std::function<void(Corvel::PlayerData&)>& arrange = nullptr) {
        Start();
        if (!arrange) return;
        arrange(Record());
        Restart();
    }

    void Restart() {
        world.NewScene();
        Start();
    }

    // A click on the button at a UI path, then one frame.
    void Press(const std::string& path) {
        engine::GameObject* object = engine::FindByUiPath(*world.scene, path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << path;
        object->GetComponent<engine::Button>()->onClick.Raise();
        world.Step();
    }

    Corvel::PlayerData& Record() { return *Corvel::Bootstrap::Instance()->PlayerData(); }
    Corvel::GameData& Data() { return *Corvel::Bootstrap::Instance()->GameData(); }

    TestWorld world;

  private:
    void Start() {
        world.Instantiate("Scenes/Main");
        world.Step(2);
    }
};

}  // namespace testing_support
