/*
 * Ties a button's clicks to a number and its label: starting shows the count and subscribes, each
 * click raises and shows it, destruction unsubscribes.
 */
#include "engine/graphics/demo/DemoCounter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace engine {

void DemoCounter::Start() {
    Show();
    button_ = gameObject().GetComponent<Button>();
    if (!button_) return;
    token_ = button_->onClick.Add([this] {
        ++count;
        Show();
    });
}

void DemoCounter::OnDestroy() {
    // The handler captures this, so it must go when the component does.
    if (button_) button_->onClick.Remove(token_);
}

void DemoCounter::Show() {
    if (label) label->text = prefix + std::to_string(count);
}

}  // namespace engine
