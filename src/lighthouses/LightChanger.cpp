/*
 * Fades the main light's colour each time the light switch signal arrives, towards night or back
 * to the colour captured at start. Start-up finds the light, captures its colour, subscribes, and
 * then applies the state that fits the player's position.
 */
#include "lighthouses/LightChanger.h"

#include "data/GameData.h"
#include "data/signals/SwitchLightSignal.h"
#include "data/units/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MainLight.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"

void LightChanger::OnInit() {
    if (!Light) {
        engine::GraphicsModule* graphics = scene().GetModule<engine::GraphicsModule>();
        Light = graphics && graphics->mainLight() ? graphics->mainLight()
                                                  : scene().FindObjectOfType<engine::MainLight>();
    }
    // Read before the first fade begins, since a later reading could take a half-faded colour for
    // the day colour.
    if (Light) OriginLight = Light->color;
    switchLightSignal = &scene().Module<engine::SignalHub>().Get<SwitchLightSignal>();
    switchLightSignal->AddListener(engine::WhileAlive(this, &LightChanger::SwitchLight));
    // A missing player counts as outside, so the light goes to night.
    SwitchLight(!(game->Player && game->Player->InSafeZone));
}

void LightChanger::SwitchLight(bool isNight) {
    if (!Light) return;
    auto& tweens = scene().Module<engine::TweenManager>();
    const engine::Ref<engine::Object> key(static_cast<engine::Object*>(Light.get()));
    // Two fades must not write the same colour; the new one starts from the colour its getter
    // reads.
    tweens.Kill(key);
    engine::Ref<engine::MainLight> light = Light;
    const engine::Vec3 to = isNight ? NightLight : OriginLight;
    tweens.Float4(
        key, [light] { return light ? engine::Vec4(light->color, 1.0f) : engine::Vec4(0.0f); },
        [light](engine::Vec4 value) {
            if (light) light->color = engine::Vec3(value);
        },
        engine::Vec4(to, 1.0f), TimeTransition);
}
