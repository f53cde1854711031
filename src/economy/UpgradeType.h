#pragma once

// The four upgrade tracks, as the level labels its buttons.
enum class UpgradeType { Axe, Pick, Sword, Inventory };
