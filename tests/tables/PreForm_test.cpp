#include "tables/PreForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "engine/DefineList.h"
#include "support/ContextFixture.h"
#include "support/Growth.h"
#include "support/LineFlags.h"
#include "policy/BaseDefinition.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tables/TableTags.h"
#include "text/StatementTypes.h"

// True for the rules by which the analysis finds a drawing: the tests ask which of them
// decided, the program never does.
static constexpr bool IsDrawingRule(RegionRule rule) {
  return rule >= RegionRule::BitTicks && rule <= RegionRule::BoxDrawing;
}

// A region built from text lines, with its own layout and generation policies.
class PreFormTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    MakeRegion();
  }

  void MakeRegion() {
    region = std::make_unique<PreForm>(nullptr, &fc, nullptr, nullptr);
    auto layout = std::make_unique<TableLayout>(TextString("test"));
    layout->minimumColumnSeparation.value = 1;
    layout->columnMergingFactor.value = 5;
    region->SetLayout(std::move(layout));
    region->SetGenerationPolicies(std::make_unique<TableGenerationPolicies>(TextString("")));
  }

  void Add(const char* text, unsigned flags = 0, int type = 0) {
    auto line = std::make_unique<PreHTML>();
    line->SetText(text);
    SetLineType(*line, type, LineRule::None);
    if (flags != 0)
      SetLineFlags(*line, flags);
    line->SetEndPosition(fc, TextPosition(static_cast<int>(lines.size()) + 1, 1));
    region->AddLine(line.get());
    lines.push_back(std::move(line));
  }
  void AddAll(const std::vector<const char*>& texts) {
    for (const char* text : texts)
      Add(text);
  }
  // The texts of the template row after a raw split of line i.
  std::vector<std::string> Cells(int i) {
    region->SplitLine(region->GetRow(), i, 1);
    std::vector<std::string> out;
    for (int k = 0; k < region->GetRow().GetCount(); ++k)
      out.emplace_back(region->GetRow().GetCell(k)->text.GetText());
    return out;
  }
  std::vector<int> Boundaries() const {
    std::vector<int> out;
    for (int k = 0; k < region->GetColumnCount(); ++k)
      out.push_back(region->GetColumn(k)->boundary);
    return out;
  }
  bool Reported(const std::string& start) const {
    if (region->reportText.Find(0, start.c_str(), &found_, 1, 0))
      return true;
    for (const std::string& m : messages)
      if (m.find(start) != std::string::npos)
        return true;
    return false;
  }

  std::unique_ptr<PreForm> region;
  std::vector<std::unique_ptr<PreHTML>> lines;
  mutable int found_ = -1;
};

// ---- Adding lines ----

TEST_F(PreFormTest, AddLineKeepsRegionStatistics) {
  Add("    alpha\tbeta\tgamma");
  Add("  x\ty");
  Add("          ");                      // blank: no length, no indent, no tabs
  Add("      mail\tx", kFlagMailHeader);
  EXPECT_EQ(region->GetLineCount(), 4);
  EXPECT_EQ(region->minIndent, 2);
  EXPECT_EQ(region->minTabCount, 1);
  EXPECT_EQ(region->maxTabCount, 2);
  EXPECT_EQ(region->mailHeaderLineCount, 1);
  EXPECT_EQ(region->maxLineLength, region->GetLine(0)->workLength);
  EXPECT_EQ(region->minLineLength, region->GetLine(1)->workLength);
}

// Tabs that set a line in delimit no field: a drawing indented by tabs is no tab-delimited
// data.
TEST_F(PreFormTest, TabsThatIndentALineAreNotCountedAsDelimiters) {
  Add("\t\t\t     0 1 2 3 4 5 6 7");
  Add("\t\t\t    +-+-+-+-+-+-+-+-+");
  Add("\t \t\t    |1 0 1 0\t1 0 1 0|");
  EXPECT_EQ(region->minTabCount, 0);
  EXPECT_EQ(region->maxTabCount, 1);
}

TEST_F(PreFormTest, AddLineTakesTheFontMarkerOutOfTheRawText) {
  Add("a [[font x]] b [[font x]]");
  EXPECT_STREQ(ctx.RegionFontMarker.GetText(), "[[font x]]");
  EXPECT_STREQ(region->GetLine(0)->raw.GetText(), "a  b");
}

TEST_F(PreFormTest, RuleLinesDoNotSetTheIndent) {
  Add(" ----------------------");
  Add("      text");
  EXPECT_EQ(region->minIndent, 6);
}

// ---- Classing lines ----

TEST_F(PreFormTest, RulersNeedSixteenCharacters) {
  Add("---------------");    // 15
  Add("----------------");   // 16
  Add("---- ---- ----: |");  // blanks and separators count with the rule characters
  Add("abc-------------");   // letters spoil it
  Add("   ");
  region->ClassifyLines();
  EXPECT_EQ(region->GetLine(0)->ruler, 0);
  EXPECT_EQ(region->GetLine(1)->ruler, 1);
  EXPECT_EQ(region->GetLine(2)->ruler, 1);
  EXPECT_EQ(region->GetLine(3)->ruler, 0);
  EXPECT_EQ(region->rulerLineCount, 2);
  EXPECT_EQ(region->firstRuler, 1);
  EXPECT_EQ(region->secondRuler, 2);
  EXPECT_EQ(region->lastRuler, 2);
  EXPECT_EQ(region->trailingBlankLines, 1);
  EXPECT_EQ(region->blankLineCount, 0);
}

TEST_F(PreFormTest, LeadingAndTrailingBlanksAreNotCounted) {
  AddAll({"", "a  b", "", "c  d", "", ""});
  region->ClassifyLines();
  EXPECT_EQ(region->leadingBlankLines, 1);
  EXPECT_EQ(region->trailingBlankLines, 2);
  EXPECT_EQ(region->blankLineCount, 1);
}

TEST_F(PreFormTest, ARegionOfBlankLinesCountsThemOnce) {
  AddAll({"", " ", ""});
  region->ClassifyLines();
  EXPECT_EQ(region->leadingBlankLines, 3);
  EXPECT_EQ(region->trailingBlankLines, 0);
  EXPECT_EQ(region->blankLineCount, 0);
}

TEST_F(PreFormTest, PolicyLinesCountApart) {
  Add("Page Width: 60", 0, kTagChangePolicy);
  Add("a  b");
  region->ClassifyLines();
  EXPECT_EQ(region->policyLineCount, 1);
  EXPECT_EQ(region->GetLine(0)->blank, 0);
}

// ---- Position statistics ----

TEST_F(PreFormTest, RulersWithJunctionsWeighFive) {
  Add("-------+--------");  // 16 with a junction
  region->ClassifyLines();
  region->CollectPositionStatistics();
  const ColumnPositionStats* plus = region->GetPositionStats(7);
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->separatorCount[1], 5);
  EXPECT_EQ(region->GetPositionStats(0)->separatorCount[0], 5);

  PreForm plain(nullptr, &fc, nullptr, nullptr);
  auto line = std::make_unique<PreHTML>();
  line->SetText("----------------");
  plain.AddLine(line.get());
  plain.ClassifyLines();
  plain.CollectPositionStatistics();
  EXPECT_EQ(plain.GetPositionStats(0)->separatorCount[0], 1);
}

TEST_F(PreFormTest, ColonsInAddressesAndTimesSeparateNothing) {
  struct Case {
    const char* text;
    int colon;  // position of the ':' looked at
    int separator;
  };
  const Case cases[] = {
      {"name: value of it here", 4, 1},
      {"see ftp:file now and then", 7, 0},      // after "tp"
      {"go x://host/path now etc", 4, 0},        // before "//"
      {"at 12:30:45 the end came", 5, 0},        // hh:mm:ss, first colon
      {"at 12:30:45 the end came", 8, 0},        // second colon
      {"a | b * c + d", 2, 1},                    // '|' (position 2)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PreForm one(nullptr, &fc, nullptr, nullptr);
    auto line = std::make_unique<PreHTML>();
    line->SetText(c.text);
    one.AddLine(line.get());
    one.ClassifyLines();
    one.CollectPositionStatistics();
    ASSERT_NE(one.GetPositionStats(c.colon), nullptr);
    EXPECT_EQ(one.GetPositionStats(c.colon)->separatorCount[1], c.separator);
  }
}

TEST_F(PreFormTest, PositionsPastTheEndOfALineReadAsBlank) {
  AddAll({"abcdefgh", "ab"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  const ColumnPositionStats* p = region->GetPositionStats(5);
  EXPECT_EQ(p->blankCount[1], 1);
  EXPECT_EQ(p->blankCount[0], 1);
  EXPECT_EQ(p->samples, 2);
}

// ---- Columns ----

TEST_F(PreFormTest, GapsMakeColumns) {
  AddAll({"Name     Age   Town", "Alice    31    Leeds", "Bob      4     York",
          "Carol    27    Hull", "Dan      19    Ely", "Eve      52    Bath"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(2);
  ASSERT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(region->separatorDelimited, 0);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"Alice", "31", "Leeds"}));
  EXPECT_EQ(Cells(2), (std::vector<std::string>{"Bob", "4", "York"}));
}

TEST_F(PreFormTest, BarsSplitCellsAndAreDropped) {
  AddAll({"one | two | three", "a   | b   | c", "xx  | yy  | zz", "p   | q   | r"});
  region->AnalyseFixedWidth();
  ASSERT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(Cells(0), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(PreFormTest, ManySeparatorRunsMakeSeparatorColumns) {
  AddAll({"|a |b |c |", "|dd|ee|ff|", "|g |h |i |"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(1);
  EXPECT_EQ(region->separatorDelimited, 1);
  EXPECT_EQ(Boundaries(), (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"dd", "ee", "ff"}));
}

TEST_F(PreFormTest, AWordAcrossABoundarySpansTwoColumns) {
  AddAll({"aaa  bbb  ccc", "ddd  eee  fff", "ggg  hhh  iii", "ab cdefg  xyz"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(1);
  ASSERT_EQ(region->GetColumnCount(), 3);
  region->SplitLine(region->GetRow(), 3, 1);
  const TableCellList& row = region->GetRow();
  EXPECT_STREQ(row.GetCell(0)->text.GetText(), "ab cdefg");
  EXPECT_EQ(row.GetCell(0)->columnSpan, 2);
  EXPECT_EQ(row.GetCell(1)->columnSpan, 0);  // covered
  EXPECT_STREQ(row.GetCell(2)->text.GetText(), "xyz");
  EXPECT_EQ(row.GetCell(2)->columnSpan, 1);
}

// A '-' or '+' at a column boundary is a table line only inside a run drawn with such
// characters; touching text it stays with the text: spanning the boundary inside a word, in
// the cell before when it ends a word, in the cell after when it starts one. '|' and rule
// runs between the columns are still dropped; a ':' or a '*' never is (a key's colon, an
// entry's star, an operator "::=").
TEST_F(PreFormTest, TextAtAColumnBoundaryIsKept) {
  struct Case {
    const char* line;  // the boundary at position 8, the gap ending at 9
    std::vector<std::string> cells;
    int firstSpan;
  };
  const Case cases[] = {
      {"weight(n--);", {"weight(n--);", ""}, 2},  // inside a word: the word crosses
      {"nineteen::x", {"nineteen::x", ""}, 2},
      {"subtotal: 12", {"subtotal:", "12"}, 1},   // ends a word
      {"count+++ two", {"count+++", "two"}, 1},
      {"x       -5", {"x", "-5"}, 1},             // starts a word
      {"deref   *ptr", {"deref", "*ptr"}, 1},
      {"alpha   |-5", {"alpha", "-5"}, 1},        // in the gap after a rule
      {"alpha   | one", {"alpha", "one"}, 1},     // rules and rule runs are dropped
      {"alpha   |one|", {"alpha", "one"}, 1},
      {"total   - one", {"total", "one"}, 1},
      {"--------+-----", {"--------", "----"}, 1},
      {"=======++=====", {"=======+", "====="}, 1},
      {"ROC     :   d4", {"ROC", ":   d4"}, 1},
      {"N12     *    ext", {"N12", "*    ext"}, 1},
      {"        ::= { g 1 }", {"", "::= { g 1 }"}, 1},
  };
  for (const Case& c : cases)
    Add(c.line);
  region->AddColumn(0, 9, 8, 0);
  region->AddColumn(10, 20, 20, -1);
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    SCOPED_TRACE(cases[k].line);
    EXPECT_EQ(Cells(k), cases[k].cells);
    EXPECT_EQ(region->GetRow().GetCell(0)->columnSpan, cases[k].firstSpan);
  }
}

// A '|' at a column's edge is a border only where it draws a vertical rule of the region: a
// column of '|' that no line writes text into. Elsewhere it is text (an alternative of a
// grammar, an operator in a list of operators) and stays in its cell.
TEST_F(PreFormTest, BarsAreBordersOnlyWhereTheyDrawARule) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int line;          // the line split
    std::string kept;  // its cells' texts, joined by " / "
  };
  const Case cases[] = {
      {"an operator in a list of operators",
       {"^       - matches the start", "$       - matches the end",
        ".       - matches any character", "|       - matches either side, foo|bar",
        "[list]  - matches one of the list"},
       3,
       "| / - matches either side, foo|bar"},
      {"alternatives of a grammar",
       {"type    = ( \"*\"", "          | milk", "          | syrup",
        "milk    = ( \"Cream\"", "          | \"Skim\" )"},
       1,
       "| / milk"},
      {"the rules of a grid table",
       {"| name | value |", "| one  | 1     |", "| two  | 2     |", "| three| 3     |"},
       2,
       "two / 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    AddAll(c.lines);
    region->ClassifyLines();
    region->CollectPositionStatistics();
    region->DetectColumns(2);
    std::string kept;
    for (const std::string& cell : Cells(c.line)) {
      if (!cell.empty())
        kept += (kept.empty() ? "" : " / ") + cell;
    }
    EXPECT_EQ(kept, c.kept);
  }
}

// In-line tags stay in their cell and never end it, wherever the column boundaries fall.
TEST_F(PreFormTest, TagsStayInsideTheirCells) {
  AddAll({"aaaa    bb", "cccc    dd", "eeee    ff", "[[x]]a  bb", "aaa[[long tag]] bb",
          "aa]]    bb"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(2);
  ASSERT_EQ(Boundaries(), (std::vector<int>{7, 17}));  // the last ends with the longest line
  EXPECT_EQ(Cells(3), (std::vector<std::string>{"[[x]]a", "bb"}));
  EXPECT_EQ(Cells(4), (std::vector<std::string>{"aaa[[long tag]]", "bb"}));
  EXPECT_EQ(Cells(5), (std::vector<std::string>{"aa]]", "bb"}));
  Cells(5);
  const std::string unbalanced = "INFO: Unbalanced tag delimiter inside table cell :\"aa]]    bb\"";
  EXPECT_STREQ(region->reportText.GetText(), unbalanced.c_str());  // once, however often split
}

// A raw split is kept and replayed while the columns and the settings it reads stay the
// same. After each change below a line splits as in a region that had the change before its
// first split, and differently from before the change.
TEST_F(PreFormTest, KeptSplitsFollowTheColumnsAndSettings) {
  using Change = void (*)(PreForm&, FileControl&);
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"boundary moved", [](PreForm& r, FileControl&) { r.GetColumn(0)->boundary = 4; }},
      {"gap end moved", [](PreForm& r, FileControl&) { r.GetColumn(0)->gapEnd = 10; }},
      {"columns merged", [](PreForm& r, FileControl&) { (void)r.MergeColumns(0, 1); }},
      {"tab size", [](PreForm&, FileControl& f) { f.Int(PolicyId::TABSize).value = 2; }},
      {"tag opener",
       [](PreForm&, FileControl& f) { f.Text(PolicyId::StartTagDelimiter).value = "<<"; }},
      {"zero-width boundaries",
       [](PreForm& r, FileControl&) { r.pGetLayout()->zeroWidthBoundaries.value = 1; }},
      {"cell alignment",
       [](PreForm& r, FileControl&) {
         AlignPolicy& given =
             r.pGetGenerationPolicies()->Align(GenerationPolicyId::CellAlignment);
         given.value = 3;
         given.set = 1;
       }},
      {"numeric table", [](PreForm& r, FileControl&) { r.numericTable = 1; }},
  };
  const std::vector<const char*> texts = {"alpha   beta   $(12)", "a\tbc   [[x y]]z  7",
                                          "one two-three  four",  "  x    -5  ok",
                                          "ab[[x   y]]    cd",    "abc    -- def"};
  auto snapshot = [](PreForm& r, int i) {
    r.SplitLine(r.GetRow(), i, 1);
    std::vector<std::string> out;
    for (int k = 0; k < r.GetRow().GetCount(); ++k) {
      const TableCell& cell = *r.GetRow().GetCell(k);
      out.push_back(std::string(cell.text.GetText()) + "/" + std::to_string(cell.columnSpan) +
                    "/" + std::to_string(cell.alignment));
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int savedTab = fc.GetInt(PolicyId::TABSize);
    const TextString savedOpener = fc.GetText(PolicyId::StartTagDelimiter);
    auto build = [&]() {
      lines.clear();
      MakeRegion();
      AddAll(texts);
      region->AddColumn(0, 7, 7, 0);
      region->AddColumn(8, 14, 14, 0);
      region->AddColumn(15, 30, 30, -1);
    };
    build();
    std::vector<std::vector<std::string>> before;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
      before.push_back(snapshot(*region, i));
      (void)snapshot(*region, i);  // replayed
    }
    c.change(*region, fc);
    std::vector<std::vector<std::string>> after;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      after.push_back(snapshot(*region, i));
    EXPECT_NE(after, before);

    fc.Int(PolicyId::TABSize).value = savedTab;
    fc.Text(PolicyId::StartTagDelimiter).value = savedOpener;
    build();
    c.change(*region, fc);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      EXPECT_EQ(after[static_cast<size_t>(i)], snapshot(*region, i)) << "line " << i;
    fc.Int(PolicyId::TABSize).value = savedTab;
    fc.Text(PolicyId::StartTagDelimiter).value = savedOpener;
  }
}

// A restarted region keeps the room of its kept splits but none of their cells.
TEST_F(PreFormTest, ARestartedRegionSplitsItsOwnLines) {
  AddAll({"aaa     bbb", "ccc     ddd"});
  region->AddColumn(0, 7, 7, 0);
  region->AddColumn(8, 20, 20, -1);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"ccc", "ddd"}));
  region->Restart(&fc, nullptr, nullptr);
  lines.clear();
  AddAll({"eee     fff", "ggg     hhh"});
  region->AddColumn(0, 7, 7, 0);
  region->AddColumn(8, 20, 20, -1);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"ggg", "hhh"}));
}

TEST_F(PreFormTest, OutputSplitsEscapeTheirCells) {
  SetPass(0, 0, 1);
  AddAll({"a{b     c}d", "efg     hij", "klm     nop"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(2);
  ASSERT_EQ(region->GetColumnCount(), 2);
  region->SplitLine(region->GetRow(), 0, 0);
  EXPECT_STREQ(region->GetRow().GetCell(0)->text.GetText(), "a\\'7bb");
  EXPECT_STREQ(region->GetRow().GetCell(1)->text.GetText(), "c\\'7dd");
  EXPECT_EQ(Cells(0), (std::vector<std::string>{"a{b", "c}d"}));  // raw splits keep the text
}

// In the cells written out, a run of dashes at a column's edge that runs on past the gap
// into the column's text sets off the words of a line and arrives whole; a run within the gap
// and the runs of a line drawn with rule characters alone are still the table's lines.
TEST_F(PreFormTest, DashesThatSetOffWordsArriveInTheWrittenCells) {
  SetPass(0, 0, 1);
  struct Case {
    const char* line;  // the boundary at position 8, the gap ending at 9
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"        ----- Transcript follows -----", {"", "----- Transcript follows -----"}},
      {"total   - one", {"total", "one"}},
      {"--------+-----", {"--------", "----"}},
  };
  for (const Case& c : cases)
    Add(c.line);
  region->AddColumn(0, 9, 8, 0);
  region->AddColumn(10, 40, 40, -1);
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    SCOPED_TRACE(cases[k].line);
    region->SplitLine(region->GetRow(), k, 0);
    std::vector<std::string> cells;
    for (int i = 0; i < region->GetRow().GetCount(); ++i)
      cells.emplace_back(region->GetRow().GetCell(i)->text.GetText());
    EXPECT_EQ(cells, cases[k].cells);
  }
}

TEST_F(PreFormTest, ColumnStatisticsClassColumns) {
  AddAll({"Alice    31    ###", "Bob      4     ##", "Carol    27    ####",
          "Dan      19    #", "Eve      52"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(2);
  ASSERT_EQ(region->GetColumnCount(), 3);
  region->ComputeColumnStatistics();
  const PreFormColumn& names = *region->GetColumn(0);
  const PreFormColumn& ages = *region->GetColumn(1);
  const PreFormColumn& bars = *region->GetColumn(2);
  EXPECT_EQ(names.textLike, 1);
  EXPECT_EQ(names.isNumeric, 0);
  EXPECT_EQ(ages.isNumeric, 1);
  EXPECT_EQ(ages.alignment, 3);
  EXPECT_EQ(bars.symbolic, 1);
  EXPECT_EQ(bars.textLike, 0);
  EXPECT_EQ(bars.mostlyEmpty, 0);
  EXPECT_GT(names.width, 108);
  const PreFormLine& last = *region->GetLine(4);
  EXPECT_EQ(last.nonEmptyCells, 2);
  EXPECT_EQ(last.lastCellEmpty, 1);
  EXPECT_EQ(last.firstNonEmptyCell, 0);
}

TEST_F(PreFormTest, MergingColumns) {
  AddAll({"aa bb cc dd", "ee ff gg hh"});
  region->ClassifyLines();
  region->CollectPositionStatistics();
  region->DetectColumns(1);
  ASSERT_EQ(region->GetColumnCount(), 4);
  region->GetColumn(1)->width = 100;
  region->GetColumn(2)->width = 50;
  EXPECT_EQ(region->MergeColumns(1, 3), 0);  // the final column is not merged this way
  EXPECT_EQ(region->GetColumn(1)->spanMode, 1);
  EXPECT_EQ(region->MergeColumns(1, 2), 1);
  ASSERT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(region->GetRow().GetCount(), 3);
  EXPECT_EQ(region->GetColumn(1)->width, 150);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"ee", "ff gg", "hh"}));
  region->MergeLastColumn();
  ASSERT_EQ(region->GetColumnCount(), 2);
  EXPECT_EQ(region->GetColumn(1)->spanMark, 1);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"ee", "ff gg hh"}));
}

// Long values (addresses) that run on into the note column make the value column one of
// spanning cells, but it cannot merge with the final column. A round in which nothing merged
// ends the merging: were the refused merge counted as one, every round would repeat it up to
// the cap.
TEST_F(PreFormTest, ARefusedMergeEndsTheRounds) {
  AddAll({"name      value                   note",
          "alpha     1                       first",
          "beta      22                      second",
          "gamma     http://example.com/a/long/path/to/a/page",
          "delta     4                       fourth",
          "epsilon   ftp://files.example.org/pub/archive.tar.gz",
          "zeta      6                       sixth",
          "eta       7                       seventh"});
  region->AnalyseFixedWidth();
  EXPECT_FALSE(Reported("WARNING: Column merging stopped")) << region->reportText.GetText();
  EXPECT_EQ(region->GetColumnCount(), 3);
}

// A layout names where each column starts (1-based, on the lines as written): the lines are
// cut before each start, the indent that the region removes counted in.
TEST_F(PreFormTest, LayoutColumnsStartAtTheirPositions) {
  AddAll({"  Train      Platform    Destination", "  Express    North 1     Glasgow",
          "  Local      North 2     Carlisle"});
  TableLayout& layout = *region->pGetLayout();
  layout.layout.value = TextString("3,3,14,26");
  layout.layout.set = 1;
  ParseTableLayout(fc, layout, layout.layout.value);
  region->AnalyseFixedWidth();
  ASSERT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(Cells(0), (std::vector<std::string>{"Train", "Platform", "Destination"}));
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"Express", "North 1", "Glasgow"}));
  EXPECT_EQ(Cells(2), (std::vector<std::string>{"Local", "North 2", "Carlisle"}));
}

// Layout positions at or before the removed indent, or out of order, must not give columns
// of negative width or boundaries that go back.
TEST_F(PreFormTest, LayoutColumnsAreClampedAndKeptInOrder) {
  AddAll({"    aaa bbb ccc ddd", "    eee fff ggg hhh"});
  fc.Int(PolicyId::PageWidth).value = 200;
  TableLayout& layout = *region->pGetLayout();
  // Source positions 2, 0, 12, 9 and 14 on lines indented by 4.
  ParseTableLayout(fc, layout, TextString("5,2,0,12,9,14"));
  ASSERT_EQ(layout.GetColumnCount(), 5);
  layout.layout.value = TextString("5,2,0,12,9,14");
  layout.layout.set = 1;
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->fixedColumns, 1);
  const std::vector<int> b = Boundaries();
  ASSERT_EQ(b.size(), 5u);
  for (size_t k = 0; k < b.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(b[k], 0);
    if (k > 0) {
      EXPECT_GE(b[k], b[k - 1]);
    }
  }
  EXPECT_EQ(b, (std::vector<int>{0, 6, 6, 8, 14}));
  EXPECT_TRUE(Reported("TAG_ERROR: TABLE_LAYOUT columns 1 and 2 overlap"));
  EXPECT_TRUE(Reported("TAG_ERROR: TABLE_LAYOUT columns 3 and 4 overlap"));
  for (int i = 0; i < region->GetLineCount(); ++i)
    Cells(i);  // splitting at such columns stays in bounds
}

// ---- Comma fields ----

TEST(ReadCsvField, ReadsQuotedAndEmptyFields) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"\"x,\"\"y\"\"\"", {"x,\"y\""}},
      {"a,,b", {"a", "", "b"}},
      {" a , b ", {"a", "b"}},
      {"\"q\" ,z", {"q", "z"}},
      {",", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TextString text(c.line);
    TextString field;
    std::vector<std::string> got;
    int pos = 0;
    while (ReadCsvField(pos, text, ',', field) && got.size() < 10)
      got.emplace_back(field.GetText());
    EXPECT_EQ(got, c.fields);
  }
}

// ---- Fixed-width analysis ----

TEST_F(PreFormTest, ShortRegionsUseASeparationOfTwo) {
  AddAll({"ab cd  ef", "gh ij  kl", "mn op  qr"});
  region->AnalyseFixedWidth();
  // With a separation of 1 the single blanks would split "ab cd" too.
  EXPECT_EQ(region->GetColumnCount(), 2);
}

TEST_F(PreFormTest, CodeAndMailHeadersAreNoTables) {
  fc.Bool(PolicyId::ExpectCodeSamples).value = 1;
  AddAll({"int main() {", "  int x = 0;", "  return x;", "}"});
  region->AnalyseFixedWidth();
  // Its braces make symbol columns too: a drawing is the stronger finding, and the lines
  // stay program source.
  EXPECT_EQ(region->GetDecision().form, RegionForm::Preformatted);
  EXPECT_EQ(region->GetDecision().rule, RegionRule::SymbolColumns);
  EXPECT_EQ(region->GetDecision().source, 1);
  EXPECT_TRUE(Reported("INFO: Code sample detected"));

  PreForm mail(nullptr, &fc, nullptr, nullptr);
  std::vector<std::unique_ptr<PreHTML>> held;
  for (const char* text : {"From: a@b.c", "Date: today", "Subject: hello"}) {
    held.push_back(std::make_unique<PreHTML>());
    held.back()->SetText(text);
    held.back()->SetFlag(kFlagMailHeader, true);
    mail.AddLine(held.back().get());
  }
  mail.AnalyseFixedWidth();
  EXPECT_EQ(mail.GetDecision().form, RegionForm::MailHeader);
  EXPECT_EQ(mail.GetDecision().rule, RegionRule::MailHeader);
}

TEST_F(PreFormTest, CommonIndentIsRemovedBelowEighty) {
  AddAll({"      aa   bb", "      cc   dd"});
  region->AnalyseFixedWidth();
  EXPECT_STREQ(region->GetLine(0)->work.GetText(), "aa   bb");
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"cc", "dd"}));

  PreForm deep(nullptr, &fc, nullptr, nullptr);
  const std::string indent(80, ' ');
  std::vector<std::unique_ptr<PreHTML>> held;
  for (const char* text : {"aa   bb", "cc   dd"}) {
    held.push_back(std::make_unique<PreHTML>());
    held.back()->SetText((indent + text).c_str());
    deep.AddLine(held.back().get());
  }
  deep.AnalyseFixedWidth();
  EXPECT_EQ(deep.GetLine(0)->work.GetLength(), 87);
}

TEST_F(PreFormTest, IndentedTextBecomesATextBlock) {
  fc.Int(PolicyId::PageWidth).value = 72;
  AddAll({"                    This paragraph is set well to the right",
          "                    and it keeps going on the next line too"});
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetDecision().form, RegionForm::IndentedBlock);
  EXPECT_EQ(region->GetDecision().rule, RegionRule::DeepIndent);
  ASSERT_EQ(region->GetColumnCount(), 2);
  EXPECT_EQ(region->GetColumn(0)->alwaysEmpty, 1);
  EXPECT_EQ(region->minIndent, 0);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"", "and it keeps going on the next line too"}));
}

TEST_F(PreFormTest, DiagramsAreFoundBySymbolColumns) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  AddAll({"+-----+     +-----+", "| A   |---->| B   |", "+-----+     +-----+",
          "   |           |", "   v           v", "+-----+     +-----+", "| C   |<----| D   |",
          "+-----+     +-----+"});
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetDecision().form, RegionForm::Preformatted);
  EXPECT_TRUE(IsDrawingRule(region->GetDecision().rule));
}

// A line made mostly of rules that holds a word or any other mark draws: a box across the
// line, a step number beside an arrow, the arrow's head, a break mark ("//"), the box of a
// notice drawn with stars. A table would drop it as a border, the word or the mark with it.
TEST_F(PreFormTest, RulersHoldingAWordMakeADiagram) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int diagram;
  };
  const Case cases[] = {
      {"a box across a ruler",
       {"  Alpha      Beta       Gamma", "|  UE  |-------------------------------|      |",
        "  one        two        three", "  four       five       six"},
       1},
      {"a step number beside an arrow",
       {"  Alpha      Beta       Gamma", "|------------------------------------------>| 6",
        "  one        two        three", "  four       five       six"},
       1},
      {"arrow heads",
       {"  Alpha      Beta       Gamma", "   ------------------------->    ----------------------->",
        "  one        two        three", "  four       five       six"},
       1},
      {"a break in a ruler",
       {"  Alpha      Beta       Gamma", "+------------+------------+------------//------------+",
        "  one        two        three", "  four       five       six"},
       1},
      {"a rule inside a box of stars",
       {"*  Alpha      Beta       Gamma           *", "*  ---------------------------           *",
        "*  one        two        three           *", "*  four       five       six             *"},
       1},
      {"a ruler of rules alone",
       {"  Alpha      Beta       Gamma", "---------------------------------------------",
        "  one        two        three", "  four       five       six"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreForm sized(nullptr, &fc, nullptr, nullptr);
    PreHTML line;
    for (const char* text : c.lines) {
      line.SetText(text);
      sized.AddLine(&line);
    }
    sized.AnalyseFixedWidth();
    EXPECT_EQ(sized.textRulerCount, c.diagram);
    EXPECT_EQ(sized.GetDecision().form,
              c.diagram != 0 ? RegionForm::Preformatted : RegionForm::Table);
    EXPECT_EQ(sized.GetDecision().rule,
              c.diagram != 0 ? RegionRule::WordOnRuler : RegionRule::Table);
  }
}

// Arrows among strokes draw: cut into the cells their blanks line up in, boxes and arrows fall
// apart. A grid of cells, whose strokes stand under the joints of its rulers, stays a table
// with arrows in its cells.
TEST_F(PreFormTest, ArrowsAmongStrokesMakeADiagramUnlessTheyStandInAGrid) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  using Rule = RegionRule;
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int diagram;
    Rule rule;
  };
  const Case cases[] = {
      {"a state box with arrows and labels beside them",
       {"                  |INVITE", "   INVITE         V send 100 if TU won't",
        "   send response+-----------+", "       +--------|           |--------+101-199 from TU",
        "       |        | Proceeding|        |send response",
        "       +------->|           |<-------+"},
       1,
       Rule::ArrowsAmongStrokes},
      {"arrows between labels with a stroke going down",
       {"  Service    Critical   Evidence   Evidence", "  Request => Action  => Stored  => Is",
        "  Is Made    Occurs     For Later  Tested", "             and        Use |          ^",
        "             Evidence       v          |"},
       1,
       Rule::ArrowsAmongStrokes},
      {"a grid of cells with arrows in them",
       {"+---------+---------+---------+", "| X -> Na | Nb -> Y | payload |",
        "+---------+---------+---------+", "| A -> B  | C -> D  | data    |",
        "+---------+---------+---------+"},
       0,
       Rule::None},
      {"columns of words without arrows",
       {"Name     Age   Town", "Alice    31    Leeds", "Bob      4     York",
        "Carol    27    Hull"},
       0,
       Rule::None},
      {"arrows between columns of words, with no stroke anywhere",
       {"Name     =>   Town", "Alice    =>   Leeds", "Bob      =>   York",
        "Carol    =>   Hull"},
       0,
       Rule::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    AddAll(c.lines);
    region->AnalyseFixedWidth();
    EXPECT_EQ(region->GetDecision().form,
              c.diagram != 0 ? RegionForm::Preformatted : RegionForm::Table);
    EXPECT_EQ(region->GetDecision().rule, c.rule == Rule::None ? Rule::Table : c.rule);
  }
}

// Boxes joined by strokes that meet their bars ("+-|NAS|-|") draw, arrows or none: cut into
// cells, the boxes and the lines between them fall apart. A table's bars stand against blanks
// and text, a grid's rows keep their cells, and one joining line is not enough.
TEST_F(PreFormTest, BoxesJoinedByStrokesMakeADiagram) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  using Rule = RegionRule;
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int diagram;
    Rule rule;
  };
  const Case cases[] = {
      {"boxes joined on two lines",
       {"   +---------+   +---+ | +-----+ +------+ |",
        "NSP|         | +-|NAS|-| |ATM  |-|Access| --",
        "---+ Regional| | +---+ | +-----+ | Node | |",
        "ASP|Network  |-+-|NAS| +--------------|---+",
        "   +---------+ +-|NAS|                +-----"},
       1,
       Rule::JoinedBoxes},
      {"symbols drawn in boxes as a legend",
       {" |****| RSVP-capable     |----| non-RSVP-capable       ***",
        " | S  | Sender           | R  | Receiver               *r* regular RSVP",
        " |****|                  |----|                        *** router"},
       1,
       Rule::JoinedBoxes},
      {"one joining line among table rows",
       {"  Name      |-1 |  Town", "  Alice     | 31 |  Leeds", "  Bob-|     | 4  |  York",
        "  Carol     | 27 |  Hull"},
       0,
       Rule::None},
      {"a grid whose rulers meet its bars",
       {"+------------+----------+", "| Alice      | Leeds    |", "|------------+----------|",
        "| Bob        | York     |", "|------------+----------|", "| Carol      | Hull     |",
        "+------------+----------+"},
       0,
       Rule::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    AddAll(c.lines);
    region->AnalyseFixedWidth();
    EXPECT_EQ(region->GetDecision().rule == Rule::JoinedBoxes, c.rule == Rule::JoinedBoxes);
    if (c.diagram != 0) {
      EXPECT_EQ(region->GetDecision().form, RegionForm::Preformatted);
    }
  }
}

// Strokes that a table would drop as borders keep a region drawn unless they stand in the
// columns of a grid of cells: a table cuts boxes apart and drops their strokes, and an
// indented text block drops them outright.
TEST_F(PreFormTest, StrokesOutsideAGridOfCellsMakeADiagram) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  fc.Int(PolicyId::PageWidth).value = 72;
  using Rule = RegionRule;
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    Rule rule;
  };
  const Case cases[] = {
      {"a stack of boxes",
       {"+-----------------------+", "|       VAD Flags       |", "+-----------------------+",
        "|  Per-Frame LBRR Flags |", "+-----------------------+", "|   Regular Frame 1     |",
        "+-----------------------+"},
       Rule::BoxedLines},
      {"boxes side by side",
       {"+--------------------+          +--------+", "|       IPsec        |          | IPsec  |",
        "|      Peer 1        |          | Peer 2 |", "+--------------------+          +--------+"},
       Rule::StrokesOffGrid},
      {"rows whose strokes do not line up",
       {"+-----------------------------------------+", "|Network| Net |In-| Trans |  Application  |",
        "|  H/W  |Inter|ter| -port |               |", "+-----------------------------------------+",
        "|  1  |  2  |  3  |  4  |  5  |  6  |  7  |", "| O I | O I | O I | O I |     | O * | O I |",
        "|     |     |   I |     |     | O * | O I |", "| O   |     | O   |     |     |     | O   |"},
       Rule::StrokesOffGrid},
      {"a stroke inside a cell of a grid",
       {"+=================+===============+", "|    Condition    |     Action    |",
        "+=================+===============+", "|  SYN || SYNACK  |   Send ACK    |",
        "+-----------------+---------------+", "|  ACK && B && C  |   Send RST    |",
        "+=================+===============+"},
       Rule::StrokesOffGrid},
      {"a grid set well to the right",
       {"                    +--------+-----------------------+",
        "                    |System  | Manual page hierarchy |",
        "                    +--------+-----------------------+",
        "                    |<local> | /usr/share/man        |",
        "                    |newOS   | /usr/share/man/newOS  |",
        "                    +--------+-----------------------+"},
       Rule::StrokesInTextBlock},
      {"a ruler of strokes over its label, set well to the right",
       {"                          |----------------------------|",
        "                                  Ethernet/VLANs"},
       Rule::StrokesInTextBlock},
      {"a grid of cells",
       {"+---------+---------+---------+", "| Name    | Age     | Town    |",
        "+---------+---------+---------+", "| Alice   | 31      | Leeds   |",
        "| Bob     | 4       | York    |", "+---------+---------+---------+"},
       Rule::None},
      {"a grid whose rulers end in strokes",
       {"+=========+===================+", "| Method  | Description       |",
        "|=========+===================|", "| PUBLISH | Post an event     |",
        "| REQUEST | Make a request    |", "+=========+===================+"},
       Rule::None},
      {"a grid whose rows span its columns",
       {"+-----+-----+-----+-----+", "|         Heading       |", "+-----+-----+-----+-----+",
        "| one | two |   three   |", "+-----+-----+-----+-----+", "|    four   | five| six |",
        "+-----+-----+-----+-----+"},
       Rule::None},
      // A ruler ticked at every other or every third column marks bits, whatever the rows'
      // strokes do.
      {"bit fields under a ruler of two-column bits",
       {"+--+--+--+--+--+--+--+--+", "|          ID           |", "+--+--+--+--+--+--+--+--+",
        "|QR|  Opcode   |AA|TC|RD|", "+--+--+--+--+--+--+--+--+"},
       Rule::BitTicks},
      {"bit fields under a ruler of one-column bits",
       {"+-+-+-+-+-+-+-+-+", "|V=2|P|   RC    |", "+-+-+-+-+-+-+-+-+", "|  length       |",
        "+-+-+-+-+-+-+-+-+"},
       Rule::BitTicks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    AddAll(c.lines);
    region->AnalyseFixedWidth();
    EXPECT_EQ(IsDrawingRule(region->GetDecision().rule) ? region->GetDecision().rule : Rule::None,
              c.rule);
    EXPECT_EQ(region->GetDecision().form == RegionForm::Preformatted, c.rule != Rule::None);
    EXPECT_EQ(region->GetDecision().drawing, c.rule != Rule::None);
  }
}

// A region found to be more than one thing takes the stronger finding: a drawing, code, a
// mail header, an indented text block, one column of text, a table. A finding as strong as
// the one held replaces it (the latest two-column trial decides between the table's forms).
TEST_F(PreFormTest, FindingsKeepTheStrongest) {
  struct Step {
    RegionForm form;
    RegionRule rule;
    RegionForm keptForm;
    RegionRule keptRule;
  };
  const Step steps[] = {
      {RegionForm::TwoColumnText, RegionRule::TwoColumnRows, RegionForm::TwoColumnText,
       RegionRule::TwoColumnRows},
      {RegionForm::Table, RegionRule::Table, RegionForm::Table, RegionRule::Table},
      {RegionForm::Normal, RegionRule::OneColumn, RegionForm::Normal, RegionRule::OneColumn},
      {RegionForm::Table, RegionRule::Table, RegionForm::Normal, RegionRule::OneColumn},
      {RegionForm::MailHeader, RegionRule::MailHeader, RegionForm::MailHeader,
       RegionRule::MailHeader},
      {RegionForm::IndentedBlock, RegionRule::DeepIndent, RegionForm::MailHeader,
       RegionRule::MailHeader},
      {RegionForm::Code, RegionRule::Code, RegionForm::Code, RegionRule::Code},
      {RegionForm::Preformatted, RegionRule::BitTicks, RegionForm::Preformatted,
       RegionRule::BitTicks},
      {RegionForm::Code, RegionRule::Code, RegionForm::Preformatted, RegionRule::BitTicks},
      {RegionForm::Preformatted, RegionRule::MalformedTable, RegionForm::Preformatted,
       RegionRule::MalformedTable},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.rule));
    region->Find(step.form, step.rule);
    EXPECT_EQ(region->GetDecision().form, step.keptForm);
    EXPECT_EQ(region->GetDecision().rule, step.keptRule);
  }
}

// A '|' inside a quoted token, or inside a run of characters that neither starts nor ends with
// a bar, is a character of a command or a grammar, never a table border: it neither makes
// separator columns nor is cut away from its cell. The bars of "|dd|ee|" or "| a | b |" are
// borders.
TEST(LineBars, TellsCharactersFromBorders) {
  struct Case {
    const char* line;
    int at;  // the bar asked about
    bool inToken;
  };
  const Case cases[] = {
      {"perl -pi -e 's|old|new|g' *.conf", 14, true},  // in quotes
      {"grep \"a|b\" file", 7, true},
      {"x=(a|b)", 4, true},
      {"foo|bar baz", 3, true},
      {"don't | do", 6, false},  // an apostrophe opens no quote
      {"| Name | Age |", 0, false},
      {"| Name | Age |", 7, false},
      {"|dd|ee|ff|", 3, false},  // a table drawn without blanks
      {"|00000010|00000100|", 9, false},
      {"upper| DoD IP", 5, false},
      {"----------|----------", 10, false},  // a junction of strokes
      {"| 's' | x |", 6, false},  // the quote closed before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const int length = static_cast<int>(std::string_view(c.line).size());
    ASSERT_EQ(c.line[c.at], '|');
    LineBars bars(c.line, length);
    bool inToken = false;
    for (int j = 0; j <= c.at; ++j)
      inToken = bars.InToken(j);
    EXPECT_EQ(inToken, c.inToken);
  }
}

TEST_F(PreFormTest, BarsInsideTokensAreNoTableBorders) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int separatorDelimited;
    RegionForm form;
    int line;  // a line whose cells are asked for
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"commands with bars in quotes",
       {"perl -pi -e 's|old|new|g' *.conf      # or",
        "perl -pi -e 's|old|new|g' `find . -name \"*.conf\"`"},
       0,
       RegionForm::Normal,
       0,
       {"perl -pi -e 's|old|new|g' *.conf      # or"}},
      {"a table drawn with bars, a command in a cell",
       {"| Command      | Effect          |", "| sed 's|a|b|' | swaps a for b   |",
        "| tr a b       | the same        |", "| cut -f1      | the first field |"},
       1,
       RegionForm::Table,
       1,
       {"sed 's|a|b|'", "swaps a for b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    AddAll(c.lines);
    region->AnalyseFixedWidth();
    EXPECT_EQ(region->separatorDelimited, c.separatorDelimited);
    EXPECT_EQ(region->GetDecision().form == RegionForm::Table ||
                  region->GetDecision().form == RegionForm::TwoColumnText,
              c.form == RegionForm::Table);
    const std::vector<std::string> cells = Cells(c.line);
    ASSERT_GE(cells.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(cells.begin(),
                                       cells.begin() + static_cast<long>(std::min(cells.size(), c.cells.size()))),
              c.cells);
  }
}

// Marks that only a drawing puts beside its rows keep a region drawn: box-drawing characters
// (brackets, braces and rules beside and under the columns), and an arrow head alone on its
// line pointing at a mark of the next line (the keys of a cross). A table would part them
// from the rows they mark.
TEST_F(PreFormTest, MarksBesideTheRowsMakeADiagram) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int lookForDiagrams;  // -1: off, as the input's encoding leaves it; 0: off by the user
    RegionRule rule;
  };
  const Case cases[] = {
      {"blocks with brackets and braces of box drawing",
       {"  0       1       2      P0    \u256e", "  3       4      P1       5    \u251c stripe 1",
        "  6      P2       7       8    \u2506", " P3       9      10      11    \u256f",
        "\u2570\u2500\u2500\u252c\u2500\u2500\u256f \u2570\u2500\u2500\u252c\u2500\u2500\u256f",
        " A1      A2      A3      A4    ) AA"},
       1,
       RegionRule::BoxDrawing},
      {"box drawing where the encoding turns the search for drawings off",
       {"  0       1       2      P0    \u256e", "  3       4      P1       5    \u256f",
        "  6      P2       7       8", " P3       9      10      11"},
       -1,
       RegionRule::BoxDrawing},
      {"box drawing where the user asked for no drawings",
       {"  0       1       2      P0    \u256e", "  3       4      P1       5    \u256f",
        "  6      P2       7       8", " P3       9      10      11"},
       0,
       RegionRule::None},
      {"keys drawn as a cross beside their explanations",
       {"      k              Moves the cursor up one line.",
        "< h       l >        Moves the cursor left or right.",
        "      j              Moves the cursor down one line.", "      v"},
       1,
       RegionRule::ArrowHeadAtMark},
      {"a table with a letter v among its values",
       {"Name     Flag   Town", "Alice    v      Leeds", "Bob      x      York",
        "Carol    v      Hull"},
       1,
       RegionRule::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRegion();
    fc.Bool(PolicyId::LookForDiagrams).value = c.lookForDiagrams > 0 ? 1 : 0;
    fc.Bool(PolicyId::LookForDiagrams).set = c.lookForDiagrams == 0 ? 1 : 0;
    AddAll(c.lines);
    region->AnalyseFixedWidth();
    EXPECT_EQ(IsDrawingRule(region->GetDecision().rule) ? region->GetDecision().rule
                                                         : RegionRule::None,
              c.rule);    EXPECT_EQ(region->GetDecision().drawing, c.rule != RegionRule::None);
  }
}

TEST_F(PreFormTest, ATableStaysATable) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  AddAll({"Name     Age   Town", "Alice    31    Leeds", "Bob      4     York",
          "Carol    27    Hull", "Dan      19    Ely"});
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetDecision().form, RegionForm::Table);
  EXPECT_EQ(region->GetDecision().rule, RegionRule::Table);
  EXPECT_EQ(region->GetColumnCount(), 3);
}

TEST_F(PreFormTest, ASeparationOfOneGrowsToTwoWhenWordsFallApart) {
  AddAll({"New York      12   ab", "Old Bath      4    cd", "Low Moor      27   ef",
          "Far End       19   gh", "Red Hill      52   ij", "Ash Vale      8    kl"});
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(Cells(0), (std::vector<std::string>{"New York", "12", "ab"}));
  EXPECT_TRUE(Reported("INFO: Increasing min column separation in table to 2 spaces."
                       " Changes No. Cols from 4 to 3"));
  EXPECT_EQ(region->reportLevel, 10);
}

TEST_F(PreFormTest, ManySpanningCellsMakeAMalformedTable) {
  fc.Bool(PolicyId::LookForDiagrams).value = 1;
  region->pGetLayout()->columnMergingFactor.value = 2;  // no merging of spanned columns
  AddAll({"aa  bb  cc  dd", "a long line of text", "ee  ff  gg  hh", "another line of words",
          "ii  jj  kk  ll", "yet more words go here"});
  region->AnalyseFixedWidth();
  EXPECT_TRUE(Reported("WARNING: Mal-formed table"));
  EXPECT_EQ(region->GetDecision().form, RegionForm::Preformatted);
  EXPECT_EQ(region->GetDecision().rule, RegionRule::MalformedTable);
}

TEST_F(PreFormTest, BlankLinesBetweenRowsMakeASparseTable) {
  region->pGetLayout()->blankLineSeparated.value = 1;
  AddAll({"one    1", "", "two    2", "", "three  3", "four   4"});
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetDecision().sparseRows, 1);

  PreForm dense(nullptr, &fc, nullptr, nullptr);
  auto layout = std::make_unique<TableLayout>(TextString("dense"));
  layout->blankLineSeparated.value = 1;
  dense.SetLayout(std::move(layout));
  PreHTML line;
  for (const char* text : {"one    1", "two    2", "three  3", "four   4"}) {
    line.SetText(text);
    dense.AddLine(&line);
  }
  dense.AnalyseFixedWidth();
  EXPECT_EQ(dense.GetDecision().sparseRows, 0);
}

// ---- Delimited data ----

TEST_F(PreFormTest, DelimitedDataHasAColumnPerField) {
  region->delimited = 1;
  region->delimiter = ',';
  AddAll({"a,b", "\"c,d\",e,f", "g"});
  region->Analyse();
  EXPECT_EQ(region->GetColumnCount(), 3);
  EXPECT_EQ(Cells(1), (std::vector<std::string>{"c,d", "e", "f"}));
  EXPECT_EQ(Cells(2), (std::vector<std::string>{"g", "", ""}));
}

// ---- Definitions ----

TEST_F(PreFormTest, TableDataDefinitionsCaptureCells) {
  auto definition = std::make_unique<TableDataDefinition>(TextString("price"));
  definition->row = 3;
  definition->column = 2;
  TableDataDefinition* kept = definition.get();
  region->pGetLayout()->AddDefinition(std::move(definition));
  SetPass(0, 0, 1);
  region->OfferCellValue(3, 0, 0, TextString("first"));
  region->OfferCellValue(2, 1, 0, TextString("wrong line"));
  region->OfferCellValue(3, 1, 0, TextString("12.50"));
  EXPECT_STREQ(kept->cellText.GetText(), "12.50");
  EXPECT_EQ(ctx.CodeLocation, kLocationOutput);
  ASSERT_EQ(ctx.Defines.GetCount(), 1);
  EXPECT_STREQ(ctx.Defines.GetEntry(0)->name.GetText(), "price");
  EXPECT_STREQ(ctx.Defines.GetEntry(0)->value.GetText(), "12.50");
}

TEST_F(PreFormTest, BarchartColumnsCollectTheirRange) {
  ColumnFormat& format = region->pGetGenerationPolicies()->AddColumn();
  format.hasBarchart = 1;
  region->OfferCellValue(1, 0, 0, TextString("12"));
  const int numberLabel = format.widestLabel;
  region->OfferCellValue(2, 0, 0, TextString(" 3.5 "));
  region->OfferCellValue(3, 0, 0, TextString("a much longer word<BR>"));
  region->OfferCellValue(0, 0, 1, TextString("999"));  // header cells do not count
  EXPECT_EQ(format.lowestSet, 1);
  EXPECT_DOUBLE_EQ(format.lowestValue, 3.5);
  EXPECT_DOUBLE_EQ(format.highestValue, 12.0);
  EXPECT_GT(format.widestLabel, numberLabel);
}

TEST_F(PreFormTest, MissingDefinitionsAreReported) {
  region->pGetGenerationPolicies()->AddColumn().formatName = TextString("nosuch");
  region->UseDefinitions();
  EXPECT_TRUE(Reported("TAG ERROR: Failed to locate column format definition \"nosuch\""));
  region->reportText.SetEmpty();
  region->UseDefinitions();  // once per region
  EXPECT_TRUE(region->reportText.IsEmpty());
}

// ---- Size ----

// A region is analysed as a whole when it ends; the analysis must stay linear in its lines.
static void FillTable(PreForm& region, int n) {
  PreHTML line;  // the region keeps copies
  for (int i = 0; i < n; ++i) {
    const std::string text = "row" + std::to_string(i % 100000) + "    " +
                             std::to_string(i * 7 % 1000) + "    text " + std::to_string(i % 13);
    line.SetText(text.c_str());
    region.AddLine(&line);
  }
}

TEST_F(PreFormTest, AHundredThousandLinesAreAnalysed) {
  FillTable(*region, 100000);
  region->AnalyseFixedWidth();
  EXPECT_EQ(region->GetLineCount(), 100000);
  EXPECT_GE(region->GetColumnCount(), 3);
}

// The fixture under a suite name of its own: growth tests run alone (support/Growth.h).
using PreFormGrowth = PreFormTest;

TEST_F(PreFormGrowth, AnalysisGrowsLinearly) {
  const double growth = SixteenfoldGrowth(500, [&](int n) {
    PreForm sized(nullptr, &fc, nullptr, nullptr);
    FillTable(sized, n);
    return TimeOf([&] { sized.AnalyseFixedWidth(); });
  });
  EXPECT_LT(growth, kQuadraticGrowth);
}

// ---- Long lines and many columns ----

// Regions whose lines grow with n: in the length of their cells, in the number of their
// columns, and both at once with a line that crosses every column.
struct RegionShape {
  const char* name;
  std::vector<std::string> (*lines)(int n);
};

static std::string Repeated(int count, const std::string& piece) {
  std::string out;
  for (int k = 0; k < count; ++k)
    out += piece;
  return out;
}

const RegionShape kWideRegions[] = {
    {"four columns of long cells",
     [](int n) {
       const std::string cell(static_cast<size_t>(n), 'x');
       return std::vector<std::string>(6, Repeated(4, cell + "    "));
     }},
    {"aligned columns of short words",
     [](int n) { return std::vector<std::string>(6, Repeated(n / 6, "abcd  ")); }},
    {"ragged words over a line without blanks",
     [](int n) {
       // Short words after runs of one to three blanks; the third line, one long word,
       // spans every column found.
       std::string words;
       for (int k = 0; k < n / 3; ++k)
         words += std::string(1, static_cast<char>('a' + k % 26)) +
                  std::string(static_cast<size_t>(1 + k % 3), ' ');
       return std::vector<std::string>{words, words, std::string(static_cast<size_t>(n) * 50, 'x')};
     }},
};

// Counted, not timed: a region of 16 n holds tens of megabytes of cells, and the time of
// work over them depends on how much of them the processor's caches hold, not only on the
// work.
TEST_F(PreFormGrowth, AnalysisGrowsLinearlyWithLineLengthAndColumns) {
  for (const RegionShape& shape : kWideRegions) {
    SCOPED_TRACE(shape.name);
    auto work = [&](int n) {
      PreForm sized(nullptr, &fc, nullptr, nullptr);
      PreHTML line;
      for (const std::string& text : shape.lines(n)) {
        line.SetText(text.c_str());
        sized.AddLine(&line);
      }
      sized.Analyse();
      return sized.GetAnalysisWork();
    };
    const int n = 1200;
    const long long small = work(n);
    const long long large = work(kGrowthFactor * n);
    const double ratio = static_cast<double>(large) / static_cast<double>(std::max(small, 1LL));
    std::cout << "[ growth   ] n = " << n << ": " << small << " steps, 16 n: " << large
              << " steps, ratio " << ratio << "\n";
    EXPECT_GT(small, n);
    EXPECT_LT(ratio, kQuadraticGrowth);
  }
}
