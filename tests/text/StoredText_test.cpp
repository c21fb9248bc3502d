#include "text/StoredText.h"

#include <gtest/gtest.h>

#include <string>

#include "text/TextString.h"

namespace {

TEST(StoredText, HoldsExactlyItsBytes) {
  StoredText text;
  EXPECT_STREQ(text.GetText(), "");
  EXPECT_EQ(text.HeldBytes(), 0);
  const std::string long_(1000, 'x');
  struct Case {
    std::string given;
    int held;
  };
  const Case cases[] = {{"a", 2}, {"2.1 Getting Started", 20}, {long_, 1001}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.size());
    text.Assign(TextString(c.given.c_str()));
    EXPECT_EQ(text.GetLength(), static_cast<int>(c.given.size()));
    EXPECT_EQ(text.GetText(), c.given);
    EXPECT_EQ(text.HeldBytes(), c.held);
    EXPECT_EQ(text.IsEmpty(), c.given.empty());
  }
}

TEST(StoredText, CopiesLikeATextString) {
  // Assigning a TextString stops at a NUL byte, as TextString::Assign does.
  TextString withNul;
  withNul.AssignBytes("ab\0cd", 5);
  StoredText text;
  text.Assign(withNul);
  EXPECT_EQ(text.GetLength(), 2);
  // Own bytes as the source, and a copy that works on the text.
  text.AssignBytes(text.GetText() + 1, 1);
  EXPECT_STREQ(text.GetText(), "b");
  TextString copy("stale");
  text.CopyTo(copy);
  EXPECT_STREQ(copy.GetText(), "b");
  text.Assign(static_cast<const char*>(nullptr));
  EXPECT_TRUE(text.IsEmpty());
  const StoredText other(text);
  EXPECT_TRUE(other.IsEmpty());
}

}  // namespace
