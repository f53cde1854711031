#pragma once

#include <string>

#include "data/world/DescribeFwd.h"
#include "engine/anim/AnimationEventListener.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Miner;

// On a miner's animated model: relays the strike and swing events of its clips with the
// tool's striking point and the miner.
class AnimationListener : public engine::Component, public engine::AnimationEventListener {
  public:
    engine::Event<engine::Ref<engine::GameObject>, engine::Ref<::Miner>> OnAnimationEventPlayed;

    const engine::Ref<engine::GameObject>& MinePoint() const { return minePoint_; }
    const engine::Ref<::Miner>& Miner() const { return miner_; }

    void OnAnimationEvent();
    // The clips' "Strike" (mining) and "Swing" (sword) events.
    bool OnAnimationEvent(const std::string& method) override;

    static void Describe(engine::TypeBuilder<AnimationListener>& type);

  private:
    engine::Ref<engine::GameObject> minePoint_;
    engine::Ref<::Miner> miner_;
};
