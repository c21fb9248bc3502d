/*
 * Checks text commands from parsing to use. ParseTextCommand turns what follows the "Text command
 * :" key into a TextCommand, TextCommandSet::AddCommandLine keeps it or refuses it with its
 * reasons, Apply runs the kept commands in order over a line's text, and LoadFile reads them from
 * a file. Apply writes the changed text to the result, may type the statement or one it links back
 * to, and uses the host to expand tags in replacements and record META tags. The pass set with
 * SetPass decides whether META tags are recorded, and ctx.Why, when set, collects a note for each
 * type proposed.
 */
#include "policy/TextCommandSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "policy/LineWhy.h"
#include "support/ContextFixture.h"
#include "support/Growth.h"
#include "support/TestFiles.h"
#include "tags/TextCommandTags.h"

namespace {

std::string Str(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

class TextCommandTest : public ContextFixture {
 protected:
  // The conversion's host: META tags and tag expansion through the attached Context.
  TextCommandTags host;
  TextCommand Parse(const std::string& afterKey) {
    // The key is put in front so the parser sees a whole policy line.
    return ParseTextCommand(fc, TextString(("Text command : " + afterKey).c_str()));
  }
  // The text after applying the one command to text (the command must be valid).
  std::string Applied(const std::string& command, const char* text) {
    TextCommandSet set;
    // A fresh set per call means only this command runs; adding it must give 1, and so must
    // applying it to an untyped statement.
    EXPECT_EQ(set.AddCommandLine(fc, TextString(("Text command : " + command).c_str())), 1)
        << command;
    PreHTML statement;
    TextString result;
    EXPECT_EQ(set.Apply(fc, &host, statement, TextString(text), result), 1);
    return Str(result);
  }
};

// ---- Parsing ----

struct ParsedCase {
  const char* command;
  int action;
  int matchType;
  int scope;
  const char* matchText;
  int replaceMode;
  const char* replacement;
};
// An empty replacement also changes the stored action, replace_text to remove_text and
// replace_line to ignore_line, while replaceMode stays by_string.
const ParsedCase kParsedCases[] = {
    {"ignore_line starting_with string \"DRAFT\"", kActionIgnoreLine, kMatchString,
     kScopeStartingWith, "DRAFT", kReplaceNone, ""},
    // Keywords in any case; "string" and "exact_phrase" trim their match text, "phrase" not.
    {"REMOVE_TEXT String \"  x  \"", kActionRemoveText, kMatchString, kScopeNone, "x",
     kReplaceNone, ""},
    {"remove_text exact_phrase \" x \"", kActionRemoveText, kMatchExactPhrase, kScopeNone, "x",
     kReplaceNone, ""},
    {"remove_text phrase \" x \"", kActionRemoveText, kMatchPhrase, kScopeNone, " x ",
     kReplaceNone, ""},
    {"remove_text wildcard \"a*b\"", kActionRemoveText, kMatchWildcard, kScopeNone, "a*b",
     kReplaceNone, ""},
    // Doubled quotes stand for one; escapes for a backslash, a tab and a line break.
    {"replace_text exact_string \"say \"\"hi\"\"\" by_string \"a\\\\b\\tc\\nd\"",
     kActionReplaceText, kMatchExactString, kScopeNone, "say \"hi\"", kReplaceByString,
     "a\\b\tc\nd"},
    {"replace_text exact_string \"\"\"\" by_string \"'\"", kActionReplaceText, kMatchExactString,
     kScopeNone, "\"", kReplaceByString, "'"},
    // A quoted character stands for itself with by_character.
    {"replace_text string \"--\" by_character \"'='\"", kActionReplaceText, kMatchString,
     kScopeNone, "--", kReplaceByCharacter, "="},
    {"replace_text string \"--\" by_character \"\"\"*\"\"\"", kActionReplaceText, kMatchString,
     kScopeNone, "--", kReplaceByCharacter, "*"},
    // An empty replacement removes the text, or ignores the whole line.
    {"replace_text string \"x\" by_string \"\"", kActionRemoveText, kMatchString, kScopeNone, "x",
     kReplaceByString, ""},
    {"replace_line containing string \"x\" by_string \"\"", kActionIgnoreLine, kMatchString,
     kScopeNone, "x", kReplaceByString, ""},
    // The scope word of a replace_line is not checked.
    {"replace_line anywhere string \"x\" by_string \"y\"", kActionReplaceLine, kMatchString,
     kScopeNone, "x", kReplaceByString, "y"},
};

TEST_F(TextCommandTest, ParsesEachActionsLayout) {
  for (const ParsedCase& c : kParsedCases) {
    SCOPED_TRACE(c.command);
    messages.clear();
    const TextCommand command = Parse(c.command);
    EXPECT_EQ(command.valid, 1);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.matchType, c.matchType);
    EXPECT_EQ(command.scope, c.scope);
    EXPECT_EQ(Str(command.matchText), c.matchText);
    EXPECT_EQ(command.replaceMode, c.replaceMode);
    EXPECT_EQ(Str(command.replacement), c.replacement);
    // messages.front() is evaluated only when the check fails, so an empty list is never read.
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

TEST_F(TextCommandTest, ParsesTreatLineTypesAndOffsetsAndMetaTags) {
  // Line type words ignore case, and apply_to takes a signed offset that is 0 when absent;
  // as_caproman_bullet, as_new_page and as_top_of_page map to types of their own.
  const struct {
    const char* command;
    int lineType;
    int offset;
  } kCases[] = {
      {"treat_line containing string \"x\" as_Heading_2", kTypeUnderlinedHeading2, 0},
      {"treat_line containing string \"x\" AS_HEADING_6 apply_to -2", kTypeUnderlinedHeading6,
       -2},
      {"treat_line starting_with string \"x\" as_caproman_bullet", kTypeUpperRomanBullet, 0},
      {"treat_line starting_with string \"x\" as_new_page apply_to 1", kTypeFormFeed, 1},
      {"treat_line starting_with string \"x\" as_top_of_page", kTypeTopOfPage, 0},
      {"treat_line starting_with string \"x\" as_quoted", kTypeQuoted, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    const TextCommand command = Parse(c.command);
    EXPECT_EQ(command.valid, 1);
    EXPECT_EQ(command.lineType, c.lineType);
    EXPECT_EQ(command.applyOffset, c.offset);
  }
  const TextCommand meta =
      Parse("meta_tag_line \"keywords\" starting_with string \"Keywords:\" remove_match_text");
  EXPECT_EQ(meta.valid, 1);
  EXPECT_EQ(Str(meta.metaName), "keywords");
  EXPECT_EQ(meta.removeMatch, 1);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

struct RefusedCase {
  const char* line;  // the whole line
  const char* message;
};
// Each refusal gives its reason first and the whole line last. An escaped line break is refused in
// match text though accepted in a replacement, an unquoted match counts as none, and apply_to with
// no number is named as "".
const RefusedCase kRefusedCases[] = {
    {"Link definition : remove_text string \"x\"", "POLICY: This is not a text command"},
    {"Text command : drop_line string \"x\"", "POLICY: Unknown text command \"drop_line\""},
    {"Text command : remove_text string \"a\\nb\"",
     "POLICY: \n not allowed in match expression"},
    {"Text command : remove_text strings \"x\"", "POLICY: Unknown text data type \"strings\""},
    {"Text command : remove_text string \"\"", "POLICY: No Match expression supplied"},
    {"Text command : remove_text string x", "POLICY: No Match expression supplied"},
    {"Text command : replace_text string \"x\" by_word \"y\"",
     "POLICY: Unknown text data type \"by_word\""},
    {"Text command : replace_text string \"x\" by_string",
     "POLICY: No replacement text supplied"},
    {"Text command : meta_tag_line \"\" containing string \"x\"",
     "POLICY: No META tag name supplied"},
    {"Text command : ignore_line inside string \"x\"",
     "POLICY: Text command error.  Unexpected keyword \"inside\""},
    {"Text command : treat_line containing string \"x\" as_heading_7",
     "POLICY: text command - unknown line type \"as_heading_7\""},
    {"Text command : treat_line containing string \"x\" as_bullet apply_to back",
     "POLICY: text command - invalid apply_to \"back\""},
    {"Text command : treat_line containing string \"x\" as_bullet apply_to",
     "POLICY: text command - invalid apply_to \"\""},
    {"Text command : meta_tag_line \"k\" containing string \"x\" remove_match",
     "POLICY: Text command error.  Unexpected keyword \"remove_match\""},
};

TEST_F(TextCommandTest, RefusesFaultyCommandsWithTheirReason) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    TextCommandSet set;
    // The command is refused with 0 and the set stays empty.
    EXPECT_EQ(set.AddCommandLine(fc, TextString(c.line)), 0);
    EXPECT_EQ(set.GetCount(), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), c.message);
    EXPECT_EQ(messages.back(), std::string("ERROR: Invalid text command - ") + c.line);
  }
}

TEST_F(TextCommandTest, TextLeftOverIsReportedButTheCommandStands) {
  TextCommandSet set;
  // Text past the match is not read: the command is kept, with a report quoting everything after
  // the action.
  EXPECT_EQ(set.AddCommandLine(fc, "Text command : remove_text string \"x\" \"y\" extra"), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "POLICY: text command not processed \"string \"x\" \"y\" extra\"");
  // A refused command names the same text after its reason.
  messages.clear();
  EXPECT_EQ(set.AddCommandLine(fc, "Text command : remove_text strung \"x\""), 0);
  // A refused command gives three reports: the reason, this note and the invalid-command line. An
  // unknown action skips the note and leaves two.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1], "POLICY: text command not processed \"strung \"x\"\"");
  // An unknown action is named once.
  messages.clear();
  EXPECT_EQ(set.AddCommandLine(fc, "Text command : frobnicate"), 0);
  EXPECT_EQ(messages.size(), 2u);
}

// ---- Applying ----

struct AppliedCase {
  const char* command;
  const char* text;
  const char* result;
};
// Some traces: "aaaa" with "aa" by "a" is replaced twice, and the search does not look again at
// the result, giving "aa". by_character puts the character in place of each matched character, so
// "--" becomes "==". A replace_line by_character turns all seven characters of "  -----", blanks
// included, into "=".
const AppliedCase kAppliedCases[] = {
    // "string" ignores case, also inside words; "exact_string" does not.
    {"remove_text string \"CAT\"", "The cat concatenates", "The  conenates"},
    {"remove_text exact_string \"CAT\"", "The cat concatenates", "The cat concatenates"},
    {"remove_text exact_string \"cat\"", "The cat concatenates", "The  conenates"},
    // Phrases stand between non-letters; bytes above 127 are no letters.
    {"remove_text phrase \"CAT\"", "cat, concatenate (cat) cats", ", concatenate () cats"},
    {"remove_text exact_phrase \"cat\"", "Cat cat1 \xE9" "cat", "Cat 1 \xE9"},
    // Every occurrence; the search goes on after each replacement.
    {"replace_text string \"aa\" by_string \"a\"", "aaaa aaa", "aa aa"},
    {"replace_text exact_string \"teh\" by_string \"the\"", "teh end of teh", "the end of the"},
    {"replace_text phrase \"a\" by_string \"b\"", "a a-a ab", "b b-b ab"},
    {"replace_text string \"-\" by_character \"=\"", "a - b --", "a = b =="},
    {"replace_text exact_string \"ab\" by_character \"'x'\"", "ab cab", "xx cxx"},
    // An empty replacement removes.
    {"replace_text string \"x\" by_string \"\"", "axbxc", "abc"},
    // A whole line: by the replacement, or every character by the replacement character.
    {"replace_line containing string \"old\" by_string \"new line\"", "  an OLD line",
     "new line"},
    {"replace_line starting_with string \"old\" by_string \"new\"", "an old line", "new"},
    {"replace_line containing string \"---\" by_character \"=\"", "  -----", "======="},
    {"replace_line containing string \"zzz\" by_string \"new\"", "an old line", "an old line"},
    // A replacement's in-line tags are expanded, and its protected tags become plain ones.
    {"replace_text string \"@v\" by_string \"[-[-b-]-]\"", "@v", "[[b]]"},
};

TEST_F(TextCommandTest, AppliesTextCommandsToTheText) {
  for (const AppliedCase& c : kAppliedCases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Applied(c.command, c.text), c.result);
  }
}

TEST_F(TextCommandTest, CommandsApplyInOrderToTheRunningText) {
  TextCommandSet set;
  // The second command sees the first one's result: "abc" becomes "bbc", then "ccc".
  ASSERT_EQ(set.AddCommandLine(fc, "Text command : replace_text string \"a\" by_string \"b\""), 1);
  ASSERT_EQ(set.AddCommandLine(fc, "Text command : replace_text string \"b\" by_string \"c\""), 1);
  ASSERT_EQ(set.AddCommandLine(fc, "Text command : ignore_line containing string \"zzz\""), 1);
  PreHTML statement;
  TextString result;
  EXPECT_EQ(set.Apply(fc, &host, statement, "abc", result), 1);
  EXPECT_EQ(Str(result), "ccc");
  // No text contains "zzz", so the ignore_line command leaves the statement untyped.
  EXPECT_EQ(statement.GetLineType(), kTypeUntyped);
  // Without a host the text is changed and no line is typed.
  EXPECT_EQ(set.Apply(fc, nullptr, statement, "zzz abc", result), 1);
  EXPECT_EQ(Str(result), "zzz ccc");
  EXPECT_EQ(statement.GetLineType(), kTypeUntyped);
}

// Each type a command gives is proposed for its line, which --why names with the command's
// rule; a line no command types is noted by none.
TEST_F(TextCommandTest, LineTypesGoToTheLineOrTheOneBefore) {
  constexpr LineRule kIgnore = LineRule::TextCommandIgnore;
  constexpr LineRule kTreat = LineRule::TextCommandTreat;
  constexpr LineRule kNone = LineRule::None;
  // starting_with skips leading blanks and ignores case, so "draft" matches "  DRAFT copy" but
  // "copy" does not. A phrase needs non-letters around it, so "Summarys" is not typed. apply_to -1
  // types the line before, while a positive offset still types this line.
  const struct {
    const char* command;
    const char* text;
    int typeHere;
    int typeBefore;
    LineRule ruleHere;
    LineRule ruleBefore;
  } kCases[] = {
      {"ignore_line starting_with string \"draft\"", "  DRAFT copy", kTypeIgnored, 0, kIgnore,
       kNone},
      {"ignore_line starting_with string \"copy\"", "  DRAFT copy", 0, 0, kNone, kNone},
      {"ignore_line containing string \"copy\"", "  DRAFT copy", kTypeIgnored, 0, kIgnore, kNone},
      {"treat_line containing phrase \"summary\" as_Heading_2", "The Summary", 112, 0, kTreat,
       kNone},
      {"treat_line containing phrase \"summary\" as_Heading_2", "Summarys", 0, 0, kNone, kNone},
      {"treat_line starting_with string \"====\" as_Heading_1 apply_to -1", "=======", 0, 111,
       kNone, kTreat},
      {"treat_line starting_with string \"x\" as_bullet apply_to 3", "x", kTypeBullet, 0, kTreat,
       kNone},
  };
  // Set to the output pass, in which the notes below are expected.
  SetPass(0, 0, 1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    TextCommandSet set;
    const std::string line = std::string("Text command : ") + c.command;
    ASSERT_EQ(set.AddCommandLine(fc, TextString(line.c_str())), 1);
    PreHTML before;
    // here links back to before, and a negative offset walks that chain.
    PreHTML here(&before);
    before.SetStartPosition(fc, TextPosition(0, 1));
    here.SetStartPosition(fc, TextPosition(0, 2));
    WhyNotes why;
    // ctx.Why is cleared right after Apply because why is destroyed at the end of each iteration
    // and must not stay reachable from ctx.
    ctx.Why = &why;
    TextString result;
    (void)set.Apply(fc, &host, here, TextString(c.text), result);
    ctx.Why = nullptr;
    EXPECT_EQ(here.GetLineType(), c.typeHere);
    EXPECT_EQ(before.GetLineType(), c.typeBefore);
    EXPECT_EQ(here.GetLineRule(), c.ruleHere);
    EXPECT_EQ(before.GetLineRule(), c.ruleBefore);
    // Each note reads "detector rule line n;", the expected text lists the earlier line first, and
    // a rule of None adds nothing.
    std::string noted;
    for (const WhyNote& note : why)
      noted += std::string(note.detector) + " " + std::string(LineRuleName(note.rule)) + " line " +
               std::to_string(note.line) + ";";
    std::string expected;
    if (c.ruleBefore != kNone)
      expected += "TextCommand " + std::string(LineRuleName(c.ruleBefore)) + " line 1;";
    if (c.ruleHere != kNone)
      expected += "TextCommand " + std::string(LineRuleName(c.ruleHere)) + " line 2;";
    EXPECT_EQ(noted, expected);
  }
}

// A negative offset that reaches past the first line held types nothing (and does not follow
// a missing link).
TEST_F(TextCommandTest, OffsetPastTheFirstLineTypesNothing) {
  TextCommandSet set;
  ASSERT_EQ(set.AddCommandLine(
                fc, "Text command : treat_line containing string \"x\" as_quoted apply_to -3"),
            1);
  PreHTML first;
  PreHTML second(&first);
  PreHTML third(&second);
  TextString result;
  // From third, -3 steps past first to a link that does not exist, so nothing is typed even though
  // "x" matches.
  EXPECT_EQ(set.Apply(fc, &host, third, "x", result), 1);
  for (const PreHTML* line : {&first, &second, &third})
    EXPECT_EQ(line->GetLineType(), kTypeUntyped);
  // From fourth, the same offset lands on first.
  PreHTML fourth(&third);
  (void)set.Apply(fc, &host, fourth, "x", result);
  EXPECT_EQ(first.GetLineType(), kTypeQuoted);
}

TEST_F(TextCommandTest, MetaTagLinesAreRecordedInTheAnalysisPassOnly) {
  TextCommandSet set;
  ASSERT_EQ(set.AddCommandLine(fc, "Text command : meta_tag_line \"keywords\" starting_with "
                                   "string \"Keywords:\" remove_match_text"),
            1);
  ASSERT_EQ(set.AddCommandLine(
                fc, "Text command : meta_tag_line \"note\" containing phrase \"note\""),
            1);
  PreHTML statement;
  TextString result;
  // In the output pass nothing is recorded.
  SetPass(0, 0, 1);
  (void)set.Apply(fc, &host, statement, "Keywords: cats, dogs", result);
  EXPECT_EQ(ctx.MetaTags.GetCount(), 0);
  // In the first-flag pass both commands record a tag. remove_match_text takes "Keywords:" and the
  // blank after it out of the value, and the phrase command records the whole line.
  SetPass(1, 0, 0);
  (void)set.Apply(fc, &host, statement, "Keywords: cats, dogs", result);
  (void)set.Apply(fc, &host, statement, "A note here", result);
  ASSERT_EQ(ctx.MetaTags.GetCount(), 2);
  EXPECT_EQ(Str(ctx.MetaTags.GetItem(0)->name), "keywords");
  EXPECT_EQ(Str(ctx.MetaTags.GetItem(0)->value), "cats, dogs");
  EXPECT_EQ(Str(ctx.MetaTags.GetItem(1)->value), "A note here");
  // The text itself is not changed.
  EXPECT_EQ(Str(result), "A note here");
}

TEST_F(TextCommandTest, CopiesCarryEveryCommand) {
  TextCommandSet source;
  ASSERT_EQ(source.AddCommandLine(fc, "Text command : replace_text string \"a\" by_string \"b\""),
            1);
  ASSERT_EQ(source.AddCommandLine(
                fc, "Text command : treat_line containing string \"x\" as_bullet apply_to -1"),
            1);
  TextCommandSet copy;
  // Commands are appended as copies. Copying the set into itself doubles it from 2 to 4, so index
  // 3 is the second command again.
  EXPECT_EQ(copy.CopyCommandsFrom(fc, source), 1);
  EXPECT_EQ(copy.CopyCommandsFrom(fc, copy), 1);
  ASSERT_EQ(copy.GetCount(), 4);
  EXPECT_EQ(Str(copy.GetCommand(3)->source), Str(source.GetCommand(1)->source));
  EXPECT_EQ(copy.GetCommand(3)->applyOffset, -1);
  EXPECT_EQ(copy.GetCommand(3)->lineType, kTypeBullet);
  // After the source is cleared the copy's commands keep their text, so they do not depend on the
  // source's storage.
  source.Clear();
  EXPECT_EQ(Str(copy.GetCommand(0)->replacement), "b");
}

// The fixture under a suite name of its own: growth tests run alone (support/Growth.h).
using TextCommandGrowth = TextCommandTest;

// Replacing every occurrence in a long line stays linear in its length.
TEST_F(TextCommandGrowth, ReplacingManyOccurrencesGrowsLinearly) {
  TextCommandSet set;
  ASSERT_EQ(set.AddCommandLine(fc, "Text command : replace_text phrase \"ab\" by_string \"xyz\""),
            1);
  PreHTML statement;
  TextString result;
  // n repetitions of "ab " give n phrase matches, each replaced by longer text, and the time's
  // growth as n grows must stay under kQuadraticGrowth.
  const double growth = SixteenfoldGrowth(2000, [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "ab ";
    const TextString line(text.c_str());
    return TimeOf([&] { (void)set.Apply(fc, &host, statement, line, result); });
  });
  EXPECT_LT(growth, kQuadraticGrowth);
}

// ---- The text command file ----

TEST_F(TextCommandTest, FileSkipsCommentsHeadersAndBlankLines) {
  TextCommandSet set;
  TextString error;
  // The file holds three valid commands and one with an unknown action, among comments, headers
  // and blank lines.
  const std::string name = std::string(KELVANE_FIXTURES_DIR) + "/tags/commands-with-comments.txt";
  SetPass(0, 0, 1);
  EXPECT_TRUE(set.LoadFile(fc, TextString(name.c_str()), error));
  // Loading sets the code location to output.
  EXPECT_EQ(ctx.CodeLocation, kLocationOutput);
  ASSERT_EQ(set.GetCount(), 3);
  EXPECT_EQ(set.GetCommand(0)->action, kActionReplaceText);
  EXPECT_EQ(set.GetCommand(1)->action, kActionIgnoreLine);
  EXPECT_EQ(set.GetCommand(2)->lineType, kTypeUnderlinedHeading1);
  // source holds the whole policy line as it was read.
  EXPECT_EQ(Str(set.GetCommand(0)->source),
            "Text command : replace_text string \"colour\" by_string \"color\"");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "POLICY: Unknown text command \"bogus_action\"");
  EXPECT_EQ(messages[1], "ERROR: Invalid text command - Text command : bogus_action string \"x\"");
  // A refused line is reported but neither fails the load nor fills error.
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(TextCommandTest, FileThatCannotBeReadIsReported) {
  TempFolder dir("textcmd");
  // A missing file gets no reason after its name, while a folder and a device are refused as not
  // regular files; the same report goes both to error and to messages.
  const struct {
    std::string name;
    const char* why;
  } kCases[] = {
      {dir.File("missing.txt"), ""},
      {dir.path.string(), " - not a regular file"},
      {"/dev/zero", " - not a regular file"},
  };
  for (const auto& [name, why] : kCases) {
    SCOPED_TRACE(name);
    messages.clear();
    TextCommandSet set;
    TextString error;
    EXPECT_FALSE(set.LoadFile(fc, TextString(name.c_str()), error));
    const std::string expected = "** Failed to open text Command file " + name + why + " ***";
    EXPECT_EQ(Str(error), expected);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
  }
  TextCommandSet set;
  TextString error;
  // An empty name, "none" and "(NONE)" ask for no file, so each load succeeds.
  for (const char* none : {"", "none", "(NONE)"}) EXPECT_TRUE(set.LoadFile(fc, none, error));
}

}  // namespace
