#pragma once

#include <utility>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The tutorial's pointer at the player's feet: aims at the current target and shows its arrow
// while the player is farther from it than DistanceHide (a squared distance). This holds the
// settings and the target; moving and turning it each frame belongs to the tutorial.
class HorizontalTutorArrow : public engine::Component {
  public:
    // Compared with the squared distance: 7 hides the arrow within about 2.65 units.
    float DistanceHide() const { return distanceHide_; }
    // May be empty: then nothing is aimed at.
    const engine::Ref<engine::GameObject>& Target() const { return target_; }
    const engine::Ref<engine::GameObject>& Arrow() const { return arrow_; }
    const engine::Ref<engine::GameObject>& Player() const { return player_; }

    void SetTarget(engine::Ref<engine::GameObject> target, engine::Ref<engine::GameObject> player) {
        target_ = std::move(target);
        player_ = std::move(player);
    }

    static void Describe(engine::TypeBuilder<HorizontalTutorArrow>& type);

  private:
    float distanceHide_ = 7.0f;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> arrow_;
    engine::Ref<engine::GameObject> player_;
};
