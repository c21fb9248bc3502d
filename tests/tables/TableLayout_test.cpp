/*
 * Checks TableLayout, the settings one table is built from: its defaults and Reset, the policy
 * lines it takes by key or alias, how a column gives its widths, the TABLE_LAYOUT and
 * TABLE_SHOW_COLUMNS parsers, CopyFrom, and what ApplyTableTag reports. Each test builds its own
 * layouts, while the fixture's fc, ctx and messages supply the policy context and collect the
 * reports. Columns are read from 1 to GetColumnCount() and definitions from 0. A used layout is
 * brought back by Reset followed by CopyFrom, and the last tests pin what that pair keeps and what
 * it drops.
 */
#include "policy/TableLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "policy/KeyValueLine.h"
#include "support/ContextFixture.h"
#include "support/PolicyStates.h"
#include "policy/BaseDefinition.h"
#include "tables/TableTags.h"

class TableLayoutTest : public ContextFixture {
 protected:
  // The line's result when a layout policy took it, -1 when none did.
  int Apply(TableLayout& layout, const char* text) {
    // Parses the text with no source position and offers it to the layout; ApplyPolicyLine says
    // whether one of the layout's own policies took the key, and only then is line.result read.
    KeyValueLine line;
    ParseKeyValueLine(line, nullptr, 0, TextString(text));
    return layout.ApplyPolicyLine(fc, line) ? line.result : -1;
  }
  // Column positions as "first/hidden" pairs, e.g. "0/0 11/0".
  static std::string Columns(const TableLayout& layout) {
    std::string out;
    // Columns are numbered from 1, hence the inclusive bound; a layout with no columns gives "",
    // which several cases expect.
    for (int i = 1; i <= layout.GetColumnCount(); ++i) {
      const TableColumn* c = layout.GetColumn(i);
      if (!out.empty()) out += ' ';
      // A column made only by TABLE_SHOW_COLUMNS shows firstPosition -1, because that tag sets
      // nothing but the hidden mark.
      out += std::to_string(c->firstPosition) + "/" + std::to_string(c->hidden);
    }
    return out;
  }
};

TEST_F(TableLayoutTest, DefaultsAfterConstructionAndReset) {
  TableLayout layout("Default");
  EXPECT_EQ(layout.blankLineSeparated.value, 1);
  EXPECT_EQ(layout.extendingFactor.value, 5);
  EXPECT_EQ(layout.columnMergingFactor.value, 5);
  EXPECT_EQ(layout.minimumColumnSeparation.value, 1);
  EXPECT_EQ(layout.delimiterCharacter.category, 4);
  EXPECT_STREQ(layout.multipleColspan.key.GetText(), "Expect mutiple COLSPAN values");
  EXPECT_EQ(layout.levelThreshold, 6);

  // Dirties each kind of state Reset has to clear: a policy value with its set mark, plain fields,
  // a column and a definition.
  layout.headerRows.value = 3;
  layout.headerRows.set = 1;
  layout.centred = 1;
  layout.levelThreshold = 2;
  layout.AddColumn();
  layout.AddDefinition(std::make_unique<TableDataDefinition>(TextString("cell")));
  // Reset brings levelThreshold back to 6 rather than leaving the 2 set above, and it empties both
  // the column list and the definition list.
  layout.Reset();
  EXPECT_EQ(layout.headerRows.value, 0);
  EXPECT_EQ(layout.headerRows.set, 0);
  EXPECT_EQ(layout.centred, 0);
  EXPECT_EQ(layout.levelThreshold, 6);
  EXPECT_EQ(layout.GetColumnCount(), 0);
  EXPECT_EQ(layout.GetDefinitionCount(), 0);
}

TEST_F(TableLayoutTest, PolicyLinesByKeyAndAlias) {
  struct Case {
    const char* line;
    LayoutPolicyId id;
    int number;        // scalar value, or -1 for a text policy
    const char* text;  // text value
  };
  // Keys match ignoring case and blanks before the colon, and the "Default TABLE" and "Table"
  // forms reach the same policy as the bare key; "(none)" gives an empty text value.
  const Case cases[] = {
      {"header rows: 2", LayoutPolicyId::HeaderRows, 2, ""},
      {"Default TABLE header rows: 3", LayoutPolicyId::HeaderRows, 3, ""},
      {"DEFAULT table HEADER cols : 4", LayoutPolicyId::HeaderCols, 4, ""},
      {"Table extending factor: 9", LayoutPolicyId::ExtendingFactor, 9, ""},
      {"Default TABLE layout: 3,1,12,30", LayoutPolicyId::Layout, -1, "3,1,12,30"},
      {"delimiter character: (none)", LayoutPolicyId::DelimiterCharacter, -1, ""},
      {"Default TABLE delimiter character: ;", LayoutPolicyId::DelimiterCharacter, -1, ";"},
      {"Expect mutiple COLSPAN values: yes", LayoutPolicyId::MultipleColspan, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TableLayout layout("s");
    EXPECT_EQ(Apply(layout, c.line), 1);
    const CorePolicy& policy = layout.GetPolicy(c.id);
    EXPECT_EQ(policy.set, 1);
    // Text policies must carry -1 here, because a dynamic_cast to a ScalarPolicy reference throws
    // std::bad_cast when the policy is of another kind.
    if (c.number >= 0)
      EXPECT_EQ(dynamic_cast<const ScalarPolicy&>(policy).value, c.number);
    else
      EXPECT_STREQ(dynamic_cast<const TextValuePolicy&>(policy).value.GetText(), c.text);
  }
  // The layout's own spelling only; other keys are left for the caller.
  TableLayout layout("s");
  // A key one letter away from the layout's spelling is not taken, and neither is a key the layout
  // lacks; with no delimiter set, GetDelimiter gives '\0'.
  EXPECT_EQ(Apply(layout, "Expect multiple COLSPAN values: yes"), -1);
  EXPECT_EQ(Apply(layout, "Border size: 2"), -1);
  EXPECT_EQ(layout.GetDelimiter(), '\0');
}

TEST_F(TableLayoutTest, ColumnWidths) {
  TableColumn column;
  column.widestTextWidth = 0;
  // With no width and no text width the column reports 50. The widest text's 70 comes next, and a
  // set width of 99 overrides both. Argument 0 gives larger values (99 becomes 132, an extra width
  // of 10 becomes 13), while 1 and 2 return the stored width.
  EXPECT_EQ(column.Width(1), 50);
  column.widestTextWidth = 70;
  EXPECT_EQ(column.Width(1), 70);
  column.width = 99;
  EXPECT_EQ(column.Width(1), 99);
  EXPECT_EQ(column.Width(0), 132);
  EXPECT_EQ(column.Width(2), 99);
  column.secondWidth = 99;
  column.extraWidth = 10;
  EXPECT_EQ(column.SecondWidth(1), 99);
  EXPECT_EQ(column.SecondWidth(0), 132);
  EXPECT_EQ(column.ExtraWidth(0), 13);
}

TEST_F(TableLayoutTest, TableLayoutTagReplacesColumnsOnlyWhenEveryFieldReads) {
  struct Case {
    const char* text;
    const char* columns;  // after the tag, starting from one column at 5
    const char* message;  // expected report, or empty
  };
  const Case cases[] = {
      {"TABLE_LAYOUT 3,1,12,30", "0/0 11/0 29/0", ""},
      {"3, 1, 12, 30", "0/0 11/0 29/0", ""},
      {"TABLE_LAYOUT 0", "", ""},
      {"TABLE_LAYOUT 2,1,x", "4/0", "TAG ERROR: Failed to parse table layout"},
      {"TABLE_LAYOUT 2,1", "4/0", "TAG ERROR: Failed to parse table layout"},
      {"TABLE_LAYOUT x,1", "4/0", "TAG ERROR: Failed to parse TABLE_LAYOUT"},
      {"TABLE_LAYOUT -1", "4/0", "TAG ERROR: Failed to parse TABLE_LAYOUT"},
      {"", "4/0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    messages.clear();
    TableLayout layout("t");
    // A column starting at 5 is stored as firstPosition 4, and that "4/0" is what a refused tag
    // must leave in place.
    ASSERT_EQ(layout.AddColumn().SetFromText("5"), 1);
    // The TABLE_LAYOUT word is optional, and blanks may follow the commas. The first number is the
    // column count and the rest are one-based starts, so "3,1,12,30" gives 0, 11 and 29. Too few
    // or unreadable starts report "table layout", and an unreadable or negative count reports
    // "TABLE_LAYOUT"; either way the old columns stay. A count of 0 removes them, and empty text
    // changes nothing.
    ParseTableLayout(fc, layout, c.text);
    EXPECT_EQ(Columns(layout), c.columns);
    if (c.message[0] == '\0') {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.message);
    }
  }
  TableLayout layout("t");
  // A single column at 7 is marked configured and ends up with lastPosition 6.
  ParseTableLayout(fc, layout, "TABLE_LAYOUT 1,7");
  EXPECT_EQ(layout.GetColumn(1)->configured, 1);
  EXPECT_EQ(layout.GetColumn(1)->lastPosition, 6);
}

TEST_F(TableLayoutTest, ShowColumnsHidesNoAndAddsColumns) {
  TableLayout layout("t");
  // Entries are read ignoring case: "N" and "n" hide a column, while "Y" and an empty entry show
  // one, and each entry past the last column adds a column. The second call rewrites only the
  // first two columns and leaves the other two as they were.
  ParseShowColumns(fc, layout, "TABLE_SHOW_COLUMNS Y,N,,n");
  EXPECT_EQ(Columns(layout), "-1/0 -1/1 -1/0 -1/1");
  ParseShowColumns(fc, layout, "no,yes");
  EXPECT_EQ(Columns(layout), "-1/1 -1/0 -1/0 -1/1");
  EXPECT_TRUE(messages.empty());
}

TEST_F(TableLayoutTest, CopyKeepsTargetColumnsAndClonesDefinitions) {
  TableLayout source("s");
  source.headerCols.value = 2;
  source.headerCols.set = 1;
  source.centred = 1;
  source.font.SetPointSize(9);
  ParseTableLayout(fc, source, "2,1,10");
  auto definition = std::make_unique<TableDataDefinition>(TextString("total"));
  definition->row = 3;
  source.AddDefinition(std::move(definition));

  TableLayout fresh("");
  // A layout with no columns takes the source's columns ("2,1,10" gives 0/0 9/0) together with its
  // policies, plain fields and font.
  fresh.CopyFrom(source);
  EXPECT_EQ(fresh.headerCols.value, 2);
  EXPECT_EQ(fresh.headerCols.set, 1);
  EXPECT_EQ(fresh.centred, 1);
  EXPECT_EQ(fresh.font.GetPointSize(), 9);
  EXPECT_EQ(Columns(fresh), "0/0 9/0");
  ASSERT_EQ(fresh.GetDefinitionCount(), 1);
  // Definitions are cloned, so the copy holds a different object with the same row.
  EXPECT_NE(fresh.GetDefinition(0), source.GetDefinition(0));
  EXPECT_EQ(fresh.GetDefinition(0)->row, 3);

  TableLayout withColumns("");
  ParseTableLayout(fc, withColumns, "1,4");
  withColumns.AddDefinition(std::make_unique<TableDataDefinition>(TextString("a")));
  withColumns.AddDefinition(std::make_unique<TableDataDefinition>(TextString("b")));
  // A layout that already has columns keeps its own "3/0", but its two definitions are replaced by
  // the source's one.
  withColumns.CopyFrom(source);
  EXPECT_EQ(Columns(withColumns), "3/0");
  EXPECT_EQ(withColumns.GetDefinitionCount(), 1);
}

// Every field of the twelve policies, for comparing two layouts.
static std::string PolicyStates(const TableLayout& layout) {
  std::string states;
  for (int i = 0; i < kLayoutPolicyCount; ++i)
    states += PolicyStateText(layout.GetPolicy(static_cast<LayoutPolicyId>(i))) + "\n";
  return states;
}

// A table's private layout is reset and copied again for every table: whatever the previous
// table left in it (values, marks, even keys, defaults and categories), the result must be
// the layout a new copy gives.
TEST_F(TableLayoutTest, ResetAndCopyOfAUsedLayoutEqualsANewCopy) {
  TableLayout source("s");
  source.headerRows.value = 2;
  source.headerRows.set = 1;
  source.delimiterCharacter.value = "|";
  source.delimiterCharacter.set = 1;
  source.layout.value = "2,1,10";
  source.levelThreshold = 4;
  source.font.SetPointSize(9);

  TableLayout fresh("");
  fresh.CopyFrom(source);

  TableLayout used("");
  used.CopyFrom(source);
  for (int i = 0; i < kLayoutPolicyCount; ++i)
    DirtyPolicy(used.GetPolicy(static_cast<LayoutPolicyId>(i)), i % 2 == 0);
  used.centred = 1;
  used.dotLeadersUsed = 1;
  used.stubIndentUsed = 1;
  used.firstLineNumber = 5;
  used.secondLineNumber = 6;
  used.font.SetPointSize(20);
  used.AddColumn();
  used.AddDefinition(std::make_unique<TableDataDefinition>(TextString("cell")));

  // Reset comes first and CopyFrom after it, so the copy lays the source's values over
  // construction defaults, whatever the layout held before.
  used.Reset();
  used.CopyFrom(source);
  EXPECT_EQ(PolicyStates(used), PolicyStates(fresh));
  EXPECT_EQ(used.centred, fresh.centred);
  EXPECT_EQ(used.dotLeadersUsed, fresh.dotLeadersUsed);
  EXPECT_EQ(used.stubIndentUsed, fresh.stubIndentUsed);
  // levelThreshold 4 and point size 9 come from the source, not from Reset's defaults or from the
  // used layout's 20.
  EXPECT_EQ(used.levelThreshold, 4);
  EXPECT_EQ(used.firstLineNumber, fresh.firstLineNumber);
  EXPECT_EQ(used.secondLineNumber, fresh.secondLineNumber);
  EXPECT_EQ(used.font.GetPointSize(), 9);
  // CopyFrom does not turn the source's layout text "2,1,10" into columns, and the source has
  // none, so none arrive.
  EXPECT_EQ(used.GetColumnCount(), 0);
  EXPECT_EQ(used.GetDefinitionCount(), 0);
}

TEST_F(TableLayoutTest, TableTagsOtherThanBeginAreReported) {
  TableLayout layout("t");
  // BEGIN_USER_TABLE in capitals and TABLE_BORDER with empty text pass without a report. The tag
  // name is compared with its case, so "begin_user_table" is reported, with the line following a
  // tab.
  ApplyTableTag(fc, layout, "BEGIN_USER_TABLE", "BEGIN_USER_TABLE C,2in");
  ApplyTableTag(fc, layout, "TABLE_BORDER", "");
  EXPECT_TRUE(messages.empty());
  ApplyTableTag(fc, layout, "begin_user_table", "begin_user_table C");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "TAG ERROR: Setting table config from tag begin_user_table\n\tbegin_user_table C");
}
