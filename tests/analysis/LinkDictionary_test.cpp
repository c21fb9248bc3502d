/*
 * Tests LinkDictionary, the table that turns matched phrases into hyperlink fields, on top of the
 * shared ContextFixture, which supplies the policy set `fc` and the `messages` list of reports.
 * Each test uses the Define and Apply helpers, or calls AddOrUpdate, SetEntryTexts,
 * ParseDefinition and LoadFile directly, then checks the stored entries, the counts, the linked
 * output and the reports. An entry keeps three texts, `match`, `replacement` and `address`, plus
 * `shown`, the RTF-escaped replacement that is put into the output. Several tests round-trip
 * through Write and LoadFile to show that the file holds the raw replacement while `shown` is
 * rebuilt on reading.
 */
#include "policy/LinkDictionary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "policy/FileControl.h"
#include "support/ContextFixture.h"
#include "support/Growth.h"
#include "support/TestFiles.h"
#include "text/StringList.h"
#include "text/TextFile.h"

namespace {

// Builds the path of a file in the analysis folder under the fixtures directory macro, so the
// tests do not depend on the working directory.
std::string Fixture(const char* name) {
  return std::string(KELVANE_FIXTURES_DIR) + "/analysis/" + name;
}

// Uses GetLength rather than the first NUL, so each comparison covers the whole stored length of
// the text.
std::string Str(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

// The HYPERLINK field of http://www.kelvane.com/ showing "Kelvane" at the 10 points of RTF output,
// built by hand from the field's layout: the instruction, the data field (the shown text and
// the address, each character as four hexadecimal digits) and the result.
constexpr const char* kKelvaneField =
    "{\\field{\\*\\fldinst {\\fs20  HYPERLINK http://www.kelvane.com/ }{\\kerning0 "
    "{\\*\\datafield 00d0c9ea79f9bace118c8200aa004ba90b0200000017000000080000004b0065006c0076"
    "0061006e0065000000e0c9ea79f9bace118c8200aa004ba90b3000000068007400740070003a002f002f0077"
    "00770077002e006b0065006c00760061006e0065002e0063006f006d002f000000000000}}}"
    "{\\fldrslt {\\cs32\\ul\\cf2\\fs20 Kelvane}}}";

// Each test gets a fresh, empty dictionary, so counts and indices start from zero.
class LinkDictionaryTest : public ContextFixture {
 protected:
  // An empty anchor and -1 for both trailing arguments are the form a dictionary-file definition
  // takes. The tests expect 1 when an entry is added or updated and 0 when it is refused.
  int Define(const char* match, const char* replacement, const char* address) {
    return dictionary.AddOrUpdate(fc, TextString(match), TextString(replacement),
                                  TextString(address), TextString(), -1, -1);
  }
  // Checks the return value the caller expects, naming the input on failure, and hands back the
  // linked text. With entries, text with no match gives 0; with no entries, or empty text, the
  // tests expect 1.
  std::string Apply(const char* text, int expectedResult) {
    TextString result;
    EXPECT_EQ(dictionary.Apply(fc, TextString(text), result), expectedResult) << text;
    return Str(result);
  }

  LinkDictionary dictionary;
};

// ---- Adding and updating ----

TEST_F(LinkDictionaryTest, RefusesAnEntryWithoutMatchReplacementOrAddress) {
  // Covers an empty match, a match that is empty once trimmed, an empty replacement and an empty
  // address.
  const struct {
    const char* match;
    const char* replacement;
    const char* address;
  } kCases[] = {
      {"", "Kelvane", "http://www.kelvane.com/"},
      {"   ", "Kelvane", "http://www.kelvane.com/"},
      {"Kelvane", "", "http://www.kelvane.com/"},
      {"Kelvane", "Kelvane", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.match) + "|" + c.replacement + "|" + c.address);
    EXPECT_EQ(Define(c.match, c.replacement, c.address), 0);
  }
  // No refused case leaves a partial entry behind.
  EXPECT_EQ(dictionary.GetCount(), 0);
  // An input anchor carries no address: it is refused like any other entry without one.
  EXPECT_EQ(dictionary.AddOrUpdate(fc, TextString("here"), TextString("here"), TextString(),
                                   TextString("<a href=\"x.html\">"), 1, 4),
            0);
  // The refused anchor is not stored as an inactive entry either.
  EXPECT_EQ(dictionary.GetInactiveCount(), 0);
}

TEST_F(LinkDictionaryTest, SecondDefinitionOfAMatchUpdatesItIgnoringCase) {
  // The padded match is stored trimmed, so the later lookup in upper case still has to find it.
  ASSERT_EQ(Define("  Kelvane ", "Kelvane", "http://www.kelvane.com/"), 1);
  // Matching ignores case, so this updates entry 0 rather than adding a second one. The
  // replacement and address are replaced, but the match keeps its first spelling.
  ASSERT_EQ(Define("KELVANE", "The program", "http://www.kelvane.com/about.html"), 1);
  ASSERT_EQ(dictionary.GetCount(), 1);
  const LinkEntry* entry = dictionary.pGetEntry(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Str(entry->match), "Kelvane");  // trimmed, as first written
  EXPECT_EQ(Str(entry->replacement), "The program");
  EXPECT_EQ(Str(entry->address), "http://www.kelvane.com/about.html");
  EXPECT_EQ(dictionary.GetActiveCount(), 1);
  // The update report names the new replacement, not the match.
  EXPECT_EQ(messages, std::vector<std::string>{
                          "INFO: Link definition being updated for \"The program\""});
}

TEST_F(LinkDictionaryTest, ReplacementIsEscapedOnUpdateAsOnInsertion) {
  ASSERT_EQ(Define("brace", "open { here", "http://www.kelvane.com/"), 1);
  // A brace becomes the RTF hex escape \'7b; the raw replacement stays as written.
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->shown), "open \\'7b here");
  // An update escapes the text as an insertion does: kept as given, its brace would break
  // the RTF around the link.
  ASSERT_EQ(Define("Brace", "close } and \\ here", "http://www.kelvane.com/"), 1);
  // A closing brace becomes \'7d and a backslash is doubled.
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->shown), "close \\'7d and \\\\ here");
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->replacement), "close } and \\ here");

  const std::string linked = Apply("a brace b", 1);
  // Walks the linked output counting braces. The depth must never drop below zero and must end at
  // zero, so every RTF group the link opens is closed.
  int depth = 0;
  for (const char c : linked) {
    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    ASSERT_GE(depth, 0) << linked;
  }
  EXPECT_EQ(depth, 0) << linked;
}

TEST_F(LinkDictionaryTest, SetEntryTextsChangesOneEntryInPlaceAndItsLink) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  ASSERT_EQ(Define("guide", "guide", "http://www.kelvane.com/guide"), 1);
  // Before the change, the second entry's link does not carry the new address.
  EXPECT_EQ(Apply("guide", 1).find("example"), std::string::npos);
  // Index 1 is the second entry. Its match is trimmed and its shown text escaped, the same as on
  // insertion.
  ASSERT_EQ(dictionary.SetEntryTexts(fc, 1, TextString(" manual "), TextString("the { manual"),
                                     TextString("http://www.example.com/")),
            1);
  EXPECT_EQ(dictionary.GetCount(), 2);
  const LinkEntry& entry = *dictionary.pGetEntry(1);
  EXPECT_EQ(Str(entry.match), "manual");
  EXPECT_EQ(Str(entry.replacement), "the { manual");
  EXPECT_EQ(Str(entry.shown), "the \\'7b manual");
  // The old match no longer links anything, so nothing from the former entry is left behind.
  EXPECT_EQ(Apply("guide", 0), "guide");
  EXPECT_NE(Apply("manual", 1).find("HYPERLINK http://www.example.com/ "), std::string::npos);
  // Texts the dictionary file could not read back, and indices it does not have, change
  // nothing.
  EXPECT_EQ(dictionary.SetEntryTexts(fc, 0, TextString("  "), TextString("K"), TextString("u")), 0);
  EXPECT_EQ(dictionary.SetEntryTexts(fc, 0, TextString("K"), TextString(""), TextString("u")), 0);
  EXPECT_EQ(dictionary.SetEntryTexts(fc, 0, TextString("K"), TextString("K"), TextString("")), 0);
  EXPECT_EQ(dictionary.SetEntryTexts(fc, 2, TextString("K"), TextString("K"), TextString("u")), 0);
  EXPECT_EQ(dictionary.SetEntryTexts(fc, -1, TextString("K"), TextString("K"), TextString("u")), 0);
  // After the refused calls, entry 0 still has its original address.
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->address), "http://www.kelvane.com/");
}

// A dictionary copied into another policy set, or written and read again, keeps the user's
// replacement: its escapes are made once, for the link that is shown.
TEST_F(LinkDictionaryTest, CopiesAndWritesTheReplacementAsGiven) {
  // Expected shown forms: backslashes doubled, braces hex-escaped, plain text unchanged.
  const struct {
    const char* replacement;
    const char* shown;
  } kCases[] = {
      {"plain words", "plain words"},
      {"C:\\dir\\file", "C:\\\\dir\\\\file"},
      {"set {a} and {b}", "set \\'7ba\\'7d and \\'7bb\\'7d"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.replacement);
    LinkDictionary source;
    ASSERT_EQ(source.AddOrUpdate(fc, TextString("term"), TextString(c.replacement),
                                 TextString("http://www.kelvane.com/"), TextString(), -1, -1),
              1);
    LinkDictionary copy;
    // Copying twice would expose escaping done again. For example, "C:\dir\file" would grow four
    // backslashes per separator instead of two.
    copy.AddAll(fc, source);
    LinkDictionary again;
    again.AddAll(fc, copy);
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(Str(again.pGetEntry(0)->replacement), c.replacement);
    EXPECT_EQ(Str(again.pGetEntry(0)->shown), c.shown);
    // Find compares against the raw replacement, not against `shown`.
    EXPECT_GE(again.Find(TextString("term"), TextString(c.replacement),
                         TextString("http://www.kelvane.com/")),
              0);
    TextString linked;
    ASSERT_EQ(again.Apply(fc, TextString("a term b"), linked), 1);
    // The shown text closes the field-result group, directly after the 10-point size control and
    // before its three closing braces.
    EXPECT_NE(Str(linked).find(std::string("\\fs20 ") + c.shown + "}}}"), std::string::npos)
        << Str(linked);

    const std::string path = TempPath("links", "copied.txt");
    TextFile writer;
    ASSERT_EQ(again.Write(TextString(path.c_str()), writer), 1);
    // The file line holds the replacement as given, in the quoted "Link definition" form.
    EXPECT_EQ(ReadBytes(path), std::string("Link definition: \"term\" = \"") + c.replacement +
                                   "\" + \"http://www.kelvane.com/\"\n");
    LinkDictionary reread;
    // LoadFile accepts a null error pointer.
    ASSERT_EQ(reread.LoadFile(fc, TextString(path.c_str()), nullptr), 1);
    ASSERT_EQ(reread.GetCount(), 1);
    EXPECT_EQ(Str(reread.pGetEntry(0)->replacement), c.replacement);
    EXPECT_EQ(Str(reread.pGetEntry(0)->shown), c.shown);
    // Deletes the temporary file so later runs start clean.
    std::remove(path.c_str());
  }
}

TEST_F(LinkDictionaryTest, ParseDefinitionTakesTheQuotedFields) {
  // The third argument is 0 here. A line with three quoted fields gives 1 and adds an entry.
  EXPECT_EQ(dictionary.ParseDefinition(
                fc, TextString("Link definition: \"Kelvane\" = \"Kelvane\" + "
                               "\"http://www.kelvane.com/\""),
                0),
            1);
  // Only the quotes count: the keyword, "=" and "+" are not looked at.
  EXPECT_EQ(dictionary.ParseDefinition(fc, TextString("x \"guide\" y \"Guide\" z \"http://g.com/\""),
                                       0),
            1);
  // An unterminated quote leaves fewer than three fields, so the line gives 0 and adds nothing.
  EXPECT_EQ(dictionary.ParseDefinition(fc, TextString("Link definition: \"open"), 0), 0);
  EXPECT_EQ(dictionary.GetCount(), 2);
}

// ---- The file ----

TEST_F(LinkDictionaryTest, LoadsDefinitionsSkippingCommentsSectionsAndBlankLines) {
  TextString error;
  // The good fixture mixes comments, sections and blank lines with definitions. Only two entries
  // remain, because one definition repeats a match and updates it, as the single INFO report
  // shows.
  ASSERT_EQ(dictionary.LoadFile(fc, TextString(Fixture("links-good.txt").c_str()), &error), 1);
  EXPECT_TRUE(error.IsEmpty());
  ASSERT_EQ(dictionary.GetCount(), 2);
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->replacement), "The program");
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->match), "policy file");
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->replacement), "Policy {file}");
  // The file's raw replacement is escaped on reading, the same as one added in code.
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->shown), "Policy \\'7bfile\\'7d");
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->address), "http://www.kelvane.com/pol.html");
  EXPECT_EQ(messages, std::vector<std::string>{
                          "INFO: Link definition being updated for \"The program\""});
}

TEST_F(LinkDictionaryTest, ReportsEachRefusedLineAndReadsOn) {
  TextString error;
  // A refused line makes the load return 0 but does not stop it. Each refused line is reported in
  // turn, and `error` keeps the last report.
  EXPECT_EQ(dictionary.LoadFile(fc, TextString(Fixture("links-faults.txt").c_str()), &error), 0);
  const std::vector<std::string> expected = {
      "POLICY: Ignored - \\Link definition: \"Kelvane\" = \"\" + \"http://www.kelvane.com/\"\\",
      "POLICY: Ignored - Missing colon in \"Link definition \"missing colon\" = \"x\" + "
      "\"www.kelvane.com/x.html\"\"",
      "POLICY: Ignored - \\Link definition: \"unterminated = \"x\" + "
      "\"http://www.kelvane.com/\\",
      "POLICY: Ignored - \\Heading level 3 lines are not links\\",
  };
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(Str(error), expected.back());
  // The line without a colon still has its three quoted fields; the last line is good.
  ASSERT_EQ(dictionary.GetCount(), 2);
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->match), "missing colon");
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->match), "kept");
}

TEST_F(LinkDictionaryTest, FilesWithoutDefinitionsLoadEmpty) {
  // An empty file and one holding only comments both load with 1, no entries and no reports.
  for (const char* name : {"links-new.txt", "links-comments-only.txt"}) {
    SCOPED_TRACE(name);
    TextString error;
    EXPECT_EQ(dictionary.LoadFile(fc, TextString(Fixture(name).c_str()), &error), 1);
    EXPECT_EQ(dictionary.GetCount(), 0);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(LinkDictionaryTest, MissingFileIsReportedAndNamed) {
  TextString error;
  const std::string name = Fixture("no-such-links.txt");
  EXPECT_EQ(dictionary.LoadFile(fc, TextString(name.c_str()), &error), 0);
  // The error text names the full path. The same text is both returned in `error` and reported.
  const std::string expected = "** Failed to open Link Dictionary file " + name + " ***";
  EXPECT_EQ(Str(error), expected);
  EXPECT_EQ(messages, std::vector<std::string>{expected});
  // Without an error string the load still fails the same way.
  EXPECT_EQ(dictionary.LoadFile(fc, TextString(name.c_str()), nullptr), 0);
}

TEST_F(LinkDictionaryTest, WritesActiveEntriesThatReadBackTheSame) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  // Entries are written in insertion order, one line each.
  ASSERT_EQ(Define("guide", "The guide", "http://www.kelvane.com/guide.html"), 1);
  // An anchor tag with an address makes an inactive entry, which is never written.
  ASSERT_EQ(dictionary.AddOrUpdate(fc, TextString("here"), TextString("here"),
                                   TextString("http://x.com/"), TextString("<a href=x>"), 1, 4),
            1);
  EXPECT_EQ(dictionary.GetInactiveCount(), 1);

  const std::string path = TempPath("links", "written.txt");
  TextFile writer;
  ASSERT_EQ(dictionary.Write(TextString(path.c_str()), writer), 1);
  EXPECT_FALSE(writer.IsOpen());  // opened for the call, closed after it
  EXPECT_EQ(ReadBytes(path),
            "Link definition: \"Kelvane\" = \"Kelvane\" + \"http://www.kelvane.com/\"\n"
            "Link definition: \"guide\" = \"The guide\" + \"http://www.kelvane.com/guide.html\"\n");

  LinkDictionary reread;
  ASSERT_EQ(reread.LoadFile(fc, TextString(path.c_str()), nullptr), 1);
  ASSERT_EQ(reread.GetCount(), 2);
  // The reread file gives back the same entries in the same order, so "guide" is again at index 1.
  EXPECT_EQ(reread.Find(TextString("guide"), TextString("The guide"),
                        TextString("http://www.kelvane.com/guide.html")),
            1);
  std::remove(path.c_str());

  TextFile closed;
  // An empty name with a writer that is not open leaves nothing to write to, so Write gives 0.
  EXPECT_EQ(dictionary.Write(TextString(), closed), 0);  // no name to open
  StringList lines;
  TextFile open;
  // Pointing the writer at a StringList collects the written lines in memory instead of in a file.
  open.SetSink(&lines);
  ASSERT_TRUE(open.OpenForWrite("sink", 0, 0));
  // A writer the caller has already opened is used as it is and left open afterwards, so closing
  // it stays with the caller. Its two lines are the active entries.
  EXPECT_EQ(dictionary.Write(TextString(), open), 1);  // an open writer needs no name
  EXPECT_EQ(lines.GetCount(), 2);
  EXPECT_TRUE(open.IsOpen());
}

// ---- Applying ----

TEST_F(LinkDictionaryTest, LinksEveryOccurrenceWithAHyperlinkField) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  // Each occurrence becomes the whole field, with the text around it kept byte for byte.
  EXPECT_EQ(Apply("Read the Kelvane guide", 1),
            std::string("Read the ") + kKelvaneField + " guide");
  EXPECT_EQ(Apply("Kelvane, Kelvane", 1), std::string(kKelvaneField) + ", " + kKelvaneField);
  EXPECT_EQ(Apply("nothing to link", 0), "nothing to link");
}

// A policy set without a conversion (the dictionary editor's) escapes for RTF and, with no
// run to check an address against, links a phrase as its shown text alone.
TEST(LinkDictionaryWithoutContext, EscapesForRtfAndShowsTheTextAlone) {
  // This bare FileControl has no context attached, unlike the fixture's.
  FileControl fc;
  LinkDictionary dictionary;
  ASSERT_EQ(dictionary.AddOrUpdate(fc, TextString("Kelvane"), TextString("a {b} \\ c"),
                                   TextString("http://www.kelvane.com/"), TextString(), -1, -1),
            1);
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->shown), "a \\'7bb\\'7d \\\\ c");
  TextString result;
  EXPECT_EQ(dictionary.Apply(fc, TextString("see Kelvane here"), result), 1);
  // The match is replaced by the escaped shown text alone, with no field around it.
  EXPECT_EQ(Str(result), "see a \\'7bb\\'7d \\\\ c here");
}

TEST_F(LinkDictionaryTest, NothingToDoLeavesTheTextAndSucceeds) {
  // With no entries there is nothing to try, so the call succeeds with the text unchanged.
  EXPECT_EQ(Apply("Kelvane", 1), "Kelvane");  // no entries
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  // Empty text also gives 1, unlike the non-matching text of the previous test, which gives 0.
  EXPECT_EQ(Apply("", 1), "");
}

TEST_F(LinkDictionaryTest, LeavesTagsAnchorsAndFieldsAlone) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  const std::string linked = std::string("see ") + kKelvaneField;
  // Covers a bracketed tag, an anchor in either case, a field made earlier and an unfinished tag.
  // None of them is linked, and each call gives 0.
  const char* kUntouched[] = {
      "[[SUPER Kelvane]]",
      "<a href=\"k.html\">Kelvane</a>",
      "<A HREF=\"k.html\">Kelvane</A>",
      linked.c_str(),  // a field made earlier is not linked again
      "[[TEXT Kelvane",  // an unfinished tag runs to the end
  };
  for (const char* text : kUntouched) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Apply(text, 0), text);
  }
  // A closed bracketed tag and a non-anchor HTML tag are skipped only over their own extent, so
  // the phrases after each one are still linked.
  EXPECT_EQ(Apply("[[NB 2]]Kelvane<abbr>Kelvane", 1),
            std::string("[[NB 2]]") + kKelvaneField + "<abbr>" + kKelvaneField);
}

// The fixture under a suite name of its own: growth tests run alone (support/Growth.h).
using LinkDictionaryGrowth = LinkDictionaryTest;

TEST_F(LinkDictionaryGrowth, LongLineOfTagsAndFieldsLinksInLinearTime) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  // Each unit holds every kind of skipped span beside a phrase to link, so the timed Apply has to
  // pass over all of them n times.
  const std::string unit =
      std::string("[[NB 1]] Kelvane <a href=\"k\">x</a> ") + kKelvaneField + " guide ";
  const double growth = SixteenfoldGrowth(200, [&](int n) {
    std::string line;
    for (int i = 0; i < n; ++i)
      line += unit;
    const TextString text(line.c_str());
    TextString result;
    return TimeOf([&] { EXPECT_EQ(dictionary.Apply(fc, text, result), 1); });
  }, 5);
  // The measured growth must stay under kQuadraticGrowth, so a line of repeated units is linked in
  // close to linear time.
  EXPECT_LT(growth, kQuadraticGrowth);
}

TEST_F(LinkDictionaryTest, HelpSourceGetsHelpMacroLinks) {
  // When the help-source setting is on, a link becomes underlined shown text followed by hidden
  // groups that carry the address in a help macro, instead of a HYPERLINK field.
  fc.Bool(PolicyId::MakeWindowsHelpSourceFile).value = 1;
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  EXPECT_EQ(Apply("Kelvane", 1),
            "{\\ul\\cf2 Kelvane}{\\v *!EF(`http://www.kelvane.com/}{\\v\\cf1 ',}{\\v `',1,`')}");
}

// Entries added, updated or removed after the first application take effect on the next one:
// no phrase stays unlinked, and no link keeps an old address or outlives its entry.
TEST_F(LinkDictionaryTest, ChangesAfterTheFirstApplicationTakeEffect) {
  ASSERT_EQ(Define("Kelvane", "Kelvane", "http://www.kelvane.com/"), 1);
  EXPECT_EQ(Apply("Kelvane", 1), kKelvaneField);
  ASSERT_EQ(Define("guide", "guide", "http://www.kelvane.com/"), 1);
  // An entry added after an application has run is linked on the next call.
  EXPECT_NE(Apply("guide", 1).find("HYPERLINK http://www.kelvane.com/ "), std::string::npos);

  ASSERT_EQ(Define("guide", "guide", "http://www.example.com/"), 1);  // an update
  const std::string updated = Apply("guide", 1);
  EXPECT_NE(updated.find("HYPERLINK http://www.example.com/ "), std::string::npos) << updated;
  // After the update, no trace of the old host remains in the output.
  EXPECT_EQ(updated.find("kelvane"), std::string::npos) << updated;

  // Remove needs all three texts to match the stored entry.
  ASSERT_EQ(dictionary.Remove(TextString("guide"), TextString("guide"),
                              TextString("http://www.example.com/")),
            1);
  EXPECT_EQ(Apply("guide", 0), "guide");

  // A definition met while a pass runs is linked at once.
  SetPass(0, 0, 1);
  // The final argument 1 is given while a pass is running, and the definition takes effect on the
  // very next Apply.
  ASSERT_EQ(dictionary.ParseDefinition(
                fc, TextString("Link definition: \"manual\" = \"manual\" + \"http://m.com/\""), 1),
            1);
  EXPECT_NE(Apply("manual", 1), "manual");
}

// ---- Finding, removing, merging ----

TEST_F(LinkDictionaryTest, FindRemoveAddAllAndClearKeepTheCounts) {
  ASSERT_EQ(Define("one", "One", "http://www.kelvane.com/1"), 1);
  ASSERT_EQ(Define("two", "Two", "http://www.kelvane.com/2"), 1);
  ASSERT_EQ(Define("three", "Three", "http://www.kelvane.com/3"), 1);
  // The match is compared without regard to case, but the replacement is compared exactly: "two"
  // against "Two" gives -1.
  EXPECT_EQ(dictionary.Find(TextString("TWO"), TextString("Two"),
                            TextString("http://www.kelvane.com/2")),
            1);
  EXPECT_EQ(dictionary.Find(TextString("two"), TextString("two"),
                            TextString("http://www.kelvane.com/2")),
            -1);
  // Removing shifts the later entries down, so "three" moves from index 2 to 1.
  EXPECT_EQ(dictionary.Remove(TextString("two"), TextString("Two"),
                              TextString("http://www.kelvane.com/2")),
            1);
  // Indices out of range, on either side, give 0 and change nothing.
  EXPECT_EQ(dictionary.RemoveAt(5), 0);
  EXPECT_EQ(dictionary.RemoveAt(-1), 0);
  ASSERT_EQ(dictionary.GetCount(), 2);
  EXPECT_EQ(Str(dictionary.pGetEntry(1)->match), "three");
  EXPECT_EQ(dictionary.GetActiveCount(), 2);

  LinkDictionary other;
  ASSERT_EQ(other.AddOrUpdate(fc, TextString("ONE"), TextString("First"),
                              TextString("http://www.kelvane.com/first"), TextString(), -1, -1),
            1);
  ASSERT_EQ(other.AddOrUpdate(fc, TextString("four"), TextString("Four"),
                              TextString("http://www.kelvane.com/4"), TextString(), -1, -1),
            1);
  // AddAll merges like AddOrUpdate: "ONE" updates entry 0 in place, and "four" is appended at the
  // end.
  dictionary.AddAll(fc, other);
  ASSERT_EQ(dictionary.GetCount(), 3);
  EXPECT_EQ(Str(dictionary.pGetEntry(0)->replacement), "First");
  EXPECT_EQ(Str(dictionary.pGetEntry(2)->match), "four");

  // Clear resets both the total and the active count.
  dictionary.Clear();
  EXPECT_EQ(dictionary.GetCount(), 0);
  EXPECT_EQ(dictionary.GetActiveCount(), 0);
  // With the dictionary empty again, Apply gives 1 and the text unchanged.
  EXPECT_EQ(Apply("four", 1), "four");
}

}  // namespace
