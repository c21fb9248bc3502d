/*
 * Defines the 28 policies of one table format as a constexpr row table, and drives a
 * TableGenerationPolicies object from it. Registration, copying and parsing of policy lines all go
 * through RowOf, which maps an id to its row; the row's kind and slot then locate the policy in
 * policies_. Registration is done kind by kind in RegisterRow, with one fixed category for every
 * policy. A format also owns a ColumnFormat list and a set of text commands. RegisterPolicies
 * empties both, and ApplyPolicyLine hands a line no policy took to the text commands.
 */
#include "policy/TableGenerationPolicies.h"

#include <cassert>
#include <cstring>
#include <iterator>

#include "policy/FileControl.h"
#include "policy/KeyValueLine.h"
#include "text/TextAssign.h"

using G = GenerationPolicyId;

// Rows carry no category; RegisterRow gives every policy kGenerationPolicyCategory. Align rows
// always default to 0 and Text rows to an empty literal.
static constexpr GenerationPolicyRow IntRow(G id, std::string_view key, int value,
                                            IntRange range) {
  return {id, key, PolicyKind::Int, value, {}, 0, range};
}
static constexpr GenerationPolicyRow BoolRow(G id, std::string_view key, int value) {
  return {id, key, PolicyKind::Bool, value, {}, 0, {}};
}
static constexpr GenerationPolicyRow AlignRow(G id, std::string_view key) {
  return {id, key, PolicyKind::Align, 0, {}, 0, {}};
}
static constexpr GenerationPolicyRow TextRow(G id, std::string_view key) {
  return {id, key, PolicyKind::Text, 0, "", 0, {}};
}
static constexpr GenerationPolicyRow ColourRow(G id, std::string_view key,
                                               std::string_view text) {
  return {id, key, PolicyKind::Colour, 0, text, 0, {}};
}

// Keys and defaults are string literals, so their data() is NUL-terminated.
static constexpr GenerationPolicyRow kRawGenerationRows[] = {
    BoolRow(G::ColourDataRows, "Colour data rows", kNo),
    ColourRow(G::OddRowColour, "Odd row colour", "F0F0F0"),
    ColourRow(G::EvenRowColour, "Even row colour", "E0F0E0"),
    ColourRow(G::TableColour, "Table colour", ""),
    ColourRow(G::BorderColour, "Border colour", ""),
    BoolRow(G::ColourDotLeaders, "Colour tables with DOT_LEADERS", kNo),
    AlignRow(G::CellAlignment, "Cell alignment"),
    AlignRow(G::Alignment, "Alignment"),
    IntRow(G::BorderSize, "Border size", 0, policy_rows::kTableSpacing),
    IntRow(G::CellSpacing, "Cell spacing", 2, policy_rows::kTableSpacing),
    IntRow(G::CellPadding, "Cell padding", 2, policy_rows::kTableSpacing),
    TextRow(G::Caption, "Caption"),
    TextRow(G::Width, "Width"),
    TextRow(G::HtmlAttributes, "HTML attributes"),
    TextRow(G::HtmlCellAttributes, "HTML cell attributes"),
    BoolRow(G::UseCodeMarkup, "Use <CODE>..</CODE> markup", kNo),
    BoolRow(G::ConvertXrefs, "Convert TABLE X-refs to links", kNo),
    BoolRow(G::AddWidthMarkup, "Add TABLE WIDTH markup", kNo),
    BoolRow(G::PercentageWidths, "Use percentage widths in tables", kNo),
    BoolRow(G::KeepOriginalLines, "Keep original table lines in output", kYes),
    BoolRow(G::DataAsSeparateRows, "Output table data as separate rows", kYes),
    TextRow(G::CssId, "Table CSS ID"),
    TextRow(G::ColumnNames, "column names"),
    TextRow(G::ColumnHeaders, "column headers"),
    TextRow(G::ShowColumns, "show columns"),
    TextRow(G::ColumnWidths, "column widths"),
    TextRow(G::ColumnAlignments, "column alignments"),
    TextRow(G::HtmlFragments, "HTML fragments"),
};
// A missing or extra row fails the build here.
static_assert(std::size(kRawGenerationRows) == kGenerationPolicyCount,
              "one row per GenerationPolicyId");

// Only this processed copy has its slots filled; RowOf and the loops below read it, never
// kRawGenerationRows.
static constexpr std::array<GenerationPolicyRow, kGenerationPolicyCount> kGenerationRows =
    AssignKindSlots(std::to_array(kRawGenerationRows));

static constexpr bool GenerationRowsFollowIds() {
  for (std::size_t i = 0; i < kGenerationRows.size(); ++i) {
    if (static_cast<std::size_t>(kGenerationRows[i].id) != i) return false;
  }
  return true;
}
// RowOf indexes by the id's value, so row i must hold id i.
static_assert(GenerationRowsFollowIds(), "rows must be in GenerationPolicyId order");
// The member arrays are sized by these counts.
static_assert(CountKind(kGenerationRows, PolicyKind::Bool) == 8);
// The five counts add up to 28, the full row count, so no row can be Font or List. That is why
// RegisterRow and CopyRowValue treat those kinds as unreachable.
static_assert(CountKind(kGenerationRows, PolicyKind::Colour) == 4);
static_assert(CountKind(kGenerationRows, PolicyKind::Align) == 2);
static_assert(CountKind(kGenerationRows, PolicyKind::Int) == 3);
static_assert(CountKind(kGenerationRows, PolicyKind::Text) == 11);
static_assert(EveryIntHasARange(kGenerationRows), "every Int row needs the range of the numbers it takes");

std::span<const GenerationPolicyRow> GenerationPolicyRows() { return kGenerationRows; }

// The index is unchecked; the order assert above makes every enumerator a valid position.
static const GenerationPolicyRow& RowOf(G id) {
  return kGenerationRows[static_cast<std::size_t>(id)];
}

// Registration order (the order of the format's option page).
static constexpr G kRegistrationOrder[] = {
    G::UseCodeMarkup,     G::ConvertXrefs,       G::BorderSize,       G::CellSpacing,
    G::CellPadding,       G::CellAlignment,      G::Alignment,        G::AddWidthMarkup,
    G::PercentageWidths,  G::Caption,            G::Width,            G::HtmlAttributes,
    G::HtmlCellAttributes, G::ColourDataRows,    G::TableColour,      G::BorderColour,
    G::OddRowColour,      G::EvenRowColour,      G::ColourDotLeaders, G::KeepOriginalLines,
    G::DataAsSeparateRows, G::CssId,             G::ColumnNames,      G::HtmlFragments,
    G::ColumnHeaders,     G::ShowColumns,        G::ColumnWidths,     G::ColumnAlignments,
};
// Only the count is checked, so each id must be listed exactly once by hand. A duplicate in place
// of another id would leave that id unregistered.
static_assert(std::size(kRegistrationOrder) == kGenerationPolicyCount);

// Order in which a policy line is offered by own key.
static constexpr G kParseOrder[] = {
    G::UseCodeMarkup,     G::BorderSize,         G::CellSpacing,      G::CellPadding,
    G::CellAlignment,     G::Alignment,          G::AddWidthMarkup,   G::PercentageWidths,
    G::Caption,           G::Width,              G::HtmlAttributes,   G::HtmlCellAttributes,
    G::ConvertXrefs,      G::ColourDataRows,     G::TableColour,      G::BorderColour,
    G::OddRowColour,      G::EvenRowColour,      G::ColourDotLeaders, G::KeepOriginalLines,
    G::DataAsSeparateRows, G::CssId,             G::ColumnNames,      G::HtmlFragments,
    G::ColumnHeaders,     G::ShowColumns,        G::ColumnWidths,     G::ColumnAlignments,
};
// Every id is offered by its own key; this group has no policy with a separate line form.
static_assert(std::size(kParseOrder) == kGenerationPolicyCount);

// Several aliases may lead to one id. For example, BorderColour is reached by three alias keys
// besides its own "Border colour".
struct GenerationAlias {
  std::string_view key;
  G id;
};
// Tried after the own keys: American spellings and the keys of the policy-file form.
static constexpr GenerationAlias kAliases[] = {
    {"Color data rows", G::ColourDataRows},
    {"Default TABLE color", G::TableColour},
    {"Default TABLE colour", G::TableColour},
    {"Table colour", G::TableColour},
    {"Default TABLE border color", G::BorderColour},
    {"Default TABLE border colour", G::BorderColour},
    {"Border color", G::BorderColour},
    {"Default TABLE odd row color", G::OddRowColour},
    {"Default TABLE odd row colour", G::OddRowColour},
    {"Odd row color", G::OddRowColour},
    {"Default TABLE even row color", G::EvenRowColour},
    {"Default TABLE even row colour", G::EvenRowColour},
    {"Even row color", G::EvenRowColour},
    {"Default TABLE caption", G::Caption},
    {"Default TABLE cell alignment", G::CellAlignment},
    {"Default TABLE cell padding", G::CellPadding},
    {"Default TABLE cell spacing", G::CellSpacing},
    {"Default TABLE alignment", G::Alignment},
    {"Default TABLE width", G::Width},
    {"Default TABLE HTML attributes", G::HtmlAttributes},
    {"Default TABLE HTML cell attributes", G::HtmlCellAttributes},
    {"Default TABLE border size", G::BorderSize},
};

// ---- Construction, access ----

TableGenerationPolicies::TableGenerationPolicies(const TextString& name) : name_(name) {
  // Every policy starts at its row's default, and the column and text-command lists start empty.
  RegisterPolicies();
}

TableGenerationPolicies::~TableGenerationPolicies() = default;

CorePolicy& TableGenerationPolicies::GetPolicy(G id) {
  return policies_.At(RowOf(id).kind, RowOf(id).slot);
}
const CorePolicy& TableGenerationPolicies::GetPolicy(G id) const {
  return policies_.At(RowOf(id).kind, RowOf(id).slot);
}
IntPolicy& TableGenerationPolicies::Int(G id) {
  return policies_.Int(RowOf(id).kind, RowOf(id).slot);
}
BoolPolicy& TableGenerationPolicies::Bool(G id) {
  return policies_.Bool(RowOf(id).kind, RowOf(id).slot);
}
AlignPolicy& TableGenerationPolicies::Align(G id) {
  return policies_.Align(RowOf(id).kind, RowOf(id).slot);
}
TextPolicy& TableGenerationPolicies::Text(G id) {
  return policies_.Text(RowOf(id).kind, RowOf(id).slot);
}
ColourPolicy& TableGenerationPolicies::Colour(G id) {
  return policies_.Colour(RowOf(id).kind, RowOf(id).slot);
}
// The const typed accessors reuse the non-const lookups; nothing is changed through them.
const IntPolicy& TableGenerationPolicies::Int(G id) const {
  return const_cast<TableGenerationPolicies*>(this)->Int(id);
}
const BoolPolicy& TableGenerationPolicies::Bool(G id) const {
  return const_cast<TableGenerationPolicies*>(this)->Bool(id);
}
const AlignPolicy& TableGenerationPolicies::Align(G id) const {
  return const_cast<TableGenerationPolicies*>(this)->Align(id);
}
const TextPolicy& TableGenerationPolicies::Text(G id) const {
  return const_cast<TableGenerationPolicies*>(this)->Text(id);
}
const ColourPolicy& TableGenerationPolicies::Colour(G id) const {
  return const_cast<TableGenerationPolicies*>(this)->Colour(id);
}

// An out-of-range index gives null. The ColumnFormat stays owned by columns_ and lasts until
// RegisterPolicies or Reset clears the list.
ColumnFormat* TableGenerationPolicies::GetColumn(int index) {
  if (index < 0 || index >= GetColumnCount()) return nullptr;
  return columns_[static_cast<std::size_t>(index)].get();
}

const ColumnFormat* TableGenerationPolicies::GetColumn(int index) const {
  return const_cast<TableGenerationPolicies*>(this)->GetColumn(index);
}

// Each column lives on the heap behind a unique_ptr, so the returned reference stays valid when
// later AddColumn calls make the vector grow.
ColumnFormat& TableGenerationPolicies::AddColumn() {
  columns_.push_back(std::make_unique<ColumnFormat>());
  return *columns_.back();
}

// ---- Registration, copy, policy lines ----

// What PolicyGroup::Register does for the row, by the row's kind rather than through the
// virtual registration.
static void RegisterRow(CorePolicy& policy, const GenerationPolicyRow& row) {
  // Every policy gets the one format category, and both set marks are cleared so a re-registered
  // policy counts as unset.
  policy.category = kGenerationPolicyCategory;
  AssignUnlessEqual(policy.key, row.key);
  policy.set = 0;
  policy.setByRuleSet = 0;
  // Int, Bool and Align share ScalarPolicy's number fields: the value is reset to the default, and
  // Int also gets its range.
  switch (row.kind) {
    case PolicyKind::Int:
    case PolicyKind::Bool:
    case PolicyKind::Align: {
      auto& scalar = static_cast<ScalarPolicy&>(policy);
      scalar.defaultValue = row.defaultValue;
      scalar.value = row.defaultValue;
      if (row.kind == PolicyKind::Int) {
        static_cast<IntPolicy&>(policy).minimum = row.range.minimum;
        static_cast<IntPolicy&>(policy).maximum = row.range.maximum;
      }
      return;
    }
    // Text and Colour take the row's literal as both default and current value. For example,
    // OddRowColour starts at F0F0F0 and Caption at the empty string.
    case PolicyKind::Text:
    case PolicyKind::Colour: {
      auto& text = static_cast<TextValuePolicy&>(policy);
      AssignUnlessEqual(text.defaultValue, row.defaultText);
      AssignUnlessEqual(text.value, row.defaultText);
      return;
    }
    case PolicyKind::Font:
    case PolicyKind::List: break;
  }
  // Reached only for Font or List, which no row holds given the kind counts above. With assertions
  // disabled, such a policy would get only the common fields set above.
  assert(false && "a table format holds no font or list policy");
}

// CopyValue without its check of the source's kind: source is the same policy of another
// group, so the kinds match.
static void CopyRowValue(CorePolicy& policy, const CorePolicy& source, PolicyKind kind) {
  // Copies the set mark and the current value only. The destination's key, category, default and
  // setByRuleSet stay as registered.
  policy.set = source.set;
  switch (kind) {
    case PolicyKind::Int:
    case PolicyKind::Bool:
    case PolicyKind::Align:
      static_cast<ScalarPolicy&>(policy).value = static_cast<const ScalarPolicy&>(source).value;
      return;
    case PolicyKind::Text:
    case PolicyKind::Colour:
      (void)static_cast<TextValuePolicy&>(policy).value.Assign(
          static_cast<const TextValuePolicy&>(source).value);
      return;
    case PolicyKind::Font:
    case PolicyKind::List: break;
  }
  assert(false && "a table format holds no font or list policy");
}

// Policies are rewritten in kRegistrationOrder, and the columns and text commands are emptied.
void TableGenerationPolicies::RegisterPolicies() {
  for (const G id : kRegistrationOrder) RegisterRow(GetPolicy(id), RowOf(id));
  columns_.clear();
  textCommands_.Clear();
}

// Does what RegisterPolicies does and also zeroes headersGiven_ and tableIndent_, which the
// constructor does not touch.
void TableGenerationPolicies::Reset() {
  RegisterPolicies();
  headersGiven_ = 0;
  tableIndent_ = 0;
}

// All 28 values and set marks are copied, then the text commands. The result is CopyCommandsFrom's
// alone, so 0 means the command copy failed even though the policy values were already copied.
// Columns, headersGiven_ and tableIndent_ are not copied.
int TableGenerationPolicies::CopyFrom(FileControl& fc, const TableGenerationPolicies& source) {
  for (const GenerationPolicyRow& row : kGenerationRows)
    CopyRowValue(GetPolicy(row.id), source.GetPolicy(row.id), row.kind);
  return textCommands_.CopyCommandsFrom(fc, source.textCommands_);
}

// Return values are ignored and line.consumed is checked before each try, so the first policy that
// consumes the line ends the search. A repeat that is taken but not applied stops the search too.
void TableGenerationPolicies::ApplyPolicyLine(FileControl& fc, KeyValueLine& line) {
  for (const G id : kParseOrder) {
    if (line.consumed) return;
    (void)GetPolicy(id).ParsePolicyValue(line);
  }
  // Aliases are tried only after every own key, so an own key always wins over an alias spelling.
  for (const GenerationAlias& alias : kAliases) {
    if (line.consumed) return;
    (void)ParsePolicyLineUnderAlias(line, GetPolicy(alias.id), alias.key);
  }
  // A line no policy took is offered as a text command only if IsTextCommandLine accepts its raw
  // text.
  if (line.consumed || !IsTextCommandLine(line.lineText)) return;
  // When AddCommandLine returns 0, the line stays unconsumed and the caller may still handle it.
  if (textCommands_.AddCommandLine(fc, line.lineText) == 0) return;
  // An accepted command line is marked like a policy line: consumed, under the format category,
  // with result 1.
  line.consumed = 1;
  line.category = kGenerationPolicyCategory;
  line.result = 1;
}
