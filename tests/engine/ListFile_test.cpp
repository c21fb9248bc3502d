/*
 * Checks the list-file writer through three entry points: WriteListLegend writes a fixed legend,
 * BuildListPrefix turns a line's block, number, type, flags, layout and special format into a
 * fixed-width prefix, and WriteListFile writes a line's pending note and then its prefix and text.
 * The fixture opens a TextFile whose writes land in the StringList lines and sends the log error
 * handler's messages into messages, so each test can read both back. ListFileFlags carries define
 * and fragment state from one WriteListFile call to the next, so consecutive lines must share one
 * flags object.
 */
#include "convert/ListFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "support/TestFiles.h"
#include "support/LineFlags.h"
#include "text/StatementTypes.h"
#include "text/StringList.h"
#include "text/TextFile.h"

namespace {

// A list file whose lines land in memory, with the policy set's messages collected.
class ListFileTest : public ::testing::Test {
 protected:
  // The sink is set before OpenForWrite, and every test reads what was written back from lines;
  // the callback turns each report of the log error handler into a string in messages.
  void SetUp() override {
    fc.AttachContext(&ctx);
    fc.Int(PolicyId::ErrorReportingLevel).value = 10;
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { messages.emplace_back(text); });
    file.SetSink(&lines);
    ASSERT_TRUE(file.OpenForWrite("memory", 0, 0));
  }

  // An index past the last written line gives "<missing>", so a test expecting more lines fails on
  // the comparison instead of dereferencing null.
  std::string Line(int i) const {
    const StringListEntry* entry = lines.GetItem(i);
    return entry ? entry->text.GetText() : "<missing>";
  }
  // A defaulted ListFileFlags means no define or fragment state carries into the prefix; a fresh
  // TextString is filled on each call.
  std::string Prefix(const PreHTML& line, const ListFileFlags& flags = {}) {
    TextString out;
    BuildListPrefix(line, flags, fc, out);
    return out.GetText();
  }

  // A line of the main text (block 0) or of a block, with its type and text.
  void Prepare(PreHTML& line, int block, int number, int type, const char* text = "") {
    line.SetStartPosition(fc, TextPosition(block, number));
    SetLineType(line, type, LineRule::None);
    line.SetRawCopy(TextString(text));
  }

  Context ctx{2, kOutputRtf};
  FileControl fc;
  StringList lines;
  TextFile file;
  std::vector<std::string> messages;
};

}  // namespace

// Writes to a real temporary file with no sink set, so the bytes compared are the ones that
// reached disk.
TEST_F(ListFileTest, LegendMatchesFixtureByteForByte) {
  const std::string path = TempPath("listfile", "legend.lis");
  TextFile real;
  ASSERT_TRUE(real.OpenForWrite(path.c_str(), 0, 0));
  WriteListLegend(&real);
  real.CloseAll();
  const std::string expected =
      ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/engine/legend.txt");
  // An empty fixture would let an empty legend pass the comparison below.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadBytes(path), expected);
  // Reached only if the assertions above held; a failed ASSERT leaves the temporary file behind.
  std::remove(path.c_str());
}

// Both a null file and one never opened must write nothing; the closed file shares the fixture's
// sink, so any write would raise the count above zero.
TEST_F(ListFileTest, LegendNeedsAnOpenFile) {
  WriteListLegend(nullptr);
  TextFile closed;
  closed.SetSink(&lines);
  WriteListLegend(&closed);
  EXPECT_EQ(lines.GetCount(), 0);
}

// One row of the table below: the fields go to Prepare, SetLineFlags, ProposeLayout and
// SetSpecialFormat, and expected is the whole prefix.
struct PrefixCase {
  const char* what;
  unsigned flags;
  int block;
  int number;
  int type;
  int preformattedKind;
  int specialFormat;
  const char* expected;
};

// Each expected prefix is 20 characters: 'c' for centred at 0, the two flag columns at 1 and 2,
// the block right-aligned in 3-4, its slash at 5, the number in 6-10, a colon at 11, a
// non-negative type in 12-16, a letter for a negative type at 18 and a bar at 19; block 3, number
// 7, type 1001 gives "    3/    7: 1001  |", and main text blanks the block and slash.
constexpr PrefixCase kPrefixCases[] = {
    // Main text shows blanks for the block and its slash.
    {"main text", 0, 0, 12, 3, 0, 0, "         12:    3  |"},
    {"block line", 0, 3, 7, 1001, 0, 0, "    3/    7: 1001  |"},
    {"unset position", 0, -1, -1, 4, 0, 0, "           :    4  |"},
    {"null line", 0, 0, 5, -1, 0, 0, "          5:      n|"},
    {"ignored", 0, 0, 5, -4, 0, 0, "          5:      i|"},
    {"header null", 0, 0, 5, -2, 0, 0, "          5:      l|"},
    {"end of file", 0, 0, 5, -5, 0, 0, "          5:      *|"},
    {"ambiguous wins", kFlagAmbiguous, 0, 5, -5, 0, 0, "          5:      a|"},
    {"centred", kFlagCentred, 0, 1, 3, 0, 0, "c         1:    3  |"},
    // Column 1: each later rule overrides the earlier ones.
    {"roll-out", kFlagRollOut, 0, 1, 3, 0, 0, " |        1:    3  |"},
    {"count 5 is not pre-formatted", 0, 0, 1, 3, 5, 0, "          1:    3  |"},
    {"count 6 is pre-formatted", kFlagRollOut, 0, 1, 3, 6, 0,
     " +        1:    3  |"},
    {"mail over pre-formatted", kFlagMailHeader, 0, 1, 3, 6, 0,
     " m        1:    3  |"},
    {"code over mail", kFlagMailHeader | kFlagSampleCode, 0, 1, 3, 0, 0,
     " C        1:    3  |"},
    {"end of define block is F", 0, 0, 1, 1018, 0, 0, " F        1: 1018  |"},
    {"reset block", kFlagSampleCode, 0, 1, 1021, 0, 0, " R        1: 1021  |"},
    {"reset fragment", 0, 0, 1, 1028, 0, 0, " R        1: 1028  |"},
    {"html over reset", kFlagUserHtml, 0, 1, 1027, 0, 0, " H        1: 1027  |"},
    {"table format", kFlagUserHtml | kFlagUserRegion, 0, 1, 3, 0, 1,
     " T        1:    3  |"},
    {"format 10", kFlagUserRegion, 0, 1, 3, 0, 10, " v        1:    3  |"},
    {"format 0 keeps", kFlagUserRegion | kFlagSampleCode, 0, 1, 3, 0, 0,
     " C        1:    3  |"},
    {"ignore over format", kFlagUserRegion | kFlagUserIgnore, 0, 1, 3, 0, 5,
     " I        1:    3  |"},
    // Column 2.
    {"change bar", kFlagChangeBar, 0, 1, 3, 0, 0, "  b       1:    3  |"},
    {"url over change bar", kFlagChangeBar | kFlagUrl, 0, 1, 3, 0, 0,
     "  u       1:    3  |"},
    {"contents list last", kFlagUrl | kFlagContentsList, 0, 1, 3, 0, 0,
     "  l       1:    3  |"},
};

TEST_F(ListFileTest, PrefixColumns) {
  for (const PrefixCase& c : kPrefixCases) {
    SCOPED_TRACE(c.what);
    PreHTML line;
    Prepare(line, c.block, c.number, c.type);
    SetLineFlags(line, c.flags);
    // Kind 0 proposes no layout; the cases show a score of 6 counting as pre-formatted and 5 not.
    if (c.preformattedKind != 0)
      ProposeLayout(line, StrengthOfScore(c.preformattedKind), LayoutRule::Score);
    line.SetSpecialFormat(c.specialFormat);
    const std::string prefix = Prefix(line);
    // Checking the length first tells a shifted field apart from a wrong letter.
    EXPECT_EQ(prefix.size(), 20u);
    EXPECT_EQ(prefix, c.expected);
  }
  // None of these cases raises a report.
  EXPECT_TRUE(messages.empty());
}

// Format 11 inside a user region is one the prefix does not know: column 1 shows '?' and exactly
// one UNSUPPORTED CASE message is raised. Adding kFlagUserIgnore then puts 'I' there, as in the
// "ignore over format" case.
TEST_F(ListFileTest, UnknownSpecialFormatIsReportedAndMarked) {
  PreHTML line;
  Prepare(line, 0, 4, 3);
  line.SetFlag(kFlagUserRegion, true);
  line.SetSpecialFormat(11);
  EXPECT_EQ(Prefix(line), " ?        4:    3  |");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("UNSUPPORTED CASE: Unsupported Format code in WriteListFile"),
            std::string::npos);

  line.SetFlag(kFlagUserIgnore, true);
  EXPECT_EQ(Prefix(line), " I        4:    3  |");
}

// Numbers too wide for their columns widen their field: every digit stays, the separators
// follow, and nothing is written past the text built.
TEST_F(ListFileTest, WideNumbersWidenTheirFields) {
  struct Case {
    int block;
    int number;
    int type;
    const char* expected;
  };
  // Each field keeps all its digits and pushes the rest right: block 100 makes the prefix 21
  // characters, and three INT_MAX values make it 38.
  const Case cases[] = {
      {99, 99999, 99999, "   99/99999:99999  |"},
      {100, 1, 3, "   100/    1:    3  |"},
      {0, 123456, 3, "      123456:    3  |"},
      {0, 1, 1234567, "          1:1234567  |"},
      {INT_MAX, INT_MAX, INT_MAX, "   2147483647/2147483647:2147483647  |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    PreHTML line;
    Prepare(line, c.block, c.number, c.type);
    EXPECT_EQ(Prefix(line), c.expected);
  }
}

// A pending note comes first as a blank line, the note after "*** ", and another blank line; the
// line's 75 'x' are then cut to 60 after the prefix.
TEST_F(ListFileTest, WritesNoteThenLineWithTextCutAt60) {
  const std::string longText(75, 'x');
  PreHTML line;
  Prepare(line, 0, 9, 3, longText.c_str());
  line.ReportLineMessageTo(ctx.GetLogErrorHandler(), 1, 1, 9, "WARNING: odd line", 5);
  ASSERT_NE(line.pGetNote(), nullptr);

  ListFileFlags flags;
  // 1 means every write succeeded; the failing-file test shows 0 otherwise.
  ASSERT_EQ(WriteListFile(&file, line, fc, flags), 1);
  ASSERT_EQ(lines.GetCount(), 4);
  EXPECT_EQ(Line(0), "");
  EXPECT_EQ(Line(1), "*** WARNING: odd line");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Line(3), "          9:    3  |" + std::string(60, 'x'));
  // Writing the note clears it from the line, so writing the line again would not repeat it.
  EXPECT_EQ(line.pGetNote(), nullptr);

  PreHTML shortLine;
  Prepare(shortLine, 0, 10, 1, "short");
  // The second line follows at index 4 with no blank lines of its own, since it carries no note.
  ASSERT_EQ(WriteListFile(&file, shortLine, fc, flags), 1);
  EXPECT_EQ(Line(4), "         10:    1  |short");
}

TEST_F(ListFileTest, DefineAndFragmentFlagsCarryFromLineToLine) {
  struct Step {
    int taggedType;
    int lineType;
    char expected;
  };
  // taggedType drives the carried state and lineType the printed type. Traced: 1017 shows 'B' on
  // itself and the lines after; 1025 shows 'F'; a 1018 line still shows 'F' and clears the state,
  // so the next line is blank; 1026 behaves as 1025.
  const Step steps[] = {
      {-3, 3, ' '},      {1017, 1017, 'B'}, {-3, 3, 'B'},   {1025, 1025, 'F'},
      {-3, 3, 'F'},      {1018, 1018, 'F'}, {-3, 3, ' '},   {1026, 1026, 'F'},
      {1018, 1018, 'F'}, {-3, 3, ' '},
  };
  // One ListFileFlags spans all steps; a fresh one per step would lose the carried state.
  ListFileFlags flags;
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i);
    PreHTML line;
    Prepare(line, 0, ++i, s.lineType);
    line.SetTaggedType(s.taggedType);
    ASSERT_EQ(WriteListFile(&file, line, fc, flags), 1);
    ASSERT_EQ(lines.GetCount(), i);
    // Character 1 is where the carried state shows; each step adds exactly one line, so the newest
    // is at i - 1.
    EXPECT_EQ(Line(i - 1)[1], s.expected);
  }
}

// The state moves even when nothing can be written: a null file and a never-opened file both
// return 1, and insideDefineBlock goes from 1 to 0.
TEST_F(ListFileTest, FlagsFollowTheLinesWithoutAnOpenFile) {
  ListFileFlags flags;
  PreHTML start;
  start.SetTaggedType(1017);
  EXPECT_EQ(WriteListFile(nullptr, start, fc, flags), 1);
  EXPECT_EQ(flags.insideDefineBlock, 1);
  TextFile closed;
  PreHTML end;
  end.SetTaggedType(1018);
  EXPECT_EQ(WriteListFile(&closed, end, fc, flags), 1);
  EXPECT_EQ(flags.insideDefineBlock, 0);
}

namespace {
// A list file whose every write fails, as on a full disk.
class FailingFile : public TextFile {
 public:
  // Marks the file as open without opening anything, so unlike the closed files above a write is
  // attempted, and WriteText reports each one as failed.
  FailingFile() { open_ = 1; }
  bool WriteText(const char*) override { return false; }
};
}  // namespace

TEST_F(ListFileTest, FailedWriteReturnsZero) {
  FailingFile failing;
  ListFileFlags flags;
  PreHTML line;
  Prepare(line, 0, 1, 3, "text");
  // A failed write gives 0, both for this plain line and, below, for one whose note is written
  // first.
  EXPECT_EQ(WriteListFile(&failing, line, fc, flags), 0);
  line.ReportLineMessageTo(ctx.GetLogErrorHandler(), 1, 1, 1, "INFO: noted", 5);
  EXPECT_EQ(WriteListFile(&failing, line, fc, flags), 0);
}
