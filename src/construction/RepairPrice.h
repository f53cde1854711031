#pragma once

#include <cstdint>

class Building;

// The share of a step's price that mending the missing health costs, rounded up. A building
// with no health to lose owes nothing.
std::int32_t RepairAmount(float share, std::int32_t resourceCount, float health, float healthMax);

// Sets what a full repair of the building's current step costs at its present health (the
// entries of its own step Level - 1); nothing for an unbuilt building.
void SetRepairPrice(Building& building, float share);
