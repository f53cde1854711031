/*
 * Checks that drawing names with removal goes through the whole built-in list without a repeat
 * before it starts over, and that drawing without removal leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "helpers/PlayersNames.h"
#include "support/TestWorld.h"

namespace {

TEST(PlayersNames, DrawingWithRemovalGivesEveryNameOnceThenRefills) {
    testing_support::TestWorld world;
    PlayersNames& names = PlayersNames::instance(*world.scene);
    EXPECT_EQ(&PlayersNames::instance(*world.scene), &names) << "one instance";
    EXPECT_EQ(names.gameObject().name(), "PlayersNames");

    const auto& builtIn = PlayersNames::BuiltInNames();
    ASSERT_EQ(builtIn.size(), PlayersNames::kBuiltInCount);
    const std::set<std::string> all(builtIn.begin(), builtIn.end());
    EXPECT_EQ(all.size(), builtIn.size()) << "no name twice in the list";

    // insert reports false in second for a name already drawn, so a repeat is caught at the draw
    // where it happens.
    std::set<std::string> drawn;
    for (std::size_t i = 0; i < PlayersNames::kBuiltInCount; ++i)
        EXPECT_TRUE(drawn.insert(names.GetName(true)).second) << "repeated at draw " << i;
    EXPECT_EQ(drawn, all);
    EXPECT_TRUE(names.namesList.empty());

    // The list is empty here, so this draw must first refill it and then take one name out,
    // leaving kBuiltInCount - 1.
    EXPECT_EQ(all.count(names.GetName(true)), 1u);
    EXPECT_EQ(names.namesList.size(), PlayersNames::kBuiltInCount - 1) << "the 67th refilled";
}

TEST(PlayersNames, DrawingWithoutRemovalKeepsTheList) {
    testing_support::TestWorld world;
    PlayersNames& names = PlayersNames::instance(*world.scene);
    for (int i = 0; i < 10; ++i)
        names.GetName(false);
    EXPECT_EQ(names.namesList.size(), PlayersNames::kBuiltInCount);
}

}  // namespace
