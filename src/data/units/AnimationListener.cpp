/*
 * Turns a clip's Strike or Swing event into one OnAnimationEventPlayed; any other name returns
 * false and raises nothing.
 */
#include "data/units/AnimationListener.h"

#include "data/units/Miner.h"

void AnimationListener::OnAnimationEvent() {
    OnAnimationEventPlayed.Raise(minePoint_, miner_);
}

bool AnimationListener::OnAnimationEvent(const std::string& method) {
    if (method != "Strike" && method != "Swing") return false;
    OnAnimationEvent();
    return true;
}
