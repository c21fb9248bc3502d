#include "text/TextFile.h"

#include <gtest/gtest.h>

#include "platform/RunFiles.h"
#include "support/TestFiles.h"
#include "support/Utf16Texts.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "text/Statement.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(KELVANE_FIXTURES_DIR) + "/text/";

// The lines every encoding fixture holds, as UTF-8.
const std::vector<std::string> kFixtureLines = {"Alpha beta", "Z\xC3\xBCrich caf\xC3\xA9", "",
                                                "  indented\tline", "last line"};

std::string TempPath(const std::string& name) { return ::TempPath("textfile", name); }

struct Piece {
  std::string text;
  int overLong;
};

std::vector<Piece> ReadPieces(TextFile& file) {
  std::vector<Piece> pieces;
  TextString line;
  int overLong = 0;
  while (file.ReadLine(line, &overLong)) {
    pieces.push_back({std::string(line.GetText(), line.GetLength()), overLong});
  }
  return pieces;
}

std::vector<std::string> ReadAll(const std::string& path) {
  TextFile file;
  EXPECT_TRUE(file.OpenForRead(path.c_str(), 0)) << path;
  std::vector<std::string> lines;
  for (const Piece& piece : ReadPieces(file)) {
    EXPECT_EQ(piece.overLong, 0);
    lines.push_back(piece.text);
  }
  return lines;
}

struct EncodingCase {
  const char* fixture;
  bool utf16LE;
  bool utf16BE;
  bool utf8Mark;
  bool sevenBit;
};

constexpr EncodingCase kEncodingCases[] = {
    {"utf8-lf.txt", false, false, false, true},
    {"utf8-crlf.txt", false, false, false, true},
    {"utf8-no-final-lf.txt", false, false, false, true},
    {"utf8-bom-lf.txt", false, false, true, false},
    {"utf8-bom-crlf.txt", false, false, true, false},
    {"utf16le-bom-crlf.txt", true, false, false, false},
    {"utf16le-bom-no-final-lf.txt", true, false, false, false},
    {"utf16be-bom-crlf.txt", false, true, false, false},
    {"utf16be-bom-lf.txt", false, true, false, false},
};

TEST(TextFile, EveryEncodingReadsTheSameLines) {
  for (const EncodingCase& c : kEncodingCases) {
    SCOPED_TRACE(c.fixture);
    TextFile file;
    ASSERT_TRUE(file.OpenForRead((kFixtures + c.fixture).c_str(), 0));
    std::vector<std::string> lines;
    for (const Piece& piece : ReadPieces(file)) lines.push_back(piece.text);
    EXPECT_EQ(lines, kFixtureLines);
    EXPECT_EQ(file.IsUtf16LE(), c.utf16LE);
    EXPECT_EQ(file.IsUtf16BE(), c.utf16BE);
    EXPECT_EQ(file.IsUtf8(), c.utf8Mark);
    // A plain file is never marked eight-bit by the reader, whatever its bytes.
    EXPECT_EQ(file.IsSevenBit(), c.sevenBit);
    EXPECT_EQ(file.GetLinesRead(), 5);
  }
}

TEST(TextFile, SingleByteTextStaysBytes) {
  const std::vector<std::string> expected = {"Alpha beta", "Z\xFCrich caf\xE9", "",
                                             "  indented\tline", "last line"};
  EXPECT_EQ(ReadAll(kFixtures + "cp1252-crlf.txt"), expected);
}

TEST(TextFile, NulIsLeftOutLoneCrEndsTheLineAndLastLineGainsNothing) {
  const std::vector<std::string> expected = {"ab", "x", "y", "end"};
  EXPECT_EQ(ReadAll(kFixtures + "nul-and-lone-cr.txt"), expected);
}

// NUL bytes pad the pages of old documents: they are left out of every line, in every
// encoding and on both roads of the plain reader (a NUL that starts a read block takes the
// byte road).
TEST(TextFile, NulBytesAreLeftOutInEveryEncoding) {
  std::string acrossBlock(65536, 'a');
  for (std::size_t i = 79; i < acrossBlock.size(); i += 80) acrossBlock[i] = '\n';
  acrossBlock += std::string("\0b\n", 3);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } const kCases[] = {
      {"a run of NUL bytes", std::string("one\n\0\0\0\0\ntw\0o\0\n", 15), {"one", "", "two"}},
      {"UTF-8 with its mark", std::string("\xEF\xBB\xBF" "a\0b\n\0\n", 9), {"ab", ""}},
      // A NUL between a CR and its LF leaves one line end (UTF-16 text without its mark).
      {"between CR and LF", std::string("a\0\r\0\nb\0\r\0", 9), {"a", "b"}},
      {"UTF-16 holding U+0000", std::string("\xFF\xFE" "a\0\0\0b\0\n\0", 10), {"ab"}},
      // Lines after the first, where a line that lies whole in the read buffer is taken at
      // once: a NUL or a CR inside one sends it the long way.
      {"NUL and CR in later lines", std::string("one\ntw\0o\r\nc\rd\r\ne\r\r\n\0\r\n", 22),
       {"one", "two", "c", "d", "e", "", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("nul.txt");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(ReadAll(path), c.lines);
  }
  const std::string path = TempPath("nul-block.txt");
  WriteBytes(path, acrossBlock);
  const std::vector<std::string> lines = ReadAll(path);
  ASSERT_EQ(lines.size(), 820u);
  EXPECT_EQ(lines.back(), std::string(16, 'a') + "b");
}

TEST(TextFile, TinyUtf16LeExample) {
  const std::string path = TempPath("tiny16.txt");
  WriteBytes(path, std::string("\xFF\xFE" "A\0\r\0\n\0B\0", 10));
  EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"A", "B"}));
}

TEST(TextFile, StrayLastByteOfUtf16IsNoticed) {
  const std::string path = TempPath("odd16.txt");
  for (const bool odd : {false, true}) {
    SCOPED_TRACE(odd);
    WriteBytes(path, std::string("\xFF\xFE" "A\0\n\0B\0C", odd ? 9 : 8));
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
    std::vector<std::string> lines;
    for (const Piece& piece : ReadPieces(file)) lines.push_back(piece.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(file.TakeNotices(), odd ? kNoticeStrayByte : 0u);
    EXPECT_EQ(file.TakeNotices(), 0u) << "taking clears them";
  }
}

std::string Xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

std::string Utf16LE(const std::string& bytes) {
  std::string wide = "\xFF\xFE";
  for (const char ch : bytes) wide += std::string{ch, '\0'};
  return wide;
}

// A UTF-16 file with its mark: n letters x, then the given units.
std::string XsThenUnits(int n, const std::vector<int>& units, bool bigEndian) {
  std::vector<int> all(static_cast<std::size_t>(n), 'x');
  all.insert(all.end(), units.begin(), units.end());
  std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const int unit : all) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    wide += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return wide;
}

// Old Mac text ends its lines with a lone CR: in every encoding it gives the lines that LF
// and CR LF give, also mixed in one file, and a CR CR LF is a line end and an empty line.
TEST(TextFile, LoneCrEndsALineInEveryEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
  };
  const std::string mac = "one\rtwo\r\rthree\r";
  const std::vector<std::string> macLines = {"one", "two", "", "three"};
  std::string wideBigEndian = "\xFE\xFF";
  for (const char ch : mac) wideBigEndian += std::string{'\0', ch};
  const std::vector<Case> cases = {
      {"plain", mac, macLines},
      {"plain, no final CR", "one\rtwo\r\rthree", macLines},
      {"utf8 mark", "\xEF\xBB\xBF" + mac, macLines},
      {"utf16le", Utf16LE(mac), macLines},
      {"utf16be", wideBigEndian, macLines},
      {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"utf8 mark, mixed", "\xEF\xBB\xBF" "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("mac.txt");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(ReadAll(path), c.expected);
  }
}

// U+1D11E in UTF-8.
const std::string kClef = "\xF0\x9D\x84\x9E";

struct LongLineCase {
  const char* name;
  std::string bytes;
  std::vector<Piece> expected;
};

TEST(TextFile, LongLinesArriveInPiecesOfTenThousandBytes) {
  const std::vector<LongLineCase> cases = {
      {"plain 9999", Xs(9999) + "\r\n", {{Xs(9999), 0}}},
      {"plain 10000", Xs(10000) + "\n", {{Xs(10000), 1}, {"", 0}}},
      // Nothing follows the piece, so it must not wait for another one.
      {"plain 10000 at end", Xs(10000), {{Xs(10000), 0}}},
      // The same after a first line.
      {"plain 9999 after a line", "a\n" + Xs(9999) + "\nb\n", {{"a", 0}, {Xs(9999), 0}, {"b", 0}}},
      {"plain 9999 CR LF after a line", "a\n" + Xs(9999) + "\r\nb",
       {{"a", 0}, {Xs(9999), 0}, {"b", 0}}},
      {"plain 10000 after a line", "a\n" + Xs(10000) + "\nb\n",
       {{"a", 0}, {Xs(10000), 1}, {"", 0}, {"b", 0}}},
      {"plain 25000", Xs(25000) + "\n" + "next\n",
       {{Xs(10000), 1}, {Xs(10000), 1}, {Xs(5000), 0}, {"next", 0}}},
      // The mark takes its bytes of the first piece.
      {"utf8 25000", "\xEF\xBB\xBF" + Xs(25000) + "\r\n",
       {{Xs(9997), 1}, {Xs(10000), 1}, {Xs(5003), 0}}},
      // A CR LF that straddles the end of a piece still ends the line.
      {"utf8 CR at piece end", "\xEF\xBB\xBF" + Xs(9996) + "\r\nnext\n",
       {{Xs(9996), 0}, {"next", 0}}},
      {"utf16 12000", Utf16LE(Xs(12000) + "\r\n"),
       {{Xs(4999), 1}, {Xs(5000), 1}, {Xs(2001), 0}}},
      {"utf16 CR at piece end", Utf16LE(Xs(4998) + "\r\nnext"), {{Xs(4998), 0}, {"next", 0}}},
      // A lone CR that ends a piece ends its line, and one right after a full piece too.
      {"plain lone CR at piece end", Xs(9999) + "\rnext", {{Xs(9999), 0}, {"next", 0}}},
      {"plain lone CR after a piece", Xs(10000) + "\rnext",
       {{Xs(10000), 1}, {"", 0}, {"next", 0}}},
      {"utf8 lone CR at piece end", "\xEF\xBB\xBF" + Xs(9996) + "\rnext\n",
       {{Xs(9996), 0}, {"next", 0}}},
      {"utf16 lone CR at piece end", Utf16LE(Xs(4998) + "\rnext"), {{Xs(4998), 0}, {"next", 0}}},
      // A surrogate pair that straddles the end of a piece stays whole (U+1D11E).
      {"utf16 pair at piece end", XsThenUnits(4998, {0xD834, 0xDD1E, '\r', '\n'}, false),
       {{Xs(4998) + kClef, 1}, {"", 0}}},
      {"utf16 pair before piece end", XsThenUnits(4997, {0xD834, 0xDD1E, '\r', '\n'}, false),
       {{Xs(4997) + kClef, 1}, {"", 0}}},
      {"utf16 pair at piece end, file end", XsThenUnits(4998, {0xD834, 0xDD1E}, false),
       {{Xs(4998) + kClef, 0}}},
      {"utf16be pair at piece end", XsThenUnits(4998, {0xD834, 0xDD1E, 'm', '\n'}, true),
       {{Xs(4998) + kClef, 1}, {"m", 0}}},
      // A high surrogate without its second half stays a lone one.
      {"utf16 lone high surrogate at piece end", XsThenUnits(4998, {0xD834, 'y'}, false),
       {{Xs(4998) + "\xEF\xBF\xBD", 1}, {"y", 0}}},
  };
  for (const LongLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("long.txt");
    WriteBytes(path, c.bytes);
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
    const std::vector<Piece> pieces = ReadPieces(file);
    ASSERT_EQ(pieces.size(), c.expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].text, c.expected[i].text) << "piece " << i;
      EXPECT_EQ(pieces[i].overLong, c.expected[i].overLong) << "piece " << i;
    }
  }
}

// Line ends at the end of the 64 KiB read-ahead: a CR LF split by a refill, one just before
// it and one just after it end the line alike, and a lone CR split from its next byte ends
// its line as well.
TEST(TextFile, LineEndsAcrossTheReadAheadBoundary) {
  constexpr int kBoundary = 1 << 16;
  struct Case {
    const char* name;
    int crAt;       // file offset of the CR
    bool loneCr;    // "\r" and a letter instead of CR LF
  };
  constexpr Case kCases[] = {
      {"CR LF before the boundary", kBoundary - 2, false},
      {"CR LF split by the boundary", kBoundary - 1, false},
      {"CR LF after the boundary", kBoundary, false},
      {"lone CR before the boundary", kBoundary - 1, true},
      {"lone CR after the boundary", kBoundary, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // 65 lines of 1,000 bytes with their CR LF, then the line whose CR sits at crAt.
    std::vector<std::string> expected(65, std::string(998, 'f'));
    std::string bytes;
    for (const std::string& line : expected) bytes += line + "\r\n";
    const std::string last(static_cast<std::size_t>(c.crAt) - bytes.size(), 'x');
    if (c.loneCr) {
      bytes += last + "\ry\nend\n";
      expected.push_back(last);
      expected.push_back("y");
    } else {
      bytes += last + "\r\nend\n";
      expected.push_back(last);
    }
    expected.push_back("end");
    const std::string path = TempPath("boundary.txt");
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadAll(path), expected);
  }
}

TEST(TextFile, IncludedFileIsReadInsideItsIncluder) {
  const std::string outer = TempPath("outer.txt");
  const std::string inner = TempPath("inner.txt");
  WriteBytes(outer, "o1\no2\no3\n");
  WriteBytes(inner, "i1\ni2\n");
  TextFile file;
  ASSERT_TRUE(file.OpenForRead(outer.c_str(), 0));
  TextString line;
  int overLong = 0;
  ASSERT_TRUE(file.ReadLine(line, &overLong));
  EXPECT_STREQ(line.GetText(), "o1");
  // An include of a file being read is refused.
  EXPECT_FALSE(file.OpenForRead(outer.c_str(), 0));
  ASSERT_TRUE(file.OpenForRead(inner.c_str(), 0));
  EXPECT_TRUE(file.IsFileOpen(inner.c_str()));
  EXPECT_EQ(file.GetFileCount(), 2);
  std::vector<std::string> rest;
  while (file.ReadLine(line, &overLong)) rest.push_back(line.GetText());
  EXPECT_EQ(rest, (std::vector<std::string>{"i1", "i2", "o2", "o3"}));
  EXPECT_EQ(file.GetMaxDepth(), 2);
  EXPECT_FALSE(file.IsFileOpen(inner.c_str()));
  // Once popped, the same name may be opened again.
  EXPECT_TRUE(file.OpenForRead(inner.c_str(), 0));
  file.CloseAll();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetFileCount(), 0);
}

// An included file is read in its own encoding, told by its own mark or bytes, and its
// includer goes on in its own after it: a single-byte include in a UTF-16 document, or a
// UTF-16 one in a single-byte document, reads as written, and so does the rest of the
// document.
TEST(TextFile, AnIncludeAndItsIncluderEachKeepTheirEncoding) {
  const std::string unmarked = TempPath("utf16le-unmarked.txt");
  std::u16string text;
  for (const std::string& line : {std::string("Alpha beta"), std::string("Zurich")})
    text += std::u16string(line.begin(), line.end()) + u"\r\n";
  WriteBytes(unmarked, Utf16Bytes(text, false, false));
  const struct {
    std::string includer;
    std::string include;
    std::vector<std::string> includeLines;
  } kCases[] = {
      {kFixtures + "utf16le-bom-crlf.txt", kFixtures + "utf8-lf.txt", kFixtureLines},
      {kFixtures + "utf16be-bom-lf.txt", kFixtures + "utf16le-bom-crlf.txt", kFixtureLines},
      {kFixtures + "utf8-lf.txt", kFixtures + "utf16be-bom-lf.txt", kFixtureLines},
      {kFixtures + "utf8-crlf.txt", unmarked, {"Alpha beta", "Zurich"}},
      {kFixtures + "utf8-bom-lf.txt", kFixtures + "utf16le-bom-no-final-lf.txt", kFixtureLines},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.includer + " including " + c.include);
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(c.includer.c_str(), 0));
    TextString line;
    ASSERT_TRUE(file.ReadLine(line, nullptr));
    std::vector<std::string> lines = {line.GetText()};
    ASSERT_TRUE(file.OpenForRead(c.include.c_str(), 0));
    while (file.ReadLine(line, nullptr))
      lines.emplace_back(line.GetText(), static_cast<std::size_t>(line.GetLength()));
    std::vector<std::string> expected = {kFixtureLines[0]};
    expected.insert(expected.end(), c.includeLines.begin(), c.includeLines.end());
    expected.insert(expected.end(), kFixtureLines.begin() + 1, kFixtureLines.end());
    EXPECT_EQ(lines, expected);
  }
}

TEST(TextFile, OpenFailuresAreReported) {
  TextFile file;
  EXPECT_FALSE(file.OpenForRead(nullptr, 0));
  EXPECT_FALSE(file.OpenForRead("", 0));
  EXPECT_FALSE(file.OpenForRead(TempPath("does-not-exist").c_str(), 0));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.OpenForAppend("", 1));
  EXPECT_FALSE(file.OpenForWrite((TempPath("no-such-dir") + "/x.txt").c_str(), 0, 0));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(WriteLine(&file, "nothing open"));
  EXPECT_FALSE(WriteLine(nullptr, "no file"));
}

// A file read again by its name in one run (an input, once for each pass) must be the file
// read first: swapped meanwhile for a link to another file, or for a pipe that no one writes,
// it is refused at once, neither read nor waited for.
TEST(TextFile, AFileSwappedBetweenTwoReadsOfARunIsRefused) {
  TempFolder dir("reread");
  const std::string input = dir.File("doc.txt");
  const std::string other = dir.File("secret.txt");
  WriteBytes(other, "another file's text\n");
  enum class Swap { kLink, kPipe, kNone };
  for (const Swap swap : {Swap::kLink, Swap::kPipe, Swap::kNone}) {
    SCOPED_TRACE(static_cast<int>(swap));
    fs::remove(input);
    WriteBytes(input, "the input\n");
    RunFiles run;
    TextFile first;
    ASSERT_TRUE(first.OpenForRead(input.c_str(), 0));
    first.CloseAll();
    if (swap != Swap::kNone) {
      // Moved away, as someone who may write the folder would: the file lives on.
      fs::rename(input, dir.File("moved.txt"));
      if (swap == Swap::kLink)
        fs::create_symlink(other, input);
      else
        ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    }
    TextFile again;
    EXPECT_EQ(again.OpenForRead(input.c_str(), 0), swap == Swap::kNone);
  }
}

// With a read limit a file is read whole as it is opened, by what it holds and not by the
// size it reports: one that holds more than the limit is refused, one within it gives its
// lines (by its byte-order mark too) as they were at the open, whatever is written later.
TEST(TextFile, AReadLimitReadsAFileWholeAndRefusesOneThatHoldsMore) {
  TempFolder dir("limit");
  const std::string plain = "first line\nsecond line\n";
  const std::string utf8 = "\xEF\xBB\xBF" "caf\xC3\xA9\nend\n";
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("h\0i\0\n\0o\0k\0\n\0", 12);
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } kFiles[] = {
      {"plain", plain, {"first line", "second line"}},
      {"UTF-8 with a mark", utf8, {"caf\xC3\xA9", "end"}},
      {"UTF-16 with a mark", utf16, {"hi", "ok"}},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.name);
    const std::string path = dir.File("settings.txt");
    WriteBytes(path, f.bytes);
    TextFile over;
    over.SetReadLimit(f.bytes.size() - 1);
    EXPECT_FALSE(over.OpenForRead(path.c_str(), 0));
    EXPECT_EQ(over.GetOpenError(), EFBIG);
    EXPECT_FALSE(over.IsOpen());
    TextFile within;
    within.SetReadLimit(f.bytes.size());
    ASSERT_TRUE(within.OpenForRead(path.c_str(), 0));
    WriteBytes(path, "written after the open\n");
    std::vector<std::string> lines;
    TextString line;
    while (within.ReadLine(line, nullptr))
      lines.emplace_back(line.GetText());
    EXPECT_EQ(lines, f.lines);
    EXPECT_EQ(within.GetChangedFile(), "");
  }
}

// What is read must be an ordinary file, told on the descriptor opened: a pipe, a device or a
// folder is refused unread, saying so.
TEST(TextFile, OnlyAnOrdinaryFileIsRead) {
  TempFolder dir("kinds");
  const std::string pipe = dir.File("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& name : {pipe, std::string("/dev/null"), dir.path.string()}) {
    SCOPED_TRACE(name);
    TextFile file;
    EXPECT_FALSE(file.OpenForRead(name.c_str(), 0));
    EXPECT_EQ(file.GetOpenError(), kRefusedNotRegular);
    EXPECT_EQ(DescribeFileError(file.GetOpenError()), "it is not a regular file");
  }
}

// A file written while it is read to its end is named (GetChangedFile): its lines are of no
// one state of it.
TEST(TextFile, AFileWrittenWhileItIsReadIsNamed) {
  TempFolder dir("changing");
  const std::string path = dir.File("doc.txt");
  WriteBytes(path, "one\ntwo\n");
  for (const bool write : {false, true}) {
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
    TextString line;
    ASSERT_TRUE(file.ReadLine(line, nullptr));
    if (write)
      std::ofstream(path, std::ios::app) << "three\n";
    while (file.ReadLine(line, nullptr)) {
    }
    EXPECT_EQ(file.GetChangedFile(), write ? path : "");
  }
}

TEST(TextFile, ReopenTopRefusesAfterNineReopens) {
  const std::string path = TempPath("reopen.txt");
  WriteBytes(path, "line\n");
  TextFile file;
  ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(file.ReopenTop(path.c_str(), 0)) << i;
  EXPECT_FALSE(file.ReopenTop(path.c_str(), 0));
}

TEST(TextFile, KeepsTheNewestLinesInBlocks) {
  const std::string path = TempPath("recent.txt");
  std::string text;
  for (int i = 1; i <= 101; ++i) text += "line " + std::to_string(i) + "\n";
  WriteBytes(path, text);
  TextFile file;
  ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
  int overLong = 0;
  for (int i = 1; i <= 100; ++i) ASSERT_TRUE(file.ReadNextLine(&overLong));
  EXPECT_EQ(file.GetRecentLineCount(), 100);
  ASSERT_TRUE(file.ReadNextLine(&overLong));
  EXPECT_EQ(file.GetRecentLineCount(), 10);
  EXPECT_STREQ(file.GetRecentLine(1), "line 92");
  EXPECT_STREQ(file.GetRecentLine(10), "line 101");
  EXPECT_EQ(file.GetRecentLine(0), nullptr);
  EXPECT_EQ(file.GetRecentLine(11), nullptr);
  EXPECT_FALSE(file.ReadNextLine(&overLong));
}

TEST(TextFile, InMemorySourceAndSink) {
  Statement first;
  first.Assign("from memory");
  Statement second;
  second.Assign("second");
  const StatementSource source = {&first, &second};
  TextFile reader;
  reader.SetSource(&source);
  ASSERT_TRUE(reader.OpenForRead(nullptr, 0));
  std::vector<std::string> lines;
  for (const Piece& piece : ReadPieces(reader)) lines.push_back(piece.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"from memory", "second"}));

  StringList sink;
  TextFile writer;
  writer.SetSink(&sink);
  ASSERT_TRUE(writer.OpenForWrite(nullptr, 0, 0));
  EXPECT_TRUE(writer.WriteText("one"));
  EXPECT_TRUE(writer.WriteString(TextString("two")));
  ASSERT_EQ(sink.GetCount(), 2);
  EXPECT_STREQ(sink.GetItem(1)->text.GetText(), "two");
}

TEST(TextFile, WritesLinesWithLineFeedsAndAppends) {
  const std::string path = TempPath("written.txt");
  {
    TextFile file;
    ASSERT_TRUE(file.OpenForWrite(path.c_str(), 0, 0));
    EXPECT_TRUE(file.WriteText("first"));
    EXPECT_TRUE(file.WriteText(""));
    file.CloseAll();
  }
  {
    TextFile file;
    ASSERT_TRUE(file.OpenForAppend(path.c_str(), 0));
    EXPECT_TRUE(file.WriteText("appended"));
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "first\n\nappended\n");
}

// UTF-16 without a byte-order mark is told by where its NUL bytes stand and read as the same
// text with its mark is: every character arrives (the euro sign, Cyrillic letters), nothing is
// taken for NUL padding. Text whose NUL bytes fill both halves alike stays single-byte.
TEST(TextFile, Utf16WithoutAMarkReadsAsWithOne) {
  // "Price 5 €" / "Привет world" / "end", as UTF-16 units.
  const std::vector<std::vector<int>> lines = {
      {'P', 'r', 'i', 'c', 'e', ' ', '5', ' ', 0x20AC},
      {0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, ' ', 'w', 'o', 'r', 'l', 'd'},
      {'e', 'n', 'd'}};
  const std::vector<std::string> expected = {"Price 5 \xE2\x82\xAC",
                                             "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 world",
                                             "end"};
  const auto encode = [&lines](bool bigEndian, bool mark) {
    std::string bytes;
    const auto unit = [&bytes, bigEndian](int u) {
      const char low = static_cast<char>(u & 0xFF);
      const char high = static_cast<char>(u >> 8);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    if (mark) unit(0xFEFF);
    for (const std::vector<int>& line : lines) {
      for (const int u : line) unit(u);
      unit('\r');
      unit('\n');
    }
    return bytes;
  };
  for (const bool bigEndian : {false, true}) {
    for (const bool mark : {true, false}) {
      SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") +
                   (mark ? " with a mark" : " without a mark"));
      const std::string path = TempPath("utf16.txt");
      WriteBytes(path, encode(bigEndian, mark));
      TextFile file;
      ASSERT_TRUE(file.OpenForRead(path.c_str(), 0));
      std::vector<std::string> read;
      for (const Piece& piece : ReadPieces(file)) read.push_back(piece.text);
      EXPECT_EQ(read, expected);
      EXPECT_EQ(file.IsUtf16BE(), bigEndian);
      EXPECT_EQ(file.IsUtf16LE(), !bigEndian);
    }
  }
  // NUL padding in runs is single-byte text.
  const std::string padded = std::string("one\n") + std::string(64, '\0') + "two\n";
  const std::string path = TempPath("padded.txt");
  WriteBytes(path, padded);
  EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"one", "two"}));
}

// UTF-16 without a mark in a script whose text has few NUL bytes (Chinese, Russian, Greek)
// is told by its units and read line for line as the same text with its mark, in either byte
// order; a file whose byte order cannot be told is read as single-byte text (the conversion
// refuses it before it is read).
TEST(TextFile, Utf16OfAnyScriptWithoutAMarkReadsAsWithOne) {
  const auto read = [](const std::string& bytes, bool* bigEndian) {
    const std::string path = TempPath("script.txt");
    WriteBytes(path, bytes);
    TextFile file;
    EXPECT_TRUE(file.OpenForRead(path.c_str(), 0));
    std::vector<std::string> lines;
    for (const Piece& piece : ReadPieces(file)) lines.push_back(piece.text);
    EXPECT_TRUE(file.IsUtf16()) << bytes.size();
    *bigEndian = file.IsUtf16BE();
    return lines;
  };
  for (const ScriptText& text : kScriptTexts) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(text.script) + (bigEndian ? " big-endian" : " little-endian"));
      bool markedOrder = false;
      bool unmarkedOrder = !bigEndian;
      const std::vector<std::string> marked =
          read(Utf16Bytes(text.text, bigEndian, true), &markedOrder);
      EXPECT_EQ(read(Utf16Bytes(text.text, bigEndian, false), &unmarkedOrder), marked);
      EXPECT_EQ(unmarkedOrder, bigEndian);
      ASSERT_EQ(marked.size(), 4u);
      EXPECT_NE(marked[2].find("Unicode"), std::string::npos) << marked[2];
    }
  }
}

}  // namespace
