/*
 * Gives a scene its engine modules, handing each the host services it needs. The sequence of
 * AddModule calls is itself behaviour, since it fixes the order in which modules run within each
 * frame stage.
 */
#include "engine/world/EngineModules.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioModule.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/Browser.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/PrefsAccess.h"
#include "engine/runtime/SceneRequests.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Moving a line here changes which module sees another's work in the same frame. As it stands,
// Input runs before PhysicsWorld, and routines and tweens before AnimationSystem.
void InstallEngineModules(Scene& scene, const EngineServices& services) {
    scene.AddModule<SceneRequests>();
    scene.AddModule<ScreenInfo>(services.screenWidth, services.screenHeight);
    scene.AddModule<PrefsAccess>(services.prefs, services.prefsWriter);
    scene.AddModule<ContentAccess>(services.registry, services.resources);
    scene.AddModule<Input>();
    scene.AddModule<SignalHub>();
    scene.AddModule<AnalyticsModule>(scene.log(), services.analyticsOutbox);
    scene.AddModule<Haptics>();
    scene.AddModule<AudioModule>(services.mixer);
    scene.AddModule<Browser>();
    scene.AddModule<PhysicsWorld>();
    scene.AddModule<RoutineRunner>();
    scene.AddModule<TweenManager>();
    // The lambda outlives this call, so it captures a copy of the pointer rather than a reference
    // to `services`. Without resources, AnimationSystem is added with no loader.
    Resources* resources = services.resources;
    if (resources) {
        scene.AddModule<AnimationSystem>([resources](const std::string& name) {
            return resources->LoadAsset<AnimatorController>(name);
        });
    } else {
        scene.AddModule<AnimationSystem>();
    }
    scene.AddModule<NavigationModule>();
}

}  // namespace engine
