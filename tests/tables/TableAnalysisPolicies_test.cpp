/*
 * Exercises the table analysis policy group end to end: parsing lines by full key or short alias,
 * the delimiter spellings, refusing a repeated policy, merging and copying between groups, and
 * writing a section and reading it back. Text reaches a group only through Apply, which parses it
 * into a KeyValueLine and offers it to ParsePolicyLine. The ContextFixture tests then push a
 * group's set values, tag lines and data definitions onto a TableLayout and
 * TableGenerationPolicies through ApplyTablePolicies. Those tests check the fixture's messages
 * list for the errors it reports.
 */
#include "policy/TableAnalysisPolicies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "policy/ErrorHandler.h"
#include "policy/KeyValueLine.h"
#include "support/ContextFixture.h"
#include "policy/BaseDefinition.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tables/TableTags.h"
#include "text/StringList.h"
#include "text/TextFile.h"

// Returns line.result when the group claimed the line and -1 when it did not, so callers can tell
// an unknown key (-1) from a known line that was refused (0, as with a repeat).
static int Apply(TableAnalysisPolicies& group, const char* text, int repeatCheck = 0,
                 ErrorHandler* handler = nullptr) {
  KeyValueLine line;
  ParseKeyValueLine(line, handler, repeatCheck, TextString(text));
  const int taken = group.ParsePolicyLine(line);
  return taken ? line.result : -1;
}

TEST(TableAnalysisPolicies, KeysAreUniqueAndDefaultsRegistered) {
  TableAnalysisPolicies group("Default");
  std::set<std::string> keys;
  for (const TablePolicyRow& row : TablePolicyRows()) {
    SCOPED_TRACE(std::string(row.key));
    EXPECT_TRUE(keys.insert(std::string(row.key)).second);
    const CorePolicy& policy = group.GetPolicy(row.id);
    EXPECT_STREQ(policy.key.GetText(), std::string(row.key).c_str());
    EXPECT_EQ(policy.category, row.category);
    // A fresh group reports nothing set even where it holds a default value, such as cell spacing
    // 2 or the two row colours below.
    EXPECT_EQ(policy.set, 0);
  }
  EXPECT_EQ(group.Int(TablePolicyId::CellSpacing).value, 2);
  EXPECT_EQ(group.Int(TablePolicyId::ExtendingFactor).value, 5);
  EXPECT_EQ(group.Bool(TablePolicyId::BlankLineSeparated).value, 1);
  EXPECT_STREQ(group.TextValue(TablePolicyId::OddRowColour).value.GetText(), "F0F0F0");
  EXPECT_STREQ(group.TextValue(TablePolicyId::EvenRowColour).value.GetText(), "E0F0E0");
}

TEST(TableAnalysisPolicies, LinesByOwnKeyAndAlias) {
  struct Case {
    const char* line;
    TablePolicyId id;
    const char* value;  // text form, or the number
  };
  // Keyword values are stored as numbers, so "right" is expected as "3" and "yes" as "1"; each
  // case gives the text that to_string or the text policy yields.
  const Case cases[] = {
      {"Default TABLE border size : 4", TablePolicyId::BorderSize, "4"},
      {"border size: 5", TablePolicyId::BorderSize, "5"},
      {"odd row colour: Red", TablePolicyId::OddRowColour, "Red"},
      {"Default TABLE odd row colour: Red", TablePolicyId::OddRowColour, "Red"},
      {"table color: Blue", TablePolicyId::TableColour, "Blue"},
      {"header rows: 2", TablePolicyId::HeaderRows, "2"},
      {"caption: Results", TablePolicyId::Caption, "Results"},
      {"cell alignment: right", TablePolicyId::CellAlignment, "3"},
      {"Color data rows: yes", TablePolicyId::ColourDataRows, "1"},
      {"Expect multiple COLSPAN values: Yes", TablePolicyId::MultipleColspan, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh group per case keeps a policy set by an earlier case from making a later one look
    // set.
    TableAnalysisPolicies group("table");
    EXPECT_EQ(Apply(group, c.line), 1);
    const CorePolicy& policy = group.GetPolicy(c.id);
    EXPECT_EQ(policy.set, 1);
    // Scalars compare through to_string; anything else must be a TextValuePolicy, and the
    // reference dynamic_cast throws std::bad_cast otherwise, which fails the case.
    if (const auto* scalar = dynamic_cast<const ScalarPolicy*>(&policy)) {
      EXPECT_EQ(std::to_string(scalar->value), c.value);
    } else {
      EXPECT_STREQ(dynamic_cast<const TextValuePolicy&>(policy).value.GetText(), c.value);
    }
  }
  TableAnalysisPolicies group("table");
  // Page Width is not a key of any table policy, so no member takes the line and Apply gives -1.
  EXPECT_EQ(Apply(group, "Page Width: 80"), -1);
}

TEST(TableAnalysisPolicies, DelimiterForms) {
  struct Case {
    const char* line;
    const char* value;
  };
  // Through the full key, a quoted or bare TAB becomes a tab character, quotes around a single
  // character are stripped, and (none) gives an empty delimiter.
  const Case cases[] = {
      {"Default TABLE delimiter character: '|'", "|"},
      {"Default TABLE delimiter character: 'TAB'", "\t"},
      {"Default TABLE delimiter character: TAB", "\t"},
      {"Default TABLE delimiter character: (none)", ""},
      {"Default TABLE delimiter character: ;", ";"},
      {"delimiter character: 'TAB'", "'TAB'"},  // the alias takes the value as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TableAnalysisPolicies group("table");
    EXPECT_EQ(Apply(group, c.line), 1);
    EXPECT_STREQ(group.Text(TablePolicyId::DelimiterCharacter).value.GetText(), c.value);
    EXPECT_EQ(group.Text(TablePolicyId::DelimiterCharacter).set, 1);
  }
}

TEST(TableAnalysisPolicies, RepeatedDelimiterIsRefused) {
  ErrorHandler handler;
  std::string shown;
  handler.SetLevel(10);
  // The callback keeps only the latest message, so after both lines shown holds the refusal of the
  // second.
  handler.SetMessageCallback([&shown](const char* text) { shown = text; });
  TableAnalysisPolicies group("table");
  EXPECT_EQ(Apply(group, "Default TABLE delimiter character: ','", 1, &handler), 1);
  // The repeated key is still claimed by the group (0, not -1), but with repeat checking on the
  // first value ',' is kept.
  EXPECT_EQ(Apply(group, "Default TABLE delimiter character: ';'", 1, &handler), 0);
  EXPECT_STREQ(group.Text(TablePolicyId::DelimiterCharacter).value.GetText(), ",");
  EXPECT_EQ(shown, "POLICY: Ignoring repeated policy \\Default TABLE delimiter character\\");
}

TEST(TableAnalysisPolicies, MergeTakesOnlySetPoliciesAndCopyTakesAll) {
  TableAnalysisPolicies source("table");
  source.Int(TablePolicyId::BorderSize).value = 7;
  source.Int(TablePolicyId::BorderSize).set = 1;
  source.Int(TablePolicyId::CellPadding).value = 9;  // not set
  source.AddTagLine("[[TABLE_BORDER 2]]");
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    TableAnalysisPolicies target("Default");
    // MergeFrom takes only policies whose set flag is nonzero and stamps them with the given
    // level. So level 0 brings border size 7 across yet leaves set at 0, cell padding keeps the
    // target's own 2, and no tag lines come over.
    target.MergeFrom(level, source);
    EXPECT_EQ(target.Int(TablePolicyId::BorderSize).value, 7);
    EXPECT_EQ(target.Int(TablePolicyId::BorderSize).set, level);
    EXPECT_EQ(target.Int(TablePolicyId::CellPadding).value, 2);
    EXPECT_EQ(target.GetTagLines().GetCount(), 0);
  }
  TableAnalysisPolicies copy("Default");
  // CopyFrom takes every value whether set or not, together with the set flags and the tag lines.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Int(TablePolicyId::CellPadding).value, 9);
  EXPECT_EQ(copy.Int(TablePolicyId::BorderSize).set, 1);
  EXPECT_EQ(copy.GetTagLines().GetCount(), 1);
  // After ResetPolicies(0), border size reads 0 rather than the source's 7.
  copy.ResetPolicies(0);
  EXPECT_EQ(copy.Int(TablePolicyId::BorderSize).value, 0);
  EXPECT_EQ(copy.GetTagLines().GetCount(), 1);  // tag lines survive a reset
}

TEST(TableAnalysisPolicies, WritesSectionOnlyWhenSomethingIsSet) {
  BoolPolicy attempt;
  InitScalarPolicy(attempt, 4, 1, "Attempt TABLE generation");
  TableAnalysisPolicies group("Default");
  StringList lines;
  TextFile out;
  out.SetSink(&lines);
  // With nothing set and not asked for all, the call succeeds but writes no lines at all, not even
  // the section heading.
  EXPECT_EQ(group.WritePolicies(out, 0, attempt), 1);
  EXPECT_EQ(lines.GetCount(), 0);

  group.Text(TablePolicyId::DelimiterCharacter).value = "\t";
  group.Text(TablePolicyId::DelimiterCharacter).set = 1;
  EXPECT_EQ(group.WritePolicies(out, 0, attempt), 1);
  ASSERT_EQ(lines.GetCount(), 5);
  EXPECT_STREQ(lines.GetItem(2)->text.GetText(), "[Table generation]");
  EXPECT_STREQ(lines.GetItem(4)->text.GetText(), "Default TABLE delimiter character         : 'TAB'");

  lines.Clear();
  EXPECT_EQ(group.WritePolicies(out, 1, attempt), 1);
  // Asked for all: the four leading lines, one line for the attempt policy passed in, and 31 for
  // the group's policies.
  EXPECT_EQ(lines.GetCount(), 4 + 1 + 31);
  // Asked for all, what nobody set is a comment; the delimiter set is a line.
  EXPECT_STREQ(lines.GetItem(4)->text.GetText(), "! Attempt TABLE generation                  : Yes");
  bool delimiterLine = false;
  for (int i = 0; i < lines.GetCount(); ++i)
    delimiterLine = delimiterLine || std::string_view(lines.GetItem(i)->text.GetText()) ==
                                         "Default TABLE delimiter character         : 'TAB'";
  EXPECT_TRUE(delimiterLine);
}

// Every policy of a group as "key=value/set" lines.
static std::string Describe(const TableAnalysisPolicies& group) {
  std::string out;
  for (const TablePolicyRow& row : TablePolicyRows()) {
    const CorePolicy& policy = group.GetPolicy(row.id);
    out += std::string(row.key) + "=";
    // Appending the set flag after the value makes a read-back that loses only a set flag differ
    // as well.
    if (const auto* scalar = dynamic_cast<const ScalarPolicy*>(&policy))
      out += std::to_string(scalar->value);
    else
      out += dynamic_cast<const TextValuePolicy&>(policy).value.GetText();
    out += "/" + std::to_string(policy.set) + "\n";
  }
  return out;
}

TEST(TableAnalysisPolicies, WrittenSectionReadsBackTheSame) {
  const char* settings[] = {
      "Use <CODE>..</CODE> markup: Yes",
      "Default TABLE border size: 2",
      "Default TABLE cell spacing: 4",
      "Default TABLE cell alignment: right",
      "Default TABLE alignment: centre",
      "Default TABLE caption: Quarterly figures",
      "Default TABLE colour: Silver",
      "Colour data rows: Yes",
      "Default TABLE odd row colour: Yellow",
      "Could be blank line separated: No",
      "Default TABLE delimiter character: '|'",
      "Default TABLE header rows: 1",
      "Minimum TABLE column separation: 3",
      "Table extending factor: 7",
      "Default table layout: 2,1,20",
      "Expect multiple COLSPAN values: Yes",
  };
  // After parsing, the delimiter is overwritten with a pipe, a tab and an empty value in turn, to
  // check that each is written in a form that reads back to the same character.
  for (const char* delimiter : {"'|'", "'TAB'", "(none)"}) {
    SCOPED_TRACE(delimiter);
    TableAnalysisPolicies written("Default");
    for (const char* line : settings) ASSERT_EQ(Apply(written, line), 1) << line;
    written.Text(TablePolicyId::DelimiterCharacter).value =
        std::string(delimiter) == "'|'" ? "|" : std::string(delimiter) == "'TAB'" ? "\t" : "";

    BoolPolicy attempt;
    InitScalarPolicy(attempt, 4, 1, "Attempt TABLE generation");
    StringList lines;
    TextFile out;
    out.SetSink(&lines);
    ASSERT_EQ(written.WritePolicies(out, 0, attempt), 1);

    TableAnalysisPolicies read("Default");
    // Starting at index 4 skips the heading lines, which are not policy lines and would make Apply
    // give -1.
    for (int i = 4; i < lines.GetCount(); ++i) {
      const std::string text = lines.GetItem(i)->text.GetText();
      if (text.rfind("Default TABLE delimiter", 0) == 0) {
        // The written delimiter line must carry the quoted or (none) spelling rather than the raw
        // character.
        EXPECT_NE(text.find(delimiter), std::string::npos) << text;
      }
      EXPECT_EQ(Apply(read, text.c_str()), 1) << text;
    }
    // Comparing every key, value and set flag catches any policy that is written in a form its
    // parser reads differently.
    EXPECT_EQ(Describe(read), Describe(written));
  }
}

class TableAnalysisApply : public ContextFixture {};

TEST_F(TableAnalysisApply, OverrideDecidesOverTargetsAlreadySet) {
  TableAnalysisPolicies group("Default");
  ASSERT_EQ(Apply(group, "Default TABLE border size: 5"), 1);
  ASSERT_EQ(Apply(group, "header rows: 2"), 1);
  ASSERT_EQ(Apply(group, "Default TABLE cell padding: 9"), 1);

  // With override 0, targets the table already set keep their values (border 1, header rows 4);
  // with 1, the group's set values replace them (5 and 2). Cell padding was never set on the
  // target, so it is taken and marked set either way.
  for (int override : {0, 1}) {
    SCOPED_TRACE(override);
    TableLayout layout("");
    TableGenerationPolicies generation("");
    IntPolicy& border = generation.Int(GenerationPolicyId::BorderSize);
    border.value = 1;
    border.set = 1;  // the table's format set it
    layout.headerRows.value = 4;
    layout.headerRows.set = 1;
    ApplyTablePolicies(group, fc, override, &layout, &generation);
    EXPECT_EQ(border.value, override ? 5 : 1);
    EXPECT_EQ(layout.headerRows.value, override ? 2 : 4);
    EXPECT_EQ(generation.Int(GenerationPolicyId::CellPadding).value, 9);
    EXPECT_EQ(generation.Int(GenerationPolicyId::CellPadding).set, 1);
    // Unset policies of the group leave the defaults of the table.
    EXPECT_EQ(generation.Int(GenerationPolicyId::CellSpacing).set, 0);
    EXPECT_EQ(layout.extendingFactor.set, 0);
  }
}

TEST_F(TableAnalysisApply, TagLinesAndDefinitionsGoToTheTable) {
  TableAnalysisPolicies group("table");
  // The leading spaces check that indentation does not stop the line from being recognised as a
  // BEGIN_ tag.
  group.AddTagLine("  [[BEGIN_USER_TABLE R,1in");
  group.AddTagLine("[[TABLE_BORDER 2");
  auto definition = std::make_unique<TableDataDefinition>(TextString("sum"));
  definition->column = 3;
  group.AddDefinition(std::move(definition));

  TableLayout layout("");
  TableGenerationPolicies generation("");
  // BEGIN_USER_TABLE R,1in gives alignment 3, the same number "right" parses to, and indent 72, so
  // 1in counts as 72 units.
  ApplyTablePolicies(group, fc, 1, &layout, &generation);
  EXPECT_EQ(generation.Align(GenerationPolicyId::Alignment).value, 3);
  EXPECT_EQ(generation.GetTableIndent(), 72);
  // Layout and generation policies each refuse the tag that is not a BEGIN_ table tag.
  const std::string refused = "TAG ERROR: Setting table config from tag TABLE_BORDER\n\t[[TABLE_BORDER 2";
  // Counting exactly 2 fails both when a receiver stays silent and when one reports the tag twice.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), refused), 2);
  ASSERT_EQ(layout.GetDefinitionCount(), 1);
  EXPECT_EQ(layout.GetDefinition(0)->column, 3);
  // The group still counts its one definition after the layout received one.
  EXPECT_EQ(group.GetDefinitionCount(), 1);

  // The opening directive line of a table, as the reader keeps it, is taken the same way.
  TableAnalysisPolicies opened("table");
  opened.AddTagLine("$_$_BEGIN_USER_TABLE C,2in");
  messages.clear();
  // The same layout and generation are reused. C,2in gives alignment 2 and indent 144, twice the
  // 1in case.
  ApplyTablePolicies(opened, fc, 1, &layout, &generation);
  EXPECT_EQ(generation.Align(GenerationPolicyId::Alignment).value, 2);
  EXPECT_EQ(generation.GetTableIndent(), 144);
  // The streamed messages.front() is only evaluated when the expectation fails, that is when
  // messages is not empty.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// The opening line of a table that a directive announced keeps the directive delimiter in
// front of its name; the table tags are known by their names all the same.
TEST_F(TableAnalysisApply, DirectiveTableLinesAreKnownTableTags) {
  for (const char* line : {"$_$_BEGIN_DELIMITED_TABLE", "$_$_BEGIN_COMMA_DELIMITED_TABLE",
                           "  $_$_BEGIN_USER_TABLE R,1in"}) {
    SCOPED_TRACE(line);
    // Clearing per line keeps a failure's report limited to the messages that line produced.
    messages.clear();
    TableAnalysisPolicies group("table");
    group.AddTagLine(line);
    TableLayout layout("");
    TableGenerationPolicies generation("");
    ApplyTablePolicies(group, fc, 1, &layout, &generation);
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

TEST(TableAnalysisPolicies, DefinitionsAreClonedOnCopyAndReplacedOnlyByAMergeThatHasSome) {
  TableAnalysisPolicies empty("Default");
  TableAnalysisPolicies two("Default");
  two.AddDefinition(std::make_unique<TableDataDefinition>(TextString("a")));
  two.AddDefinition(std::make_unique<TableDataDefinition>(TextString("b")));

  TableAnalysisPolicies target("Default");
  target.CopyFrom(two);
  ASSERT_EQ(target.GetDefinitionCount(), 2);
  // Distinct pointers show that CopyFrom cloned the definitions instead of sharing the source's
  // objects.
  EXPECT_NE(target.GetDefinition(0), two.GetDefinition(0));
  // A merge from a group with no definitions keeps the target's two; CopyFrom from that same empty
  // group clears them.
  target.MergeFrom(1, empty);
  EXPECT_EQ(target.GetDefinitionCount(), 2);
  target.CopyFrom(empty);
  EXPECT_EQ(target.GetDefinitionCount(), 0);
  // A merge from a group that has definitions brings them across even at level 0.
  target.MergeFrom(0, two);
  EXPECT_EQ(target.GetDefinitionCount(), 2);
  // Unlike tag lines, which survive a reset, definitions are dropped by ResetPolicies.
  target.ResetPolicies(0);
  EXPECT_EQ(target.GetDefinitionCount(), 0);
}
