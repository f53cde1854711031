#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvasList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace uitest {

using namespace engine;

// A scene with a screen, input and the UI event system, and short ways to build a UI tree.
struct UiScene {
    // `listed`: the scene keeps a UiCanvasList, as a game scene does.
    explicit UiScene(int width = 1080, int height = 1920, bool listed = true)
        : screen(scene.AddModule<ScreenInfo>(width, height)),
          input(scene.AddModule<Input>()),
          events(scene.AddModule<UiEventSystem>()) {
        if (listed) scene.AddModule<UiCanvasList>();
    }

    Canvas& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Canvas& canvas = scene.CreateObject(name).AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A fixed-size element: anchors at `anchor`, pivot `pivot`.
    RectTransform& AddRect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot,
                           Vec2 position, Vec2 size) {
        RectTransform& r = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }

    // A centred square image of the given size at a canvas-unit offset from the parent's centre.
    UiImage& AddImage(GameObject& parent, const std::string& name, Vec2 position, float size) {
        RectTransform& r = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, Vec2(size));
        return r.gameObject().AddComponent<UiImage>();
    }

    Button& AddButton(GameObject& parent, const std::string& name, Vec2 position, float size) {
        return AddImage(parent, name, position, size).gameObject().AddComponent<Button>();
    }

    void Press(Vec2 p) { input.Queue(PointerDown{p}); }
    void Move(Vec2 p) { input.Queue(PointerMove{p}); }
    void Release(Vec2 p) { input.Queue(PointerUp{p}); }
    void Frame() { scene.Step(1.0f / 60.0f); }

    Scene scene;
    ScreenInfo& screen;
    Input& input;
    UiEventSystem& events;
};

}  // namespace uitest
