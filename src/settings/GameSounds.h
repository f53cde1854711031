#pragma once

#include "engine/audio/AudioModule.h"

// The game's sounds, made in code: registers every one-shot sound by name and hands the two
// ambient beds to the mixer. Names: "chop", "mine", "pickup", "coin", "land", "levelup", "hit",
// "enemy_death", "player_death", "claim", "click", "wave".
void RegisterGameSounds(engine::AudioModule& audio);
