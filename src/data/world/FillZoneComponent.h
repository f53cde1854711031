#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

class Building;

// A patch of ground whose image fills while the player stands in it. This holds the zone's
// data, its events and the emptying step; filling on enter and emptying on exit are driven by
// the construction code.
class FillZoneComponent : public engine::Component {
  public:
    engine::Event<> OnFillComplete;
    engine::Event<> OnFillExit;

    const engine::Ref<engine::UiImage>& fill() const { return fill_; }
    float timeToFill() const { return timeToFill_; }

    void ResetFill() { ResetFillZone(); }

    static void Describe(engine::TypeBuilder<FillZoneComponent>& type);

  protected:
    friend class ::Building;

    // Stops the fill and empties the image over a fifth of the fill time.
    void ResetFillZone();
    // Tells the subscribers that the image is full; a trolley zone answers otherwise.
    virtual void InvokeFillCompleteEvent();

  private:
    engine::Ref<engine::UiImage> fill_;
    float timeToFill_ = 0.0f;
};
