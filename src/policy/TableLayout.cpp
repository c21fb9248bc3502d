/*
 * Implements table columns and the twelve analysis policies of a table layout. One constexpr row
 * table drives the policies. Reset walks the rows to give each named member its key, category,
 * default and range. CopyFrom walks the same rows to copy values and set marks. ApplyPolicyLine
 * offers a line to the members in a separate parse order, then under the "Default TABLE ..."
 * aliases. The constructor calls Reset, so a layout has registered policies before any CopyFrom or
 * policy line reaches it. Columns are counted from 1 and definitions from 0; both are owned
 * through vectors of unique_ptr.
 */
#include "policy/TableLayout.h"

#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "policy/FileControl.h"
#include "policy/KeyValueLine.h"
#include "policy/BaseDefinition.h"
#include "text/TextAssign.h"

// ---- TableColumn ----

TableColumn::TableColumn(const TableColumn& other)
    : configured(other.configured),
      firstPosition(other.firstPosition),
      lastPosition(other.lastPosition),
      alignment(other.alignment),
      verticalAlignment(other.verticalAlignment),
      font(other.font ? std::make_unique<FontSpec>(*other.font) : nullptr),
      hidden(other.hidden),
      widestWordWidth(other.widestWordWidth),
      widestTextWidth(other.widestTextWidth),
      widestWord(other.widestWord),
      widestWordRow(other.widestWordRow),
      widestSecondWidth(other.widestSecondWidth),
      widestSecondText(other.widestSecondText),
      widestSecondRow(other.widestSecondRow),
      writerValue1(other.writerValue1),
      writerValue2(other.writerValue2),
      smallestStubIndent(other.smallestStubIndent),
      largestStubIndent(other.largestStubIndent),
      width(other.width),
      secondWidth(other.secondWidth),
      extraWidth(other.extraWidth) {
  // font is non-null only when other.font was, so dereferencing other.font here cannot meet a
  // null.
  if (font) font->Assign(*other.font);
}

int TableColumn::SetFromText(const TextString& text) {
  TextString trimmed(text);
  trimmed.Trim();
  int n = -1;
  const int read = trimmed.ParseNumber('1', &n) ? 1 : 0;
  // Everything else back to the values of a new column.
  *this = TableColumn();
  configured = read;
  // A read of "3" places the column at source position 2 for both first and last position.
  firstPosition = n - 1;
  lastPosition = n - 1;
  return configured;
}

// Widths for HTML output are a third wider than the RTF measure.
static int Widened(int value) { return value * 134 / 100; }

// Integer arithmetic truncates the result. For example, width 0 with widestTextWidth -1 in RTF
// gives 50, and width 120 in HTML gives 120 x 134 / 100 = 160.
int TableColumn::Width(int outputType) const {
  if (outputType == 1) {
    const int chosen = width != 0 ? width : widestTextWidth;
    return chosen > 0 ? chosen : 50;
  }
  if (outputType == 0) return Widened(width);
  return width;
}

// Example: secondWidth 75 with flag 0 gives 75 x 134 / 100 = 100.
int TableColumn::SecondWidth(int flag) const { return flag ? secondWidth : Widened(secondWidth); }

int TableColumn::ExtraWidth(int flag) const { return flag ? extraWidth : Widened(extraWidth); }

// ---- TableLayout ----

using L = LayoutPolicyId;

// Registration order; text defaults are all empty. The kinds follow the members' types (Reset
// asserts it).
static constexpr LayoutPolicyRow kRawLayoutRows[] = {
    {L::ExpectSparseTables, "Expect sparse tables", 2, PolicyKind::Bool, kNo, {}},
    {L::ExtendingFactor, "Table extending factor", 2, PolicyKind::Int, 5, policy_rows::kTableFactors},
    {L::ColumnMergingFactor, "Column merging factor", 2, PolicyKind::Int, 5, policy_rows::kTableFactors},
    {L::IgnoreHeader, "Ignore table header during analysis", 2, PolicyKind::Bool, kNo, {}},
    {L::Layout, "layout", 2, PolicyKind::Text, 0, {}},
    {L::ZeroWidthBoundaries, "Column boundaries have zero width", 2, PolicyKind::Bool, kNo, {}},
    {L::MultipleColspan, "Expect mutiple COLSPAN values", 2, PolicyKind::Bool, kNo, {}},
    {L::BlankLineSeparated, "Could be blank line separated", 2, PolicyKind::Bool, kYes, {}},
    {L::HeaderRows, "header rows", 2, PolicyKind::Int, 0, policy_rows::kTableHeaders},
    {L::HeaderCols, "header cols", 2, PolicyKind::Int, 0, policy_rows::kTableHeaders},
    {L::MinimumColumnSeparation, "Minimum TABLE column separation", 2, PolicyKind::Int, 1, policy_rows::kColumns},
    {L::DelimiterCharacter, "delimiter character", 4, PolicyKind::Text, 0, {}},
};
// Keeps the row table and the enumeration the same length, so every member is registered.
static_assert(std::size(kRawLayoutRows) == kLayoutPolicyCount);
static constexpr std::array<LayoutPolicyRow, kLayoutPolicyCount> kLayoutRows =
    std::to_array(kRawLayoutRows);
// Each Int row must carry the range that Reset copies into its minimum and maximum.
static_assert(EveryIntHasARange(kLayoutRows), "every Int row needs the range of the numbers it takes");

std::span<const LayoutPolicyRow> LayoutPolicyRows() { return kLayoutRows; }

// Order in which a policy line is offered by own key.
static constexpr L kLayoutParseOrder[] = {
    L::BlankLineSeparated, L::DelimiterCharacter, L::MinimumColumnSeparation,
    L::ExpectSparseTables, L::ExtendingFactor,    L::ColumnMergingFactor,
    L::IgnoreHeader,       L::HeaderRows,         L::HeaderCols,
    L::Layout,             L::ZeroWidthBoundaries, L::MultipleColspan,
};
static_assert(std::size(kLayoutParseOrder) == kLayoutPolicyCount);

struct LayoutAlias {
  const char* key;
  L id;
};
static constexpr LayoutAlias kLayoutAliases[] = {
    {"Default TABLE header cols", L::HeaderCols},
    {"Default TABLE header rows", L::HeaderRows},
    {"Default TABLE layout", L::Layout},
    {"Default TABLE delimiter character", L::DelimiterCharacter},
};

TableLayout::TableLayout(const TextString& name) : name_(name) { Reset(); }

TableLayout::~TableLayout() = default;

// The switch names every enumerator. The fallback return is reached only by a value outside the
// enumeration.
CorePolicy& TableLayout::GetPolicy(L id) {
  switch (id) {
    case L::HeaderRows: return headerRows;
    case L::HeaderCols: return headerCols;
    case L::DelimiterCharacter: return delimiterCharacter;
    case L::ExpectSparseTables: return expectSparseTables;
    case L::MinimumColumnSeparation: return minimumColumnSeparation;
    case L::ExtendingFactor: return extendingFactor;
    case L::ColumnMergingFactor: return columnMergingFactor;
    case L::BlankLineSeparated: return blankLineSeparated;
    case L::IgnoreHeader: return ignoreHeader;
    case L::Layout: return layout;
    case L::ZeroWidthBoundaries: return zeroWidthBoundaries;
    case L::MultipleColspan: return multipleColspan;
  }
  return headerRows;
}

const CorePolicy& TableLayout::GetPolicy(L id) const {
  // The non-const lookup only selects a member, so the const overload reuses it.
  return const_cast<TableLayout*>(this)->GetPolicy(id);
}

void TableLayout::Reset(int /*keep*/) {
  // InitTextPolicy and InitScalarPolicy, with the kind taken from the row.
  for (const LayoutPolicyRow& row : kLayoutRows) {
    CorePolicy& policy = GetPolicy(row.id);
    // Checked only in builds where assert is active. A Bool row passes when its member is neither
    // a text nor an int policy.
    assert((dynamic_cast<TextValuePolicy*>(&policy) != nullptr) == (row.kind == PolicyKind::Text) &&
           (dynamic_cast<IntPolicy*>(&policy) != nullptr) == (row.kind == PolicyKind::Int) &&
           "a row's kind follows its member's type");
    policy.category = row.category;
    AssignUnlessEqual(policy.key, row.key);
    policy.set = 0;
    policy.setByRuleSet = 0;
    // A Text row has no default in the table, so both its default and its value start empty and
    // row.defaultValue is not read.
    if (row.kind == PolicyKind::Text) {
      auto& text = static_cast<TextValuePolicy&>(policy);
      (void)text.defaultValue.Clear();
      (void)text.value.Clear();
      continue;
    }
    auto& scalar = static_cast<ScalarPolicy&>(policy);
    scalar.defaultValue = row.defaultValue;
    scalar.value = row.defaultValue;
    // Only Int members take a range. For example, ExtendingFactor gets default 5 and the
    // kTableFactors bounds.
    if (row.kind == PolicyKind::Int) {
      static_cast<IntPolicy&>(policy).minimum = row.range.minimum;
      static_cast<IntPolicy&>(policy).maximum = row.range.maximum;
    }
  }
  font.Reset();
  definitions_.clear();
  columns_.clear();
  centred = 0;
  dotLeadersUsed = 0;
  stubIndentUsed = 0;
  firstLineNumber = 0;
  secondLineNumber = 0;
  levelThreshold = 6;
}

void TableLayout::CopyFrom(const TableLayout& source) {
  // CopyValue without its check of the source's kind: both are the same member.
  for (const LayoutPolicyRow& row : kLayoutRows) {
    CorePolicy& policy = GetPolicy(row.id);
    const CorePolicy& from = source.GetPolicy(row.id);
    // Only the set mark and the value are copied. Key, category, defaults, ranges and setByRuleSet
    // stay as Reset left them.
    policy.set = from.set;
    if (row.kind == PolicyKind::Text)
      (void)static_cast<TextValuePolicy&>(policy).value.Assign(
          static_cast<const TextValuePolicy&>(from).value);
    else
      static_cast<ScalarPolicy&>(policy).value = static_cast<const ScalarPolicy&>(from).value;
  }
  centred = source.centred;
  dotLeadersUsed = source.dotLeadersUsed;
  stubIndentUsed = source.stubIndentUsed;
  levelThreshold = source.levelThreshold;
  firstLineNumber = source.firstLineNumber;
  secondLineNumber = source.secondLineNumber;
  font.Assign(source.font);
  // Copying from itself stops here. Clearing the definitions first would otherwise destroy the
  // clones' sources.
  if (&source == this) return;
  definitions_.clear();
  for (const auto& definition : source.definitions_) definitions_.push_back(definition->Clone());
  // Columns a table already built, for instance by TABLE_LAYOUT, are kept. Otherwise the source's
  // columns are copied one by one.
  if (columns_.empty() && !source.columns_.empty()) SetColumns(source.GetColumnCount(), &source);
}

int TableLayout::ApplyPolicyLine(FileControl& /*fc*/, KeyValueLine& line) {
  // A line some other group already took is not offered again.
  if (line.consumed) return 0;
  for (const L id : kLayoutParseOrder) {
    if (GetPolicy(id).ParsePolicyValue(line)) return 1;
  }
  for (const LayoutAlias& alias : kLayoutAliases) {
    // The aliases are tried only after every own key has refused the line.
    if (ParsePolicyLineUnderAlias(line, GetPolicy(alias.id), alias.key)) return 1;
  }
  return 0;
}

int TableLayout::AddDefinition(std::unique_ptr<TableDataDefinition> definition) {
  // A null definition is dropped, and the result is still 1.
  if (definition) definitions_.push_back(std::move(definition));
  return 1;
}

TableColumn& TableLayout::AddColumn() {
  columns_.push_back(std::make_unique<TableColumn>());
  return *columns_.back();
}

void TableLayout::SetColumns(int n, const TableLayout* source) {
  // The new columns are built apart and swapped in last, so source may be this layout itself. For
  // example, n = 3 with a two-column source gives two copies and one new column.
  std::vector<std::unique_ptr<TableColumn>> made;
  made.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  // Counting starts at 1 because GetColumn is 1-based.
  for (int i = 1; i <= n; ++i) {
    const TableColumn* from = source != nullptr ? source->GetColumn(i) : nullptr;
    made.push_back(from != nullptr ? std::make_unique<TableColumn>(*from)
                                   : std::make_unique<TableColumn>());
  }
  columns_ = std::move(made);
}

TableColumn* TableLayout::GetColumn(int i) const {
  // Columns are numbered from 1, so the index into the vector is i - 1.
  if (i < 1 || i > GetColumnCount()) return nullptr;
  return columns_[static_cast<std::size_t>(i - 1)].get();
}

TableDataDefinition* TableLayout::GetDefinition(int i) const {
  // Unlike columns, definitions are indexed from 0.
  if (i < 0 || i >= GetDefinitionCount()) return nullptr;
  return definitions_[static_cast<std::size_t>(i)].get();
}
