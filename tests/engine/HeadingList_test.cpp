/*
 * Checks HeadingList and its helpers through a fixture. The fixture builds an RTF-output Context,
 * attaches it to its FileControl and records every logged message. AddHeading tidies a heading's
 * text, derives its keys with MakeHeadingKey, numbers it and checks it against earlier headings
 * for duplicates. Later tests look entries up by text (FindBestMatch, MatchText), by position
 * (FindAtPosition, FindLastBefore), and by section number or second word. Tests that add one text
 * several times set duplicateCheckOff so entries are neither renamed nor refused. The last test
 * bounds how matching time grows with the number of headings.
 */
#include "engine/HeadingList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Context.h"
#include "policy/FileControl.h"
#include "support/Growth.h"

namespace {

class HeadingListTest : public ::testing::Test {
 protected:
  // The file control is attached to the context before any heading is added. The callback keeps
  // each message text so tests can compare warnings exactly.
  HeadingListTest() : ctx(2, kOutputRtf) {
    ctx.GetFileControl().AttachContext(&ctx);
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { messages.emplace_back(text); });
  }

  // Uses the text for both heading texts, and as link name unless one is given; the three trailing
  // texts stay empty. Returns AddHeading's result: 1 when added, 0 when refused.
  int Add(int type, const char* text, int line, int column, const char* link = nullptr) {
    const TextString t(text);
    const TextString none;
    return list.AddHeading(ctx, ctx.GetFileControl(), type, t, t, link == nullptr ? t : TextString(link),
                           TextPosition(line, column), none, none, none);
  }

  HeadingEntry* Match(const char* text, const char* alternative, int usePosition,
                      TextPosition position, int& index, int& count) {
    return list.FindBestMatch(ctx, text, alternative, usePosition, position, index, count);
  }

  Context ctx;
  HeadingList list;
  std::vector<std::string> messages;
};

struct KeyCase {
  int outputType;
  const char* text;
  const char* key;
};
// Keys drop characters such as *, (, ), _, <, >, [, ], & and the backtick but keep /. They lower
// ASCII letters, trim both ends and shrink inner blank runs. So "  The *Big*  (Red) Dog's Home "
// becomes "the big red dogs home".
const KeyCase kKeyCases[] = {
    {kOutputRtf, "  The *Big*  (Red) Dog's Home ", "the big red dogs home"},
    {kOutputRtf, "Dog's_Home", "dogshome"},
    {kOutputRtf, "", ""},
    {kOutputRtf, "   ", ""},
    {kOutputRtf, "<B>[Note]</B> & `this`", "bnote/b this"},
    {kOutputRtf, "\x93Quoted\x94 \x91single\x92", "quoted single"},
    // Dashes become ASCII except for HTML output.
    {kOutputRtf, "A\x96" "B", "a-b"},
    {kOutputHtml, "A\x96" "B", "a\x96" "b"},
    {kOutputRtf, "Caf\xC9 ONE", "caf\xC9 one"},  // bytes above 0x7F keep their case
    // A run of blanks that the dropped characters leave keeps its first blank.
    {kOutputRtf, "a\t ( ) B", "a\tb"},
    {kOutputRtf, " (x) \t", "x"},
    {kOutputRtf, "A \xA0 B", "a b"},
};

TEST(MakeHeadingKey, NormalisesPunctuationBlanksAndCase) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.text);
    // The key starts non-empty to show MakeHeadingKey replaces its output rather than appending to
    // it.
    TextString key("stale");
    MakeHeadingKey(c.outputType, c.text, key);
    EXPECT_STREQ(key.GetText(), c.key);
  }
}

TEST(ContentsTypeToHeadingType, MapsOnlyContentsTypes) {
  // Types 151 to 156 map down by 50 (151 to 101, 156 to 106). 150, 157 and any other value pass
  // through unchanged.
  const int cases[][2] = {{150, 150}, {151, 101}, {153, 103}, {156, 106},
                          {157, 157}, {101, 101}, {-3, -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(ContentsTypeToHeadingType(c[0]), c[1]);
  }
}

TEST_F(HeadingListTest, EntryKeepsTidiedTextsAndKeys) {
  // The number 2.1 goes to sectionNumber and is removed for unnumberedText; secondWord is the word
  // after it. Each *KeySame flag records whether that key equals textKey: lineKey and plainKey do
  // here, unnumberedKey and linkKey do not.
  ASSERT_EQ(Add(102, "  2.1   Getting  *Started* ", 4, 1, "GS Link"), 1);
  const HeadingEntry& e = *list.GetEntry(0);
  EXPECT_EQ(e.kind, 102);
  EXPECT_EQ(e.id, 1);
  EXPECT_STREQ(e.headingText.GetText(), "2.1 Getting *Started*");
  EXPECT_STREQ(e.unnumberedText.GetText(), "Getting *Started*");
  EXPECT_STREQ(e.textKey.GetText(), "2.1 getting started");
  EXPECT_STREQ(e.unnumberedKey.GetText(), "getting started");
  EXPECT_STREQ(e.linkName.GetText(), "GS Link");
  EXPECT_STREQ(e.linkKey.GetText(), "gs link");
  EXPECT_STREQ(e.sectionNumber.GetText(), "2.1");
  EXPECT_STREQ(e.secondWord.GetText(), "Getting");
  EXPECT_EQ(e.lineKeySame, 1);
  EXPECT_EQ(e.unnumberedKeySame, 0);
  EXPECT_EQ(e.linkKeySame, 0);
  EXPECT_EQ(e.plainKeySame, 1);
  EXPECT_EQ(e.position.GetLine(), 4);
  EXPECT_EQ(e.position.GetColumn(), 1);
  EXPECT_EQ(e.duplicateCount, 0);

  // Only numbered headings lose their first word.
  ASSERT_EQ(Add(111, "2.2 Underlined", 9, 1), 1);
  EXPECT_STREQ(list.GetEntry(1)->unnumberedText.GetText(), "2.2 Underlined");
  // Ids count on across kinds, so the second entry gets 2.
  EXPECT_EQ(list.GetEntry(1)->id, 2);
}

TEST_F(HeadingListTest, RuleSetPrefixesLinkWithFilePart) {
  ctx.InputBaseName.Assign("manual");
  // With this rule set, AddHeading prefixes the link with InputBaseName and an underscore and
  // keeps the prefix in filePart.
  ctx.GetFileControl().SetRuleSet(1, 1);
  ASSERT_EQ(Add(101, "Intro", 1, 1, "intro"), 1);
  EXPECT_STREQ(list.GetEntry(0)->linkName.GetText(), "manual_intro");
  EXPECT_STREQ(list.GetEntry(0)->filePart.GetText(), "manual");
}

TEST_F(HeadingListTest, ContentsLineMatchesHeadingIgnoringCaseAndSpacing) {
  Add(101, "1. Overview", 3, 1);
  Add(101, "2. INSTALLING  THE PROGRAM", 10, 1);
  int index = -1;
  int count = -1;
  // The keys remove the case and blank differences, so only the second heading matches. index is
  // its list position and count is 1.
  const HeadingEntry* found =
      Match("2. Installing the Program", "", 0, TextPosition(), index, count);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(found->position.GetLine(), 10);
}

// The tag-free key takes the tags out of no text of the document: making it reports nothing.
TEST_F(HeadingListTest, HeadingWithTagsMatchesThroughItsTagFreeKey) {
  ctx.GetLogErrorHandler().SetLevel(10);  // every message shown
  Add(101, "3.2.2.  <get> and <get-config> Operations", 0, 628);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  Add(101, "3. <B>Setup</B> <!-- old --> caf&eacute;", 7, 1);
  const HeadingEntry& e = *list.GetEntry(1);
  // plainKey removes tags and the comment and replaces the entity with its character. It therefore
  // differs from textKey (plainKeySame 0), and a tag-free contents line matches through it.
  EXPECT_STREQ(e.plainKey.GetText(), "3. setup caf\xe9");
  EXPECT_EQ(e.plainKeySame, 0);
  int index = -1;
  int count = -1;
  ASSERT_NE(Match("3. Setup caf\xe9", "", 0, TextPosition(), index, count), nullptr);
  EXPECT_EQ(index, 1);
}

TEST_F(HeadingListTest, LooseMatchOnlyForThreeWordsOrMore) {
  HeadingEntry entry;
  entry.textKey.Assign("ab c de");
  // With all further keys marked the same, only textKey is compared. The first argument allows the
  // loose match. "a bc de" has the same length as "ab c de", so it matches only when that argument
  // is 1; a different length or an empty text never matches.
  entry.lineKeySame = entry.plainKeySame = entry.linkKeySame = 1;
  const TextString none;
  EXPECT_EQ(entry.MatchText(1, 0, none, "a bc de"), 1);
  EXPECT_EQ(entry.MatchText(0, 0, none, "a bc de"), 0);
  EXPECT_EQ(entry.MatchText(1, 0, none, "AB C DE"), 1);
  EXPECT_EQ(entry.MatchText(1, 0, none, "abc de"), 0);  // lengths differ
  EXPECT_EQ(entry.MatchText(1, 1, none, ""), 0);

  Add(101, "ab c de", 1, 1);
  // "a bc" against "ab c" has only two words, so the loose rule does not apply. The search ends
  // with index -1 and count 0.
  Add(101, "ab c", 2, 1);
  int index = -1;
  int count = -1;
  EXPECT_NE(Match("a bc de", "", 0, TextPosition(), index, count), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Match("a bc", "", 0, TextPosition(), index, count), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(count, 0);
}

TEST_F(HeadingListTest, FurtherKeysCountOnlyWhereTheyDiffer) {
  // The *KeySame flags are 0 here, so lineKey and plainKey are tried as well. linkKey is tried
  // only when the second argument is 1. Setting a flag to 1 keeps its key from being tried at all.
  HeadingEntry entry;
  entry.textKey.Assign("intro");
  entry.lineKey.Assign("1 intro");
  entry.plainKey.Assign("1 plain");
  entry.linkKey.Assign("start");
  const TextString none;
  EXPECT_EQ(entry.MatchText(0, 0, none, "1 intro"), 1);
  EXPECT_EQ(entry.MatchText(0, 0, none, "1 plain"), 1);
  EXPECT_EQ(entry.MatchText(0, 0, none, "start"), 0);  // link key only at level 1
  EXPECT_EQ(entry.MatchText(0, 1, none, "start"), 1);
  entry.lineKeySame = 1;
  entry.linkKeySame = 1;
  EXPECT_EQ(entry.MatchText(0, 1, none, "1 intro"), 0);
  EXPECT_EQ(entry.MatchText(0, 1, none, "start"), 0);
}

TEST_F(HeadingListTest, AlternativeTextIsTriedSecond) {
  list.duplicateCheckOff = 1;
  Add(101, "Overview", 1, 1, "ovw");
  int index = -1;
  int count = -1;
  // With an alternative the first scan ignores link keys; the second finds "ovw" by link.
  EXPECT_EQ(Match("ovw", "zzz", 0, TextPosition(), index, count), nullptr);
  EXPECT_NE(Match("zzz", "ovw", 0, TextPosition(), index, count), nullptr);
  EXPECT_EQ(count, 1);
  // With an empty alternative, the first scan also tries link keys.
  EXPECT_NE(Match("ovw", "", 0, TextPosition(), index, count), nullptr);
}

TEST_F(HeadingListTest, PrefersNearMatchAndSkipsDistantColumns) {
  // Three equal headings, so only the search position decides which is picked. count is the number
  // of entries tested, and it falls to 2 when one lies too far off to be tested.
  list.duplicateCheckOff = 1;
  Add(101, "Summary", 10, 40);
  Add(101, "Summary", 20, 1);
  Add(101, "Summary", 30, 1);
  struct Case {
    TextPosition position;
    int index;
    int count;
  };
  const Case cases[] = {
      {TextPosition(10, 1), 1, 3},    // same line, 39 columns off: far
      {TextPosition(10, 38), 0, 3},   // within 6 columns: near and first
      {TextPosition(10, 200), 1, 2},  // more than 100 columns off: not tested
      {TextPosition(20, 30), 0, 3},   // the entry on line 20 is far, the earlier one near
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position.GetColumn());
    int index = -1;
    int count = -1;
    Match("summary", "", 1, c.position, index, count);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(count, c.count);
  }
  // Without positions every match is near.
  int index = -1;
  int count = -1;
  // With usePosition 0 the position is ignored and the first entry wins.
  Match("summary", "", 0, TextPosition(10, 1), index, count);
  EXPECT_EQ(index, 0);
}

TEST_F(HeadingListTest, FarMatchServesWhenNothingIsNear) {
  list.duplicateCheckOff = 1;
  Add(101, "Summary", 10, 20);
  Add(101, "Summary", 10, 60);
  int index = -1;
  int count = -1;
  EXPECT_NE(Match("summary", "", 1, TextPosition(10, 1), index, count), nullptr);
  EXPECT_EQ(index, 1);  // the last far match
  // The count is that of the last scan, here the one with the empty alternative.
  EXPECT_EQ(count, 0);
}

// The warning names the input lines of the two headings (a position holds the block and
// the line within it).
TEST_F(HeadingListTest, DuplicateIsReportedAndNamedApart) {
  ASSERT_EQ(Add(101, "Introduction", 0, 118, "intro"), 1);
  ASSERT_EQ(Add(101, "Introduction", 0, 686, "intro"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "WARNING: 1 duplicate heading(s) \"Introduction\" found at lines 118 and 686");
  // The duplicate's link name gets "_1" appended while its linkKey keeps the plain key.
  // duplicateCount holds how many equal headings came before it.
  EXPECT_STREQ(list.GetEntry(1)->linkName.GetText(), "intro_1");
  EXPECT_STREQ(list.GetEntry(1)->linkKey.GetText(), "intro");
  EXPECT_EQ(list.GetEntry(1)->duplicateCount, 1);

  // The same heading at a registered position is not added again, silently.
  EXPECT_EQ(Add(101, "Introduction", 0, 118, "intro"), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(messages.size(), 1u);

  // A third copy reports 2 duplicates, names the first heading's line again and gets "_2".
  ASSERT_EQ(Add(101, "Introduction", 0, 900, "intro"), 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1],
            "WARNING: 2 duplicate heading(s) \"Introduction\" found at lines 118 and 900");
  EXPECT_STREQ(list.GetEntry(2)->linkName.GetText(), "intro_2");
}

TEST_F(HeadingListTest, LongHeadingIsShortenedInTheWarning) {
  // The 25-character text is cut to its first 17 characters plus "...". The 20-character one below
  // is shown whole.
  const char* text = "abcdefghijklmnopqrstuvwxy";  // 25 characters
  Add(101, text, 0, 1);
  Add(101, text, 0, 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "WARNING: 1 duplicate heading(s) \"abcdefghijklmnopq...\" found at lines 1 and 2");
  messages.clear();
  const char* twenty = "abcdefghijklmnopqrst";
  Add(101, twenty, 3, 1);
  Add(101, twenty, 4, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\"abcdefghijklmnopqrst\""), std::string::npos);
}

TEST_F(HeadingListTest, DuplicateCheckCanBeTurnedOff) {
  list.duplicateCheckOff = 1;
  Add(101, "Same", 1, 1);
  // With the check off, even the same heading at the same position is added, nothing is logged and
  // no suffix is added.
  EXPECT_EQ(Add(101, "Same", 1, 1), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(messages.empty());
  EXPECT_STREQ(list.GetEntry(1)->linkName.GetText(), "Same");
}

TEST_F(HeadingListTest, FindsEntriesByPosition) {
  list.duplicateCheckOff = 1;
  Add(-3, "a", 7, 5);
  Add(-3, "b", 7, 12);
  // "b" and "c" share a position, to show which of the two each lookup returns.
  Add(-3, "c", 7, 12);
  Add(-3, "d", 8, 1);
  int index = -2;
  // FindAtPosition returns the first entry at exactly that position, "b" at index 1. When nothing
  // is there it returns null and sets index to -1, which includes column 0 and line -1.
  EXPECT_EQ(list.FindAtPosition(ctx, TextPosition(7, 12), index), list.GetEntry(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.FindAtPosition(ctx, TextPosition(7, 6), index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.FindAtPosition(ctx, TextPosition(8, 0), index), nullptr);
  EXPECT_EQ(list.FindAtPosition(ctx, TextPosition(-1, 5), index), nullptr);

  struct Case {
    int line;
    int column;
    int index;
  };
  const Case cases[] = {{7, 4, -1}, {7, 5, 0}, {7, 11, 0}, {7, 12, 2}, {7, 99, 2},
                        {8, 1, 3},  {9, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line * 100 + c.column);
    EXPECT_EQ(list.FindLastBefore(TextPosition(c.line, c.column), index), list.GetEntry(c.index));
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(HeadingListTest, FindsTheFirstEntryBySectionNumberOrSecondWord) {
  list.duplicateCheckOff = 1;
  Add(101, "2 Scope", 1, 1);          // 0
  Add(101, "a.1 Lower case", 2, 1);   // 1
  Add(101, "A.1 Upper case", 3, 1);   // 2
  Add(101, "2 Scope again", 4, 1);    // 3
  Add(102, "2 Other kind", 5, 1);     // 4
  Add(101, "Chapter 7 Results", 6, 1);  // 5
  Add(102, "Part 7 Results", 7, 1);     // 6
  struct Case {
    int kind;
    const char* text;
    int byNumber;
    int bySecondWord;
  };
  // Each lookup is per kind and returns the first index that matches. "Chapter 7 Results" is found
  // by its second word 7 but not as section number 7.
  const Case cases[] = {
      {101, "2", 0, -1},      // the first of two
      {102, "2", 4, -1},      // each kind apart
      {103, "2", -1, -1},
      {101, "A.1", 2, -1},    // byte for byte: case counts
      {101, "a.1", 1, -1},
      {101, "7", -1, 5},
      {102, "7", -1, 6},
      {101, "Scope", -1, 0},  // a second word, not a number
      {101, "", -1, -1},      // every entry has a number, none an empty one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " \"" + c.text + "\"");
    EXPECT_EQ(list.FirstWithSectionNumber(c.kind, c.text), c.byNumber);
    EXPECT_EQ(list.FirstWithSecondWord(c.kind, c.text), c.bySecondWord);
  }
  // Emptying the list forgets what it found.
  list.Clear();
  EXPECT_EQ(list.FirstWithSectionNumber(101, "2"), -1);
  EXPECT_EQ(list.FirstWithSecondWord(101, "7"), -1);
  // After Clear, indexes start again at 0 and the earlier headings are gone.
  Add(101, "9 Late", 1, 1);
  EXPECT_EQ(list.FirstWithSectionNumber(101, "9"), 0);
  EXPECT_EQ(list.FirstWithSectionNumber(101, "2"), -1);
}

TEST_F(HeadingListTest, EmptyListFindsNothing) {
  // index and count start at 5 to show that an empty search overwrites them with -1 and 0.
  int index = 5;
  int count = 5;
  EXPECT_EQ(Match("x", "y", 1, TextPosition(1, 1), index, count), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list.FindLastBefore(TextPosition(1, 1), index), nullptr);
  EXPECT_EQ(list.GetEntry(0), nullptr);
}

// Capacity is 0 until the first add, then 256. It doubles to 512 only when the 256th entry
// arrives. Clear frees it back to 0.
TEST_F(HeadingListTest, CapacityGrowsOneEntryAhead) {
  list.duplicateCheckOff = 1;
  EXPECT_EQ(list.GetCapacity(), 0);
  Add(101, "h", 1, 1);
  EXPECT_EQ(list.GetCapacity(), 256);
  for (int i = 1; i < 255; ++i)
    Add(101, "h", i + 1, 1);
  EXPECT_EQ(list.GetCount(), 255);
  EXPECT_EQ(list.GetCapacity(), 256);
  Add(101, "h", 300, 1);
  EXPECT_EQ(list.GetCapacity(), 512);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
  int index = 0;
  EXPECT_EQ(list.FindAtPosition(ctx, TextPosition(1, 1), index), nullptr);
}

// A document's headings stay in memory for the whole run, so an entry may hold little more
// than the bytes of its texts: about ten texts as long as the heading (texts and keys), and a
// small fixed part.
TEST_F(HeadingListTest, EntryHoldsLittleMoreThanItsTexts) {
  list.duplicateCheckOff = 1;
  const std::string lengths[] = {"Intro", "12.3.4 Operations on the Client and the Server",
                                 "7. " + std::string(200, 'w')};
  for (const std::string& text : lengths) {
    SCOPED_TRACE(text.size());
    // Each heading gets its own line, so positions differ. The 200-character text tests the bound
    // where the per-character part outweighs the fixed part.
    ASSERT_EQ(Add(102, text.c_str(), list.GetCount() + 1, 1), 1);
    const HeadingEntry& e = *list.GetEntry(list.GetCount() - 1);
    EXPECT_STREQ(e.headingText.GetText(), text.c_str());
    // For "Intro" the bound is 512 + 10 * 5 = 562 bytes.
    EXPECT_LE(e.HeldBytes(), 512 + 10 * static_cast<int>(text.size()));
  }
}

// The fixture under a suite name of its own: growth tests run alone (support/Growth.h).
using HeadingListGrowth = HeadingListTest;

TEST_F(HeadingListGrowth, ManyHeadingsMatchInLinearTime) {
  // Adds numbered headings, then searches each one in upper case, and each search must land on its
  // own entry. SixteenfoldGrowth(2000, addAndMatch) must stay below kQuadraticGrowth.
  const auto addAndMatch = [this](int headings) {
    list.Clear();
    int matched = 0;
    const GrowthClock::duration time = TimeOf([&] {
      for (int i = 0; i < headings; ++i) {
        const std::string text = std::to_string(i) + ". Section about topic " + std::to_string(i);
        Add(101, text.c_str(), i + 1, 1);
      }
      for (int i = 0; i < headings; ++i) {
        const std::string text = std::to_string(i) + ". SECTION ABOUT TOPIC " + std::to_string(i);
        int index = -1;
        int count = -1;
        Match(text.c_str(), "", 1, TextPosition(), index, count);
        matched += index == i;
      }
    });
    EXPECT_EQ(matched, headings);
    return time;
  };
  EXPECT_LT(SixteenfoldGrowth(2000, addAndMatch), kQuadraticGrowth);
  // The numbers make every heading distinct, so no duplicate warning may appear.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
