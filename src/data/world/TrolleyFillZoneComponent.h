#pragma once

#include "data/world/DescribeFwd.h"
#include "data/world/FillZoneComponent.h"

class Trolley;

// The boarding zone of a trolley line: completion starts a ride instead of a delivery.
class TrolleyFillZoneComponent : public FillZoneComponent {
  public:
    engine::Event<engine::Ref<::Trolley>> OnFillCompleteTrolley;

    const engine::Ref<::Trolley>& Trolley() const { return trolley_; }
    const engine::Ref<::Trolley>& GetTrolley() const { return trolley_; }

    static void Describe(engine::TypeBuilder<TrolleyFillZoneComponent>& type);

  protected:
    // Reports the trolley and empties at once, so one entry boards once.
    void InvokeFillCompleteEvent() override;

  private:
    engine::Ref<::Trolley> trolley_;
};
