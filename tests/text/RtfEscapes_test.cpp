/*
 * Checks that EscapeRtfText and EscapeRtfBraces scan the whole byte length of a text, past NUL
 * bytes: a brace after a NUL becomes \'7b or \'7d, a backslash is doubled, and other bytes, the
 * NULs included, stay as they are.
 */
#include "text/RtfEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies GetLength bytes rather than stopping at the first NUL, so whatever follows a NUL is
// compared too.
std::string Bytes(const TextString& s) { return std::string(s.GetText(), static_cast<size_t>(s.GetLength())); }

// The search for a backslash or a brace must not end at a NUL byte inside the text.
TEST(RtfEscapes, SpecialBytesAfterANulByteAreEscaped) {
  const struct {
    std::string in;
    std::string escapedText;    // EscapeRtfText
    std::string escapedBraces;  // EscapeRtfBraces
  } kCases[] = {
      {std::string("a\0{", 3), std::string("a\0\\'7b", 6), std::string("a\0\\'7b", 6)},
      {std::string("\0\0}", 3), std::string("\0\0\\'7d", 6), std::string("\0\0\\'7d", 6)},
      {std::string("x\0\\", 3), std::string("x\0\\\\", 4), std::string("x\0\\\\", 4)},
      {std::string("x\0y", 3), std::string("x\0y", 3), std::string("x\0y", 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.escapedText);
    TextString text;
    text.AssignBytes(c.in.data(), static_cast<int>(c.in.size()));
    EscapeRtfText(text);
    EXPECT_EQ(Bytes(text), c.escapedText);
    TextString braces;
    braces.AssignBytes(c.in.data(), static_cast<int>(c.in.size()));
    EscapeRtfBraces(braces);
    EXPECT_EQ(Bytes(braces), c.escapedBraces);
  }
}

}  // namespace
