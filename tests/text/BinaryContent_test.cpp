#include "text/BinaryContent.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestFiles.h"

namespace {

struct HeadCase {
  const char* name;
  std::string bytes;
  bool binary;
};

std::string Padded(std::size_t nulAt) {
  std::string text(nulAt, 'a');
  for (std::size_t i = 79; i < text.size(); i += 80)
    text[i] = '\n';
  return text + '\0' + "tail";
}

}  // namespace

TEST(BinaryContent, OnlyANulByteInTheCheckedHeadMakesAFileBinary) {
  const HeadCase kCases[] = {
      // Text, however odd its bytes.
      {"empty", "", false},
      {"plain", "A short line.\nAnother.\n", false},
      {"printer codes", "\x1B" "E\x1B(s12H\x0C" "Heading\r\n\x1B&l1O body\x07\x08\n", false},
      {"high bytes", "caf\xE9 \x93quoted\x94 \xC3\xA9t\xC3\xA9\n", false},
      {"UTF-16LE with its mark", std::string("\xFF\xFE" "A\0B\0\n\0", 8), false},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\0A\0B\0\n", 8), false},
      // Binary.
      {"executable", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16), true},
      {"UTF-16 without a mark", std::string("A\0B\0\n\0", 6), true},
      {"last checked byte", Padded(kBinaryCheckBytes - 1), true},
      // A NUL past the checked head is not looked at.
      {"first unchecked byte", Padded(kBinaryCheckBytes), false},
  };
  TempFolder folder("binary");
  for (const HeadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".txt");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(FileLooksBinary(path.c_str()), c.binary);
  }
  EXPECT_FALSE(FileLooksBinary(folder.File("absent.txt").c_str()));
}
