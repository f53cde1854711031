/*
 * Awake hooks Open to the click of a button on the same object, and Open hands `_url` to the
 * browser module.
 */
#include "settings/OpenURLButtonComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/runtime/Browser.h"
#include "engine/ui/Button.h"

// Without a button nothing is connected, and Open can still be called directly.
void OpenURLButtonComponent::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->onClick.Add(engine::WhileAlive(this, &OpenURLButtonComponent::Open));
}

void OpenURLButtonComponent::Open() {
    std::string error;
    if (!scene().Module<engine::Browser>().Open(_url, error))
        scene().log().Warning("OpenURLButtonComponent on '" + gameObject().name() +
                              "': could not open the address: " + error);
}
