/*
 * Checks TableGenerationPolicies. Each policy row must be registered with its key, category 4 and
 * default value, and policy lines must reach a policy by key or alias through ApplyPolicyLine,
 * which marks a line as consumed when it takes it. Further tests fix what CopyFrom,
 * RegisterPolicies and Reset copy, clear or keep among values, set marks, columns, indent, headers
 * and text commands. The column-tag and table-tag parsers are tested through the Context from
 * ContextFixture, which collects their error messages for checking.
 */
#include "policy/TableGenerationPolicies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "policy/KeyValueLine.h"
#include "support/ContextFixture.h"
#include "support/PolicyStates.h"
#include "tables/TableTags.h"

namespace {

using G = GenerationPolicyId;

// A policy line as the loader hands it on (no handler: refusals are not reported).
KeyValueLine LineOf(const char* text, int repeatCheck = 0) {
  // With no handler passed, a line the parser refuses is not reported.
  KeyValueLine line;
  ParseKeyValueLine(line, nullptr, repeatCheck, TextString(text));
  return line;
}

// Text policies give their text, and every other policy is read as a ScalarPolicy and printed as a
// number. So yes/no values compare as "1"/"0", and alignments as their codes.
std::string ValueText(const TableGenerationPolicies& group, G id) {
  const CorePolicy& policy = group.GetPolicy(id);
  if (const auto* text = dynamic_cast<const TextValuePolicy*>(&policy))
    return text->value.GetText();
  return std::to_string(static_cast<const ScalarPolicy&>(policy).value);
}

// Each row of GenerationPolicyRows is checked against the group, so adding a row without
// registering its policy fails here.
TEST(TableGenerationPolicies, RegistersEveryPolicyWithItsDefault) {
  TableGenerationPolicies group("Default");
  std::set<std::string> keys;
  for (const GenerationPolicyRow& row : GenerationPolicyRows()) {
    SCOPED_TRACE(row.key);
    const CorePolicy& policy = group.GetPolicy(row.id);
    EXPECT_EQ(std::string_view(policy.key.GetText()), row.key);
    EXPECT_EQ(policy.category, 4);
    EXPECT_EQ(policy.set, 0);
    // insert returns false in second when the key is already in the set.
    EXPECT_TRUE(keys.insert(std::string(row.key)).second) << "duplicate key";
  }
  EXPECT_EQ(ValueText(group, G::OddRowColour), "F0F0F0");
  EXPECT_EQ(ValueText(group, G::EvenRowColour), "E0F0E0");
  EXPECT_EQ(ValueText(group, G::CellSpacing), "2");
  EXPECT_EQ(ValueText(group, G::CellPadding), "2");
  EXPECT_EQ(ValueText(group, G::KeepOriginalLines), "1");
  EXPECT_EQ(ValueText(group, G::DataAsSeparateRows), "1");
  EXPECT_EQ(ValueText(group, G::ColourDataRows), "0");
  EXPECT_EQ(ValueText(group, G::Alignment), "0");
  // A new group has no columns and no indent.
  EXPECT_EQ(group.GetColumnCount(), 0);
  EXPECT_EQ(group.GetTableIndent(), 0);
  EXPECT_STREQ(group.GetName().GetText(), "Default");
}

struct PolicyLineCase {
  const char* line;
  G id;
  const char* value;
};
// Yes/no values become 1/0, and alignment words become codes ("right" gives 3, "center" gives 2).
// Other values are kept as written.
constexpr PolicyLineCase kPolicyLineCases[] = {
    // Own keys, any case.
    {"Border size: 3", G::BorderSize, "3"},
    {"cell SPACING: 7", G::CellSpacing, "7"},
    {"Alignment: right", G::Alignment, "3"},
    {"Caption: Prices of 2024", G::Caption, "Prices of 2024"},
    {"column headers: \"A\",\"B\"", G::ColumnHeaders, "\"A\",\"B\""},
    {"Use <CODE>..</CODE> markup: yes", G::UseCodeMarkup, "1"},
    {"Keep original table lines in output: no", G::KeepOriginalLines, "0"},
    // Aliases: American spellings and the keys of the policy-file form.
    {"Default TABLE odd row color: red", G::OddRowColour, "red"},
    {"default table CELL padding: 5", G::CellPadding, "5"},
    {"Color data rows: yes", G::ColourDataRows, "1"},
    {"Border color: blue", G::BorderColour, "blue"},
    {"Default TABLE border size: 4", G::BorderSize, "4"},
    {"Default TABLE alignment: center", G::Alignment, "2"},
    {"Default TABLE width: 80%", G::Width, "80%"},
    {"Default TABLE HTML cell attributes: nowrap", G::HtmlCellAttributes, "nowrap"},
};

TEST(TableGenerationPolicies, PolicyLinesReachTheirPolicyByKeyOrAlias) {
  for (const PolicyLineCase& c : kPolicyLineCases) {
    SCOPED_TRACE(c.line);
    // A new group and FileControl for each case keep one case's set mark from showing in another.
    TableGenerationPolicies group("");
    FileControl fc;
    KeyValueLine line = LineOf(c.line);
    group.ApplyPolicyLine(fc, line);
    // A consumed line has been taken by this group and need not be offered elsewhere.
    EXPECT_EQ(line.consumed, 1);
    EXPECT_EQ(group.GetPolicy(c.id).set, 1);
    EXPECT_EQ(ValueText(group, c.id), c.value);
  }
}

TEST(TableGenerationPolicies, LeavesLinesOfOtherKeysUntouched) {
  // "Default TABLE header rows" and "Border" are neither keys nor aliases here, so they must be
  // left for other handlers.
  for (const char* text : {"Page Width: 60", "Default TABLE header rows: 2", "Border: 3"}) {
    SCOPED_TRACE(text);
    TableGenerationPolicies group("");
    FileControl fc;
    KeyValueLine line = LineOf(text);
    group.ApplyPolicyLine(fc, line);
    EXPECT_EQ(line.consumed, 0);
    for (const GenerationPolicyRow& row : GenerationPolicyRows())
      EXPECT_EQ(group.GetPolicy(row.id).set, 0) << row.key;
  }
}

TEST(TableGenerationPolicies, CopyTakesPoliciesButNotColumnsOrIndent) {
  FileControl fc;
  TableGenerationPolicies source("Prices");
  source.Int(G::BorderSize).value = 3;
  source.Int(G::BorderSize).set = 1;
  source.Text(G::Caption).value = "Money";
  (void)source.AddColumn();
  source.SetTableIndent(72);
  source.SetHeadersGiven(1);

  TableGenerationPolicies copy("");
  copy.Int(G::CellPadding).value = 9;
  copy.Int(G::CellPadding).set = 1;
  // CopyFrom returns 1 on success. It takes every policy's value and set mark, but leaves the
  // copy's columns, indent, headers flag and name as they were.
  EXPECT_EQ(copy.CopyFrom(fc, source), 1);
  EXPECT_EQ(ValueText(copy, G::BorderSize), "3");
  EXPECT_EQ(copy.GetPolicy(G::BorderSize).set, 1);
  EXPECT_EQ(ValueText(copy, G::Caption), "Money");
  // The caption value was changed without setting its mark, so the copy has the value but is still
  // unset.
  EXPECT_EQ(copy.GetPolicy(G::Caption).set, 0);
  // Every policy is copied, an unset one included.
  EXPECT_EQ(ValueText(copy, G::CellPadding), "2");
  EXPECT_EQ(copy.GetPolicy(G::CellPadding).set, 0);
  EXPECT_EQ(copy.GetColumnCount(), 0);
  EXPECT_EQ(copy.GetTableIndent(), 0);
  EXPECT_EQ(copy.GetHeadersGiven(), 0);
  EXPECT_STREQ(copy.GetName().GetText(), "");
}

// RegisterPolicies restores the defaults and clears set marks and columns, but the indent and
// headers flag survive it.
TEST(TableGenerationPolicies, RegisterPoliciesResetsValuesAndColumnsButKeepsIndentAndHeaders) {
  TableGenerationPolicies group("Default");
  group.Bool(G::ColourDataRows).value = 1;
  group.Bool(G::ColourDataRows).set = 1;
  (void)group.AddColumn();
  group.SetTableIndent(36);
  group.SetHeadersGiven(1);
  group.RegisterPolicies();
  EXPECT_EQ(ValueText(group, G::ColourDataRows), "0");
  EXPECT_EQ(group.GetPolicy(G::ColourDataRows).set, 0);
  EXPECT_EQ(group.GetColumnCount(), 0);
  EXPECT_EQ(group.GetTableIndent(), 36);
  EXPECT_EQ(group.GetHeadersGiven(), 1);
}

// Every field a policy holds, for comparing two groups policy by policy.
std::string PolicyState(const TableGenerationPolicies& group, G id) {
  return PolicyStateText(group.GetPolicy(id));
}

// A table's private copy is reset and copied again for every table: whatever the previous
// table left in it (values, marks, even keys, defaults and categories), the result must be
// the group a new copy gives.
TEST(TableGenerationPolicies, ResetAndCopyOfAUsedGroupEqualsANewCopy) {
  FileControl fc;
  TableGenerationPolicies format("Prices");
  format.Int(G::BorderSize).value = 3;
  format.Int(G::BorderSize).set = 1;
  format.Colour(G::OddRowColour).value = "FFFFFF";
  format.Colour(G::OddRowColour).set = 1;
  format.Text(G::Caption).value = "Money";
  // This command is stored with the format and must reach each copy.
  KeyValueLine command = LineOf("Text command : replace_text string \"EUR\" by_string \"E\"");
  format.ApplyPolicyLine(fc, command);
  ASSERT_EQ(command.consumed, 1);

  TableGenerationPolicies fresh("");
  ASSERT_EQ(fresh.CopyFrom(fc, format), 1);

  TableGenerationPolicies used("");
  ASSERT_EQ(used.CopyFrom(fc, format), 1);
  int n = 0;
  // Alternate policies get the two kinds of dirtying, so both must be undone by Reset and
  // CopyFrom.
  for (const GenerationPolicyRow& row : GenerationPolicyRows())
    DirtyPolicy(used.GetPolicy(row.id), n++ % 2 == 0);
  (void)used.AddColumn();
  used.SetHeadersGiven(1);
  used.SetTableIndent(36);
  KeyValueLine own = LineOf("Text command : replace_text string \"a\" by_string \"b\"");
  // This command belongs to the used copy only and must not survive Reset.
  used.ApplyPolicyLine(fc, own);
  ASSERT_EQ(own.consumed, 1);

  used.Reset();
  ASSERT_EQ(used.CopyFrom(fc, format), 1);
  for (const GenerationPolicyRow& row : GenerationPolicyRows())
    EXPECT_EQ(PolicyState(used, row.id), PolicyState(fresh, row.id)) << row.key;
  EXPECT_EQ(used.GetColumnCount(), 0);
  EXPECT_EQ(used.GetHeadersGiven(), 0);
  EXPECT_EQ(used.GetTableIndent(), 0);
  // The counts match only if Reset dropped the copy's own command before CopyFrom brought the
  // format's one.
  EXPECT_EQ(used.GetTextCommands().GetCount(), fresh.GetTextCommands().GetCount());
}

// A "Text command" line goes to the format's own commands, which copies carry along.
TEST(TableGenerationPolicies, TextCommandLinesJoinTheFormatsCommands) {
  FileControl fc;
  TableGenerationPolicies format("Prices");
  KeyValueLine line = LineOf("Text command : replace_text string \"EUR\" by_string \"\x80\"");
  format.ApplyPolicyLine(fc, line);
  EXPECT_EQ(line.consumed, 1);
  ASSERT_EQ(format.GetTextCommands().GetCount(), 1);
  // A refused command leaves the line to the caller.
  KeyValueLine bad = LineOf("Text command : replace_text strung \"x\" by_string \"y\"");
  format.ApplyPolicyLine(fc, bad);
  EXPECT_EQ(bad.consumed, 0);
  // Only the key "Text command" is one.
  KeyValueLine file = LineOf("Text command file: cmds.txt");
  format.ApplyPolicyLine(fc, file);
  EXPECT_EQ(file.consumed, 0);

  TableGenerationPolicies table("");
  EXPECT_EQ(table.CopyFrom(fc, format), 1);
  ASSERT_EQ(table.GetTextCommands().GetCount(), 1);
  // Clearing the format's commands leaves the table's commands in place, so a copy holds its own
  // list.
  format.RegisterPolicies();
  EXPECT_EQ(format.GetTextCommands().GetCount(), 0);
  EXPECT_EQ(table.GetTextCommands().GetCount(), 1);
}

// ---- Column tags and table tags: these read the tag through the Context ----

class TableGenerationTags : public ContextFixture {};

TEST_F(TableGenerationTags, HeadersAddColumnsAndKeepWhatTheFirstColumnHad) {
  TableGenerationPolicies group("");
  // The first column exists before the headers are read, so its settings can be checked after the
  // parse.
  ColumnFormat& first = group.AddColumn();
  first.alignment = 3;
  first.formatName = "Money";
  first.width = "20%";
  // The three headers raise the column count to three. The first column keeps its alignment,
  // format name and width, and the headers-given flag becomes 1.
  ParseColumnHeaders(fc, group, "\"Item\", \"Price\", \"Count\"");
  ASSERT_EQ(group.GetColumnCount(), 3);
  EXPECT_STREQ(group.GetColumn(0)->header.GetText(), "Item");
  EXPECT_STREQ(group.GetColumn(1)->header.GetText(), "Price");
  EXPECT_STREQ(group.GetColumn(2)->header.GetText(), "Count");
  EXPECT_EQ(group.GetColumn(0)->alignment, 3);
  EXPECT_STREQ(group.GetColumn(0)->formatName.GetText(), "Money");
  EXPECT_STREQ(group.GetColumn(0)->width.GetText(), "20%");
  EXPECT_EQ(group.GetHeadersGiven(), 1);
  // A new column starts with its initial settings.
  const ColumnFormat& added = *group.GetColumn(2);
  // A column that the parse adds starts with these values rather than copying the first column's.
  EXPECT_EQ(added.alignment, 0);
  EXPECT_EQ(added.barWidth, 200.0);
  EXPECT_EQ(added.barSetting, 20);
  EXPECT_EQ(added.valueLocation, kValueLeft);
  EXPECT_STREQ(added.barColour.GetText(), "blue");
  EXPECT_STREQ(added.barBackgroundColour.GetText(), "white");
  EXPECT_TRUE(messages.empty());
}

TEST_F(TableGenerationTags, EmptyOrBadFieldsLeaveTheirColumnAlone) {
  TableGenerationPolicies group("");
  // The tag name in front of the widths is skipped whatever its case.
  ParseColumnWidths(fc, group, "TABLE_COLUMN_WIDTHS 10,20,30");
  // An empty field leaves that column's width from the previous tag, so only columns 0 and 2
  // change.
  ParseColumnWidths(fc, group, "table_column_widths 11,,33");
  ASSERT_EQ(group.GetColumnCount(), 3);
  EXPECT_STREQ(group.GetColumn(0)->width.GetText(), "11");
  EXPECT_STREQ(group.GetColumn(1)->width.GetText(), "20");
  EXPECT_STREQ(group.GetColumn(2)->width.GetText(), "33");

  // L and r give codes 1 and 3 in either case. The bad code x leaves its column at 0 and adds one
  // message.
  ParseColumnAlignments(fc, group, "L,x,r");
  EXPECT_EQ(group.GetColumn(0)->alignment, 1);
  EXPECT_EQ(group.GetColumn(1)->alignment, 0);
  EXPECT_EQ(group.GetColumn(2)->alignment, 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("TAG ERROR: Bad alignment code 'x'"), std::string::npos)
      << messages[0];

  // A single name sets the first column's format, and the headers-given flag is set only by column
  // headers.
  ParseColumnFormats(fc, group, "Money");
  EXPECT_STREQ(group.GetColumn(0)->formatName.GetText(), "Money");
  EXPECT_EQ(group.GetHeadersGiven(), 0);
}

// Without a Context the tag cannot be read, so no column is added and the error is left as the
// FileControl's last message.
TEST(TableGenerationPolicies, ColumnTagsWithoutATagReaderReportAndChangeNothing) {
  FileControl fc;  // no Context
  TableGenerationPolicies group("");
  ParseColumnWidths(fc, group, "10,20");
  EXPECT_EQ(group.GetColumnCount(), 0);
  EXPECT_STREQ(fc.GetLastMessage().GetText(), "TAG ERROR: Failed to parse TABLE_COLUMN_WIDTHS");
}

struct MarginCase {
  const char* tag;
  int indent;  // -1: reported as unreadable, the indent keeps 5
};
// An inch is 72 units and 2.54cm is one inch. pt, pts and px count one to one, and a bare number
// is read as units with its fraction dropped, so 40.9 gives 40. An uppercase unit, a word or an
// overflowing number makes the margin unreadable.
constexpr MarginCase kMarginCases[] = {
    {"$_$_BEGIN_USER_TABLE L,1in", 72},
    {"$_$_BEGIN_USER_TABLE L,2.54cm", 72},
    {"$_$_BEGIN_USER_TABLE L,36pt", 36},
    {"$_$_BEGIN_USER_TABLE L,36pts", 36},
    {"$_$_BEGIN_USER_TABLE L,36px", 36},
    {"$_$_BEGIN_USER_TABLE L,1.5ins", 108},
    {"$_$_BEGIN_USER_TABLE L,40", 40},
    {"$_$_BEGIN_USER_TABLE L,40.9", 40},
    {"[[BEGIN_USER_TABLE L,0.5in]]", 36},
    // The unit is found whatever its case but removed only in lower case.
    {"$_$_BEGIN_USER_TABLE L,36PT", -1},
    {"$_$_BEGIN_USER_TABLE L,wide", -1},
    {"$_$_BEGIN_USER_TABLE L,99999999999in", -1},
    // No margin: the indent stays.
    {"$_$_BEGIN_USER_TABLE L", 5},
    {"$_$_BEGIN_USER_TABLE L,", 5},
};

// The alignment letter L gives code 1 and sets the alignment mark, whether or not the margin
// reads.
TEST_F(TableGenerationTags, TableTagReadsTheMarginInItsUnit) {
  for (const MarginCase& c : kMarginCases) {
    SCOPED_TRACE(c.tag);
    messages.clear();
    TableGenerationPolicies group("");
    // Starting the indent at 5 shows that a missing or unreadable margin leaves it unchanged.
    group.SetTableIndent(5);
    ApplyTableTag(fc, group, "BEGIN_USER_TABLE", c.tag);
    EXPECT_EQ(ValueText(group, G::Alignment), "1");
    EXPECT_EQ(group.GetPolicy(G::Alignment).set, 1);
    if (c.indent >= 0) {
      EXPECT_EQ(group.GetTableIndent(), c.indent);
      EXPECT_TRUE(messages.empty()) << messages.front();
      continue;
    }
    // An unreadable margin keeps the earlier indent and reports exactly one message.
    EXPECT_EQ(group.GetTableIndent(), 5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "TAG ERROR: Unable to read table margin");
  }
}

TEST_F(TableGenerationTags, TableTagNamesAreComparedExactly) {
  TableGenerationPolicies group("");
  // This tag name with an empty tag text is accepted without a message.
  ApplyTableTag(fc, group, "BEGIN_DELIMITED_TABLE", "");
  EXPECT_TRUE(messages.empty());
  // The letter c gives alignment code 2.
  ApplyTableTag(fc, group, "BEGIN_COMMA_DELIMITED_TABLE", "$_$_BEGIN_COMMA_DELIMITED_TABLE c");
  EXPECT_EQ(ValueText(group, G::Alignment), "2");
  EXPECT_TRUE(messages.empty());
  // A lowercase name or an unknown name is reported together with the tag text. The alignment and
  // indent checked after the loop stay as the last accepted tag left them.
  for (const char* name : {"begin_user_table", "BEGIN_TABLE"}) {
    SCOPED_TRACE(name);
    messages.clear();
    ApplyTableTag(fc, group, name, "$_$_BEGIN_USER_TABLE r,1in");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string("TAG ERROR: Setting table config from tag ") + name +
                               "\n\t$_$_BEGIN_USER_TABLE r,1in");
  }
  EXPECT_EQ(ValueText(group, G::Alignment), "2");
  EXPECT_EQ(group.GetTableIndent(), 0);
}

}  // namespace
