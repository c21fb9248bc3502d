#include "text/BinaryContent.h"
#include "text/UnassignedTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/Utf16Texts.h"

namespace {

// Lines of text of 80 bytes, count bytes in all.
std::string Text(std::size_t count) {
  std::string text(count, 'a');
  for (std::size_t i = 79; i < text.size(); i += 80)
    text[i] = '\n';
  return text;
}

// Bytes as compressed data has them: every value alike often.
std::string Scrambled(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>((i * 37 + i / 7) % 256));
  return bytes;
}

// Text with one foreign control byte (0x01) every step bytes.
std::string Sprinkled(std::size_t count, std::size_t step) {
  std::string text = Text(count);
  for (std::size_t i = step / 2; i < text.size(); i += step)
    text[i] = '\x01';
  return text;
}

// One line of Chinese characters whose two bytes are alike: it reads the same in either byte
// order.
std::string MirroredLine() {
  return Utf16Bytes(u"\x8080\x8A8A \x9090\x9999 \x8B8B\x8C8C", false, false);
}

}  // namespace

TEST(BinaryContent, TextIsJudgedByItsContentNotByANulByte) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // empty for text
  } const kCases[] = {
      // Text, however odd its bytes.
      {"empty", "", ""},
      {"plain", "A short line.\nAnother.\n", ""},
      {"printer codes", "\x1B" "E\x1B(s12H\x0C" "Heading\r\n\x1B&l1O body\x07\x08\n", ""},
      {"high bytes", "caf\xE9 \x93quoted\x94 \xC3\xA9t\xC3\xA9\n", ""},
      {"UTF-16LE with its mark", std::string("\xFF\xFE" "A\0B\0\n\0", 8), ""},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\0A\0B\0\n", 8), ""},
      {"pages padded with NUL runs", Text(2000) + std::string(400, '\0') + Text(2000), ""},
      {"a NUL at its end", Text(7000) + std::string(3, '\0'), ""},
      // Control bytes no text holds: below the share, and too few however dense.
      {"one in 101", Sprinkled(kBinaryCheckBytes, 101), ""},
      {"fifteen in a short file", Sprinkled(15 * 20, 20), ""},
      // Binary by signature.
      {"ELF program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16),
       "an ELF program"},
      {"PNG image", "\x89PNG\r\n\x1A\n" + Text(100), "a PNG image"},
      {"ZIP archive", "PK\x03\x04" + Text(100), "a ZIP archive"},
      {"bzip2 archive", "BZh91AY&SY" + Scrambled(100), "a bzip2 archive"},
      {"PDF document", "%PDF-1.4\n" + Text(100), "a PDF document"},
      // Binary by its bytes.
      {"one in 100", Sprinkled(kBinaryCheckBytes, 100),
       "82 of its first 8192 bytes are control bytes that no text holds"},
      {"compressed", Scrambled(20000),
       "658 of its first 8192 bytes are control bytes that no text holds"},
      {"nothing but NUL bytes", std::string(100, '\0'),
       "its first 100 bytes are all NUL bytes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ContentVerdict verdict = JudgeContent(c.bytes);
    EXPECT_EQ(verdict.binary, *c.reason != '\0');
    EXPECT_EQ(verdict.reason, c.reason);
  }
  // A text that merely starts like a signature stays text.
  EXPECT_FALSE(JudgeContent("BZh is how a bzip2 stream starts.\n").binary);
}

TEST(BinaryContent, CountsTheNulBytesOfATextAndNamesTheLineOfTheFirst) {
  struct Case {
    const char* name;
    std::string bytes;
    long long count;
    long long firstLine;
  } const kCases[] = {
      {"none", "one\ntwo\n", 0, 0},
      {"on the first line", std::string("a\0b\n", 4), 1, 1},
      {"between a CR and its LF", std::string("a\r\0\nb\n", 6), 1, 1},
      {"after LF, CR LF and a lone CR", std::string("1\n2\r\n3\r4\n\0\0\0\n", 13), 3, 5},
      {"far beyond the checked head and a read block",
       Text(200000) + std::string(5, '\0') + "x\n" + std::string(2, '\0'), 7, 2501},
      // A CR LF pair split between two read blocks is one line end.
      {"across a block boundary", std::string(65535, 'a') + "\r\n" + std::string(1, '\0'), 1,
       2},
      // The block after the pair holds no CR: its LFs alone end its lines.
      {"LF lines after a pair split between blocks",
       std::string(65535, 'a') + "\r\nb\nc\n" + std::string(1, '\0'), 1, 4},
      // UTF-16 carries NUL bytes as part of its characters.
      {"UTF-16 with its mark", std::string("\xFF\xFE" "A\0\n\0", 6), 0, 0},
      {"UTF-16 without a mark", std::string("A\0B\0\n\0", 6), 0, 0},
  };
  TempFolder folder("nulcount");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".txt");
    WriteBytes(path, c.bytes);
    const FileContent content = InspectFile(path.c_str());
    EXPECT_TRUE(content.readable);
    EXPECT_FALSE(content.verdict.binary);
    EXPECT_EQ(content.nuls.count, c.count);
    EXPECT_EQ(content.nuls.firstLine, c.firstLine);
  }
  const FileContent absent = InspectFile(folder.File("absent.txt").c_str());
  EXPECT_FALSE(absent.readable);
  EXPECT_FALSE(absent.verdict.binary);
}

// UTF-16 without a mark is told by where its NUL bytes stand: nearly all in one half of the
// bytes, and filling at least half of it. A text with a few NUL bytes, or runs of them, is not.
TEST(BinaryContent, GuessesTheByteOrderOfUtf16WithoutAMark) {
  const std::string cyrillicLE("\x1F\x04\x40\x04 \0w\0o\0r\0l\0d\0\n\0", 18);
  const std::string cyrillicBE("\x04\x1F\x04\x40\0 \0w\0o\0r\0l\0d\0\n", 18);
  const struct {
    const char* name;
    std::string head;
    Utf16Order order;
  } kCases[] = {
      {"little-endian Latin", std::string("H\0i\0\r\0\n\0", 8), Utf16Order::kLittleEndian},
      {"big-endian Latin", std::string("\0H\0i\0\r\0\n", 8), Utf16Order::kBigEndian},
      {"little-endian with Cyrillic", cyrillicLE, Utf16Order::kLittleEndian},
      {"big-endian with Cyrillic", cyrillicBE, Utf16Order::kBigEndian},
      {"one unit", std::string("A\0", 2), Utf16Order::kNone},
      {"a NUL in the first of two units", std::string("a\0b\n", 4), Utf16Order::kNone},
      {"plain text", "Hello world\n", Utf16Order::kNone},
      {"a NUL between CR and LF", std::string("a\r\0\nb\n", 6), Utf16Order::kNone},
      {"a run of NUL padding", "text\n" + std::string(64, '\0') + "more\n", Utf16Order::kNone},
      {"a NUL in every fourth byte", std::string("ab\0cde\0fgh\0ijk\0", 16), Utf16Order::kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GuessUtf16Order(c.head), c.order);
    // UTF-16 text is text, whatever byte order.
    if (c.order != Utf16Order::kNone) {
      EXPECT_FALSE(JudgeContent(c.head).binary);
    }
  }
  // Units of control characters no text holds make UTF-16 binary all the same.
  std::string controls;
  for (int i = 0; i < 200; ++i)
    controls += std::string(i % 2 == 0 ? "\x01\0" : "a\0", 2);
  EXPECT_TRUE(JudgeContent(controls).binary);
}

// UTF-16 without a mark whose text is not Latin has few NUL bytes: its units are read in
// either byte order, and it is UTF-16 of the one order whose units read as text with line
// ends, where its bytes do not read as single-byte text. What reads as UTF-16 of no order that
// can be told is undecided; text, NUL padding, stray NULs and binary bytes stay single-byte.
TEST(BinaryContent, GuessesTheEncodingOfATextWithoutAMark) {
  struct Case {
    std::string name;
    std::string sample;
    UnmarkedEncoding encoding;
    EncodingRule rule;
  };
  std::vector<Case> cases;
  for (const ScriptText& text : kScriptTexts) {
    for (const bool bigEndian : {false, true}) {
      cases.push_back({std::string(text.script) + (bigEndian ? " big-endian" : " little-endian"),
                       Utf16Bytes(text.text, bigEndian, false),
                       bigEndian ? UnmarkedEncoding::kUtf16BE : UnmarkedEncoding::kUtf16LE,
                       EncodingRule::kUnitsOfOneOrder});
    }
  }
  // A surrogate pair (an emoji in Russian text), whole and cut by the end of the sample.
  const std::string withPair = Utf16Bytes(u"Привет мир\r\n\U0001F600", false, false);
  cases.push_back({"a surrogate pair", withPair, UnmarkedEncoding::kUtf16LE,
                   EncodingRule::kUnitsOfOneOrder});
  cases.push_back({"a sample that cuts a pair", withPair.substr(0, withPair.size() - 2),
                   UnmarkedEncoding::kUtf16LE, EncodingRule::kUnitsOfOneOrder});
  const std::string russian = Utf16Bytes(kScriptTexts[1].text, false, false);
  const std::string loneLow = russian.substr(0, 10) + Utf16Bytes(u"\xDE00", false, false) +
                              russian.substr(10);
  // Latin UTF-16 is told by its NUL bytes, as before.
  cases.push_back({"Latin", Utf16Bytes(u"Plain Latin text.\r\n", true, false),
                   UnmarkedEncoding::kUtf16BE, EncodingRule::kNulBytesInOneHalf});
  const std::string mirroredLine = MirroredLine();
  const auto withNuls = [](std::string text, std::initializer_list<std::size_t> offsets) {
    for (const std::size_t at : offsets) text.insert(at, 1, '\0');
    return text;
  };
  const std::string english =
      "The title below is underlined by overstriking.\n\n   T\b_h\b_e\b_\n\n"
      "Some text after it.\n";
  const std::string underscores = std::string(500, '_') + std::string(60, 'J') +
                                  std::string(400, '_');
  // The bytes of Tamil UTF-8 read as private-use, Chinese and Korean units.
  std::string tamil;
  for (int i = 0; i < 12; ++i) tamil += "\xE0\xAE\x85\xE0\xAE\xB0\xE0\xAF\x8D ";
  tamil = "\n" + tamil + "\n\n" + tamil + "\n";
  const std::string hiragana = Utf16Bytes(u"ありがとうございます\r\nおはよう\r\n", false, false);
  const std::string boxes = Utf16Bytes(u"══════\r\n══════\r\n", true, false);
  const std::string chineseLine = Utf16Bytes(u"这是一个没有换行的中文文本", false, false);
  const std::string chineseWords = Utf16Bytes(u"这是 一个 没有 换行 的 中文 文本", true, false);
  const std::vector<Case> more = {
      {"a lone low surrogate", loneLow, UnmarkedEncoding::kSingleByte,
       EncodingRule::kBytesReadAsText},
      {"no UTF-16 line end in either order", mirroredLine, UnmarkedEncoding::kUndecided,
       EncodingRule::kNoLineEnds},
      // A line end of the other byte order too: units 0x000A in both.
      {"line ends of both orders", russian.substr(0, 40) + std::string("\0\n", 2) + russian,
       UnmarkedEncoding::kUndecided, EncodingRule::kBothOrders},
      {"plain text", "Plain text,\r\nof two lines.\r\n", UnmarkedEncoding::kSingleByte,
       EncodingRule::kBytesReadAsText},
      {"UTF-8 Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n",
       UnmarkedEncoding::kSingleByte, EncodingRule::kBytesReadAsText},
      {"NUL padding after a line end", "one\n" + std::string(63, '\0') + "two\n",
       UnmarkedEncoding::kSingleByte, EncodingRule::kBytesReadAsText},
      // "Text" and a C string's NUL, which UTF-16 little-endian would read as two Chinese
      // characters and a line end: one NUL alone does not tell.
      {"a stray NUL after the last line end", std::string("Text\n\0", 6),
       UnmarkedEncoding::kSingleByte, EncodingRule::kBytesReadAsText},
      {"compressed", Scrambled(20000), UnmarkedEncoding::kSingleByte,
       EncodingRule::kBytesReadAsText},
      // Plain text and UTF-8 with a few stray NUL bytes are read as the bytes they are (one
      // NUL of the English stands before a line feed: a UTF-16 line end of one order); UTF-16
      // of one script stays UTF-16, also one line of it without a line end where the units of
      // one byte order alone are letters of one script.
      {"English with stray NULs", withNuls(english, {8, 17, 44, 73, 77, 80, 84}),
       UnmarkedEncoding::kSingleByte, EncodingRule::kBytesInPairs},
      {"a line of underscores with two NULs", withNuls(underscores, {565, 730}),
       UnmarkedEncoding::kSingleByte, EncodingRule::kBytesInPairs},
      {"UTF-8 without a mark with two NULs", withNuls(tamil, {40, 200}),
       UnmarkedEncoding::kSingleByte, EncodingRule::kNoOneScript},
      // The row of a script, in one half of the bytes, is no plain text.
      {"hiragana", hiragana, UnmarkedEncoding::kUtf16LE, EncodingRule::kUnitsOfOneOrder},
      {"box drawing", boxes, UnmarkedEncoding::kUtf16BE, EncodingRule::kUnitsOfOneOrder},
      // One line: the other order reads lone surrogates.
      {"one line of Chinese", chineseLine, UnmarkedEncoding::kUtf16LE,
       EncodingRule::kLineOfOneScript},
      {"one line of Chinese words", chineseWords, UnmarkedEncoding::kUtf16BE,
       EncodingRule::kLineOfOneScript},
      {"one line too short to tell", chineseLine.substr(0, 6), UnmarkedEncoding::kSingleByte,
       EncodingRule::kBytesReadAsText},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodingGuess guess = GuessUnmarkedEncoding(c.sample);
    EXPECT_EQ(guess.encoding, c.encoding);
    EXPECT_EQ(guess.rule, c.rule);
    // The verdict follows the guess: UTF-16 is text, an undecided file is refused as one
    // that may be UTF-16.
    const ContentVerdict verdict = JudgeContent(c.sample);
    const bool utf16 =
        c.encoding == UnmarkedEncoding::kUtf16LE || c.encoding == UnmarkedEncoding::kUtf16BE;
    EXPECT_EQ(verdict.utf16, utf16);
    EXPECT_EQ(verdict.maybeUtf16, c.encoding == UnmarkedEncoding::kUndecided);
    if (utf16 || c.encoding == UnmarkedEncoding::kUndecided) {
      EXPECT_EQ(verdict.binary, !utf16) << verdict.reason;
    }
    // Text with stray NUL bytes is text.
    if (c.rule == EncodingRule::kBytesInPairs || c.rule == EncodingRule::kNoOneScript) {
      EXPECT_FALSE(verdict.binary) << verdict.reason;
    }
  }
  EXPECT_EQ(JudgeContent(mirroredLine).reason,
            "its characters read as UTF-16, but its first " + std::to_string(mirroredLine.size()) +
                " bytes hold no UTF-16 line end");
}

// In a text of a few bytes, two or three stray NUL bytes may stand in one half of the bytes,
// or make the rest read as letters of one script: a short text whose other bytes are text
// (ASCII, UTF-8, a code page's letters) stays the text it is. Short UTF-16 stays UTF-16 where
// its units tell it: every unit with a NUL byte, or letters whose row is a control byte.
TEST(BinaryContent, AShortTextWithStrayNulsIsReadAsTheBytesItIs) {
  const struct {
    const char* name;
    std::string sample;
  } kTexts[] = {
      {"two NULs in one half of four units", std::string("ab\0d\0fgh", 8)},
      {"a letter in one half four times", std::string("re h\0e \0re\0leas", 16)},
      {"letters read as Chinese", std::string("already ac\0qu", 13)},
      {"line ends and NULs", std::string("\n\0\nop\0t\0ion", 12)},
      {"blanks and NULs", std::string("\0ks\n\n   \0 \0 ", 13)},
      {"UTF-8 punctuation", std::string("ant \xE2\x80\x94 y\0ou are", 15)},
      {"UTF-8 cut at both ends", std::string("\0\xB4 ph\xE1\0\xBB\x8Fn\0g", 13)},
      {"a code page's letter", std::string("o\0n\0 \0f\xFCr un", 13)},
  };
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text.name);
    EXPECT_EQ(GuessUnmarkedEncoding(text.sample).encoding, UnmarkedEncoding::kSingleByte);
    const ContentVerdict verdict = JudgeContent(text.sample);
    EXPECT_FALSE(verdict.utf16);
    EXPECT_FALSE(verdict.binary) << verdict.reason;
  }
  const struct {
    const char* name;
    std::string sample;
    UnmarkedEncoding encoding;
  } kUtf16[] = {
      {"Latin", std::string("H\0i\0\r\0\n\0", 8), UnmarkedEncoding::kUtf16LE},
      {"Latin, big-endian", std::string("\0H\0i\0\r\0\n", 8), UnmarkedEncoding::kUtf16BE},
      {"Cyrillic among Latin", std::string("\x1F\x04\x40\x04 \0w\0", 8), UnmarkedEncoding::kUtf16LE},
      {"Tamil among Latin", std::string("\x85\x0B \0\xB0\x0B.\0", 8), UnmarkedEncoding::kUtf16LE},
  };
  for (const auto& text : kUtf16) {
    SCOPED_TRACE(text.name);
    EXPECT_EQ(GuessUnmarkedEncoding(text.sample).encoding, text.encoding);
    EXPECT_TRUE(JudgeContent(text.sample).utf16);
  }
}

// A UTF-8 mark settles the encoding: behind it, bytes that would read as UTF-16 of no order
// that can be told are text.
TEST(BinaryContent, AUtf8MarkIsNeverTakenForUtf16) {
  const std::string marked = "\xEF\xBB\xBF" + MirroredLine();
  const ContentVerdict verdict = JudgeContent(marked);
  EXPECT_FALSE(verdict.binary) << verdict.reason;
  EXPECT_FALSE(verdict.maybeUtf16);
  EXPECT_FALSE(verdict.utf16);
}

// The table of unassigned code points is in order, its ranges apart, and the lookup agrees
// with it at the edges of every range.
TEST(UnassignedTable, RangesAreOrderedAndLookedUpAtTheirEdges) {
  unsigned previousLast = 0;
  bool first = true;
  for (const CodePointRange& range : UnassignedRanges()) {
    SCOPED_TRACE(static_cast<unsigned>(range.first));
    EXPECT_LE(range.first, range.last);
    if (!first) {
      EXPECT_GT(range.first, previousLast + 1u);
    }
    EXPECT_TRUE(IsUnassignedUnit(range.first));
    EXPECT_TRUE(IsUnassignedUnit(range.last));
    EXPECT_FALSE(IsUnassignedUnit(range.first - 1u));
    if (range.last < 0xFFFF) {
      EXPECT_FALSE(IsUnassignedUnit(range.last + 1u));
    }
    previousLast = range.last;
    first = false;
  }
  for (const unsigned assigned : {0x41u, 0x20ACu, 0x4E00u, 0xD800u, 0xE000u, 0xFEFFu})
    EXPECT_FALSE(IsUnassignedUnit(assigned)) << assigned;
  for (const unsigned unassigned : {0x0A00u, 0xFFFEu, 0xFFFFu, 0xFDD0u})
    EXPECT_TRUE(IsUnassignedUnit(unassigned)) << unassigned;
  EXPECT_FALSE(IsUnassignedUnit(0x10000u));
}
