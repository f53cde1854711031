#include <gtest/gtest.h>

#include <string>

#include "framework/utils/TypeName.h"

namespace {
namespace inner {
struct Quest {};
}  // namespace inner
template <class T>
struct Holder {};
struct SelfNamed {
    static constexpr std::string_view kClassName = "Bootstrap";
};
}  // namespace

TEST(TypeName, NamesTheClassAsWrittenWithoutNamespacesOrMangling) {
    EXPECT_EQ(Corvel::ClassName<inner::Quest>(), "Quest");
    EXPECT_EQ(Corvel::ClassName<SelfNamed>(), "Bootstrap");
    // Only the outer qualifiers go; template arguments stay as they are.
    EXPECT_EQ(Corvel::ClassName<Holder<inner::Quest>>(),
              "Holder<(anonymous namespace)::inner::Quest>");
}
