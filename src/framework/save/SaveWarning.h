#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/save/SaveChannel.h"

namespace Corvel {

// Tells the player, quietly, while saves are not reaching the store, and logs each change
// once. Play goes on meanwhile: the record is kept and written as soon as the store allows.
class SaveWarning : public engine::Component {
  public:
    static constexpr const char* kText = "Saving paused - progress kept";

    std::shared_ptr<SaveChannel> channel;
    engine::Ref<engine::GameObject> label;

    // A screen canvas at the top edge holding the hidden label.
    static SaveWarning& Create(engine::Scene& scene, std::shared_ptr<SaveChannel> channel);

    bool shown() const { return shown_; }

  protected:
    void Update() override;

  private:
    bool shown_ = false;
};

}  // namespace Corvel
