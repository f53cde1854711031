/*
 * Lists the UI's buttons and texts by walking the root canvases in draw order. The default walk
 * options leave out pressed feedback, so a held button reports its full bounds.
 */
#include "engine/ui/UiSnapshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiText.h"

namespace engine {

UiSnapshot CollectUiSnapshot(const Scene& scene) {
    UiSnapshot snapshot;
    for (const Canvas* canvas : RootCanvases(scene)) {
        const bool onScreen = canvas->renderMode == RenderMode::ScreenOverlay;
        WalkCanvas(*canvas, [&](GameObject& object, const UiFrame& frame) {
            // Only an overlay canvas's output space is screen pixels, so buttons of world canvases
            // have no screen rectangle to report.
            if (onScreen) {
                for (const Button* button : object.GetComponents<Button>())
                    if (button->enabled())
                        snapshot.elements.push_back(
                            {FindUiPath(object), frame.quad().Bounds(), button->IsInteractable()});
            }
            for (const UiText* text : object.GetComponents<UiText>())
                if (text->enabled()) snapshot.texts.push_back({FindUiPath(object), text->text});
        });
    }
    return snapshot;
}

}  // namespace engine
