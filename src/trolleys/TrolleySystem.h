#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Trolley;

// Places every trolley of the level on its path and carries the player from one end of the
// path to the other when the trolley's boarding zone fills. A trolley stays where a ride left
// it; the next ride goes back.
class TrolleySystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(TrolleySystem)

  public:
    // Seconds of the boarding jump and of the jump off.
    static constexpr float kJumpSeconds = 0.5f;

    void OnInit() override;

    // Starts a ride unless the player's input is locked.
    void MoveTrolley(engine::Ref<Trolley> trolley);

    // From boarding until the player gets off.
    bool IsRiding(const Trolley& trolley) const;

    // On the path at its Distance, stopping at the ends, turned along the path.
    static void PlaceOnPath(Trolley& trolley);

  private:
    engine::Routine MoveTrolleyCO(engine::Ref<Trolley> trolley);
    engine::Routine Board(engine::Ref<Trolley> trolley);
    engine::Routine Ride(engine::Ref<Trolley> trolley);
    void GetOff(engine::Ref<Trolley> trolley);
    void SetRiding(const engine::Ref<Trolley>& trolley, bool riding);

    std::vector<engine::Ref<Trolley>> riding_;
    // Where the player hung in the scene before boarding, to go back there on getting off.
    engine::Ref<engine::GameObject> playerParent_;
};
