#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

class DefenseLighthouseEventSystem;
class SideArrowScreen;

// "Defense": running, lighthouse (the attacked one's name, or null), wave (wave enemies alive),
// secondsToNext (left of the timer's wait on time: the pause or the draw before a wave; null
// while it waits on the defense quest or on a wave).
nlohmann::json DefenseSection(const DefenseLighthouseEventSystem& system,
                              const Corvel::GameData& game);
// "Arrow": shown, position (the element's centre in screen pixels), angle (degrees about the
// screen normal, counter-clockwise).
nlohmann::json ArrowSection(const SideArrowScreen& arrow);

void AddDefenseSections(nlohmann::json& dump, const Corvel::DumpContext& context);
