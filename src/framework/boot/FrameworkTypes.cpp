/*
 * Tells the engine which framework types content can name and how a GameConfig asset is read. The
 * first function ties names in content to classes and member pointers; the second installs a
 * loader that gets the Resources and an asset name and returns the filled object. The values set
 * through these fields are what the installers and Bootstrap act on during start-up.
 */
#include "framework/boot/FrameworkTypes.h"

#include "engine/content/RecordReader.h"
#include "engine/content/TypeBuilder.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/CameraInstaller.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/states/GameStateComponent.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIScreen.h"
#include "framework/utils/CollisionListener.h"

namespace Corvel {

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
    // These strings are what content writes and what EnumName gives back for the launch state
    // errors, so renaming one also means changing the scenes that use it.
    registry.Enum<GameStateID>("GameStateID", {{"Loading", GameStateID::Loading},
                                               {"Menu", GameStateID::Menu},
                                               {"Game", GameStateID::Game},
                                               {"Pause", GameStateID::Pause},
                                               {"Result", GameStateID::Result},
                                               {"Shop", GameStateID::Shop},
                                               {"Settings", GameStateID::Settings}});
    // The content key "config" fills configAsset, not the member called config; Bootstrap::Start
    // moves the pointer over when config is empty.
    registry.Component<Bootstrap>("Bootstrap").Field("config", &Bootstrap::configAsset);
    registry.Component<UIManager>("UIManager");
    // The keys repeat the member names letter for letter, and scenes must spell them the same way.
    registry.Component<GameStateComponent>("GameStateComponent")
        .Field("id", &GameStateComponent::id)
        .Field("useAdditionalStates", &GameStateComponent::useAdditionalStates)
        .Field("additionalStatesInTheBegining", &GameStateComponent::additionalStatesInTheBegining)
        .Field("additionalStatesInTheEnd", &GameStateComponent::additionalStatesInTheEnd);
    // useArray decides which of the other two is read: gameStatesOrder when true, otherwise
    // firstGameState as a list of one.
    registry.Component<GameStateInstaller>("GameStateInstaller")
        .Field("useArray", &GameStateInstaller::useArray)
        .Field("firstGameState", &GameStateInstaller::firstGameState)
        .Field("gameStatesOrder", &GameStateInstaller::gameStatesOrder);
    registry.Component<PlayerDataInstaller>("PlayerDataInstaller");
    // additionalInjections is not a content field, so only code can fill it.
    registry.Component<InjectionsInstaller>("InjectionsInstaller");
    // While scaleFOV is false, its default, Process, Resize and AddCamera ignore the other fields.
    registry.Component<CameraInstaller>("CameraInstaller")
        .Field("scaleFOV", &CameraInstaller::scaleFOV)
        .Field("allCameras", &CameraInstaller::allCameras)
        .Field("clampAspectRatio", &CameraInstaller::clampAspectRatio)
        .Field("cameras", &CameraInstaller::cameras)
        .Field("targetResolution", &CameraInstaller::targetResolution)
        .Field("screenRatioClamp", &CameraInstaller::screenRatioClamp);
    registry.Component<UIScreen>("UIScreen")
        .Field("shouldOpenWithState", &UIScreen::shouldOpenWithState)
        .Field("getScreenFromChild", &UIScreen::getScreenFromChild)
        .Field("screen", &UIScreen::screen)
        .Field("statesToOpenWith", &UIScreen::statesToOpenWith)
        .Field("hideElementsOnOpen", &UIScreen::hideElementsOnOpen)
        .Field("showElementsOnHide", &UIScreen::showElementsOnHide)
        .Field("elementsToHideOnOpen", &UIScreen::elementsToHideOnOpen)
        .Field("elementsToShowOnHide", &UIScreen::elementsToShowOnHide);
    registry.Component<CollisionListener>("CollisionListener");
}

void RegisterFrameworkLoaders(engine::Resources& resources) {
    resources.RegisterLoader<GameConfig>([](engine::Resources& r, const std::string& name) {
        auto config = std::make_shared<GameConfig>();
        engine::RecordReader(r.registry(), r.FilePath(name), engine::JsonMode::Content, &r)
            .Read(r.Load(name), *config);
        // Handed out as const, but Bootstrap::Start casts that away for its config, so a change
        // made there shows to other holders of this same object.
        return std::shared_ptr<const GameConfig>(config);
    });
}

}  // namespace Corvel
