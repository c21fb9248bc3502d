#include "analysis/ReferenceEntries.h"

#include <gtest/gtest.h>

// What counts as a bracketed label with its text, and where the columns lie.
TEST(ReferenceEntries, FindsABracketedLabelFollowedByText) {
  struct Case {
    const char* text;
    bool found;
    int indent;
    int labelEnd;
    int textColumn;
  } const kCases[] = {
      {"   [RFC2141]  Moats, R.", true, 3, 12, 14},
      {"[1] Text", true, 0, 3, 4},
      {"\t[IDRP]\tHares", true, 1, 7, 8},
      // No label: nothing between the brackets, no closing bracket, a word before the bracket.
      {"   []  Empty", false, 0, 0, 0},
      {"   [RFC2141  Moats", false, 0, 0, 0},
      {"   [RFC2141],  cited in a sentence", false, 0, 0, 0},
      {"   see [RFC2141]  Moats", false, 0, 0, 0},
      // A label with nothing after it.
      {"   [RFC2141]   ", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    BracketLabel label;
    ASSERT_EQ(FindBracketLabel(c.text, label), c.found);
    if (!c.found)
      continue;
    EXPECT_EQ(label.indent, c.indent);
    EXPECT_EQ(label.labelEnd, c.labelEnd);
    EXPECT_EQ(label.textColumn, c.textColumn);
  }
}
