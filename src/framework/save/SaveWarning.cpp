/*
 * Builds a hidden label on a canvas of its own, then polls the channel's status in Update and
 * shows or hides the label when the failing flag changes. shown_ holds the last state acted on,
 * which is what limits the log to one line per change instead of one per frame.
 */
#include "framework/save/SaveWarning.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace Corvel {

SaveWarning& SaveWarning::Create(engine::Scene& scene, std::shared_ptr<SaveChannel> channel) {
    engine::GameObject& root = scene.CreateObject("Save Warning");
    root.AddComponent<engine::Canvas>().sortingOrder = 1000;
    auto& warning = root.AddComponent<SaveWarning>();
    warning.channel = std::move(channel);

    engine::GameObject& label = scene.CreateObject("Text", &root);
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -12.0f};
    rect.sizeDelta = {0.0f, 40.0f};
    auto& text = label.AddComponent<engine::UiText>();
    text.text = kText;
    text.fontSize = 28.0f;
    text.color = {1.0f, 0.85f, 0.4f, 0.85f};
    // Starts inactive to match shown_ being false; otherwise Update would see no change and leave
    // the label visible while saves work.
    label.SetActive(false);
    warning.label = &label;
    return warning;
}

void SaveWarning::Update() {
    if (!channel) return;
    const SaveChannel::Status status = channel->status();
    // Only the flag is compared, so a different error text during one run of failures is not
    // logged.
    if (status.failing == shown_) return;
    shown_ = status.failing;
    if (label) label->SetActive(shown_);
    if (shown_) {
        scene().log().Warning("Saving failed (" + status.lastError +
                              "); the progress is kept and saving is retried.");
    } else {
        scene().log().Info("Saving works again.");
    }
}

}  // namespace Corvel
