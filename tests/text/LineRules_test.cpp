/*
 * Checks that each line rule below kCount has a non-empty name other than "?", unlike any other
 * rule's, and that kCount itself, past the last rule, maps to "?".
 */
#include "text/LineRules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string_view>

TEST(LineRules, EveryRuleHasANameOfItsOwn) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < static_cast<std::size_t>(LineRule::kCount); ++i) {
    const std::string_view name = LineRuleName(static_cast<LineRule>(i));
    SCOPED_TRACE(i);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "?");
    // The second member of insert's result is false when the name was already seen.
    EXPECT_TRUE(seen.insert(name).second) << "duplicate: " << name;
  }
  EXPECT_EQ(LineRuleName(LineRule::None), "None");
  EXPECT_EQ(LineRuleName(LineRule::UnderlinedHeading), "UnderlinedHeading");
  EXPECT_EQ(LineRuleName(LineRule::ColumnLayout), "ColumnLayout");
  EXPECT_EQ(LineRuleName(LineRule::kCount), "?");
}
