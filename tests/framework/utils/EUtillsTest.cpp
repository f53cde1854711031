/*
 * Checks that a random pick stays within the list, can reach each element, returns a reference to
 * the element itself and rejects an empty list.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/EUtills.h"

using Corvel::EUtills::GetRandom;

TEST(EUtills, GetRandomCoversEveryIndexAndOnlyThose) {
    // A fixed seed makes the 300 draws repeatable, so the coverage check cannot fail by chance.
    engine::Random random(7);
    const std::vector<std::string> list = {"a", "b", "c"};
    std::vector<int> seen(list.size(), 0);
    for (int i = 0; i < 300; ++i) {
        const std::string& pick = GetRandom(list, random);
        // The index is recovered from the element's address, which works only because the pick is
        // a reference into the list.
        const auto at = &pick - list.data();
        ASSERT_GE(at, 0);
        ASSERT_LT(at, 3);
        ++seen[static_cast<std::size_t>(at)];
    }
    for (int count : seen)
        EXPECT_GT(count, 0);
}

TEST(EUtills, GetRandomFollowsTheEngineDrawAndHandsBackTheElement) {
    // Two generators with the same seed stay in step, so b predicts each index a will draw. This
    // holds as long as a pick uses up the same single RangeInt(0, size) draw.
    engine::Random a(42), b(42);
    std::array<int, 5> values = {10, 20, 30, 40, 50};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(GetRandom(values, a), values[static_cast<std::size_t>(b.RangeInt(0, 5))]);

    std::vector<int> one = {99};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(&GetRandom(one, a), &one[0]);
    GetRandom(one, a) = 5;  // a reference into the list, not a copy
    EXPECT_EQ(one[0], 5);
}

TEST(EUtills, GetRandomOnAnEmptyListThrows) {
    engine::Random random;
    std::vector<int> empty;
    EXPECT_THROW(GetRandom(empty, random), std::invalid_argument);
}
