#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// "Settings": {"vibration": the record's switch (on unless VibrateDisable), "sound": the
// panel's stored switch, "muted": whether the mixer is silent, "menu": whether the settings
// menu is shown, "sounds": {name: times played}}. Null before the game has started.
void AddSettingsSections(nlohmann::json& dump, const Corvel::DumpContext& context);
