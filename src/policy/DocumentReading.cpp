/*
 * Defines the table of every reading field, the DocumentReading methods that fill it and look up
 * the outline plan, and the text the dump prints for a field or a planned heading. A compile-time
 * check keeps the table in ReadingId order, so a field's row and its slot in DocumentReading share
 * one index. Writers go through Write, WriteName or WritePlan, and each of these marks the field
 * written and keeps its reason and evidence. ReadingLine then turns a row and its field into one
 * printed line. PlannedAt searches the plan by halves, so the plan must be sorted by position.
 */
#include "policy/DocumentReading.h"

#include <algorithm>
#include <utility>

namespace {

// One row per ReadingId, giving the printed name, the form and the writer. The per-level rows are
// built with ReadingLevel, so level 3 of HeadingColumn1 is HeadingColumn1 + 2. Each group of six
// must therefore stand here in level order, just as it does in the enum.
constexpr std::array<ReadingFieldRow, kReadingFieldCount> kRows = {{
    {ReadingId::SectionsAtMargin, "Sections named in capitals at the margin", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::KeepItSimple, "Keep it simple", ReadingForm::Switch, "CalculatePolicies"},
    {ReadingId::PageWidth, "Page Width", ReadingForm::Number, "CalculatePolicies"},
    {ReadingId::TextMargin, "Running text margin", ReadingForm::Number, "CalculatePolicies"},
    {ReadingId::TextEdge, "Running text edge", ReadingForm::Number, "CalculatePolicies"},
    {ReadingId::DoubleSpaced, "Input file is double spaced", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::Justified, "Text justified", ReadingForm::Switch, "CalculatePolicies"},
    {ReadingId::BulletCharacters, "Bullet characters", ReadingForm::Number, "CalculatePolicies"},
    {ReadingId::NumberedBullets, "Expect Numbered bullets", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::AlphabeticBullets, "Expect alphabetic bullets", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::RomanNumeralBullets, "Expect Roman Numeral bullets", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::BlankLinesBetweenParas, "Expect blank lines between paras", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::HangingParagraphs, "Look for hanging paragraphs", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::CodeSamples, "Expect code samples", ReadingForm::Switch, "CalculatePolicies"},
    {ReadingId::FirstText, "First text", ReadingForm::Line, "CalculatePolicies"},
    {ReadingId::RunningHeader, "Running header above the first text", ReadingForm::Line,
     "CalculatePolicies"},
    {ReadingId::OpensCentred, "Opens with a centred title", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::CentredHeadings, "Expect centred headings", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::RunningTextBegins, "Running text begins", ReadingForm::Line, "CalculatePolicies"},
    {ReadingId::CentredSections, "Sections titled centred", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::OpensAsManualPage, "Opens as a manual page", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::ContentsList, "Expect Contents List", ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingId::NumberedHeadings, "Expect Numbered Headings", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::UnderlinedHeadings, "Expect Underlined Headings", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::CapitalisedHeadings, "Expect Capitalised Headings", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::EmbeddedHeadings, "Expect Embedded Headings", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::MailHeadings, "Add mail headers to contents list", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::OutlineDepth, "Outline of marks at the margin", ReadingForm::Number,
     "CalculateHeaderLevels"},
    {ReadingId::MarkedTitles, "Titles marked at the margin", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::QuestionSections, "Numbered sections are questions", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::ChangelogEntries, "Changelog entries are headings", ReadingForm::Switch,
     "CalculateHeaderLevels"},
    {ReadingId::CommentMargin, "Text behind a comment mark", ReadingForm::Number,
     "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 1), "Heading level 1 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 2), "Heading level 2 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 3), "Heading level 3 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 4), "Heading level 4 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 5), "Heading level 5 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingColumn1, 6), "Heading level 6 column",
     ReadingForm::Number, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 1), "Heading level 1 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 2), "Heading level 2 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 3), "Heading level 3 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 4), "Heading level 4 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 5), "Heading level 5 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::HeadingWord1, 6), "Heading level 6 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 1), "Contents level 1 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 2), "Contents level 2 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 3), "Contents level 3 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 4), "Contents level 4 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 5), "Contents level 5 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingLevel(ReadingId::ContentsWord1, 6), "Contents level 6 numbered after a word",
     ReadingForm::Switch, "CalculateHeaderLevels"},
    {ReadingId::ParagraphOffset, "New Paragraph Offset", ReadingForm::Number,
     "CalculatePolicies"},
    {ReadingId::IndentPositions, "Indent positions", ReadingForm::Number, "CalculatePolicies"},
    {ReadingId::HangingPositions, "Hanging paragraph positions", ReadingForm::Number,
     "CalculatePolicies"},
    {ReadingId::DashMarksDefinitions, "Definitions marked by a dash", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::ColonMarksDefinitions, "Definitions marked by a colon", ReadingForm::Switch,
     "CalculatePolicies"},
    {ReadingId::CharacterSet, "Character set", ReadingForm::Name, "CalculatePolicies"},
    {ReadingId::OutlinePlan, "Outline plan", ReadingForm::Number, "PlanOutlineLevels"},
}};

// True only when row i holds the id whose value is i. A row moved or left out shifts every later
// row off its id and fails here.
constexpr bool InIdOrder(const std::array<ReadingFieldRow, kReadingFieldCount>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i)
      return false;
  }
  return true;
}
// Stops the build when the table and the enum disagree, so a row and the field of the same id stay
// at the same index.
static_assert(InIdOrder(kRows), "the rows of the reading stand in ReadingId order");

}  // namespace

// The copy of the table that the header declares for other code to read.
const std::array<ReadingFieldRow, kReadingFieldCount> kReadingFields = kRows;

// Overwrites whatever an earlier write left, and marks the field written so ReadingLine prints it
// rather than "not weighed". The name of a Name field is left as it was.
void DocumentReading::Write(ReadingId id, int value, std::string reason, std::string evidence) {
  ReadingField& field = fields_[Index(id)];
  field.value = value;
  field.written = true;
  field.reason = std::move(reason);
  field.evidence = std::move(evidence);
}

// The value is set to 0 and the name is kept beside it, because ReadingLine prints the name, not
// the value, for the Name form.
void DocumentReading::WriteName(ReadingId id, std::string name, std::string reason,
                                std::string evidence) {
  Write(id, 0, std::move(reason), std::move(evidence));
  fields_[Index(id)].name = std::move(name);
}

// The plan replaces any earlier one. It must arrive sorted by position for PlannedAt to find its
// headings.
void DocumentReading::WritePlan(std::vector<PlannedHeading> plan, std::string reason,
                                std::string evidence) {
  plan_ = std::move(plan);
  // The size is read from plan_ after the move, not from the moved-from argument. It becomes the
  // value of OutlinePlan, so a plan of 4 headings prints as "Outline plan: 4".
  Write(ReadingId::OutlinePlan, static_cast<int>(plan_.size()), std::move(reason),
        std::move(evidence));
}

// lower_bound finds the first heading whose position is not before the one asked for. An empty
// plan yields end and so null.
const PlannedHeading* DocumentReading::PlannedAt(const TextPosition& position) const {
  const auto found = std::lower_bound(
      plan_.begin(), plan_.end(), position,
      [](const PlannedHeading& heading, const TextPosition& at) {
        return heading.position.Compare(at) < 0;
      });
  // A hit must compare equal as well. For a plan with headings at positions 3 and 7, asking for 5
  // stops at 7, which is not equal, so null is returned.
  if (found == plan_.end() || found->position.Compare(position) != 0)
    return nullptr;
  return &*found;
}

std::string PlannedHeadingLine(const PlannedHeading& heading) {
  // The rule is named through LineRuleName unless the heading keeps the rule that made it a
  // heading.
  return "Outline plan, line " + std::to_string(heading.line) + ": level " +
         std::to_string(heading.level) + " (" +
         (heading.keepsRule ? std::string("its own rule") : std::string(LineRuleName(heading.rule))) +
         ")";
}

// The form of the row decides how the value prints.
std::string ReadingLine(const ReadingFieldRow& row, const ReadingField& field) {
  std::string line(row.name);
  line += ": ";
  if (!field.written) {
    line += "not weighed";
  } else if (row.form == ReadingForm::Switch) {
    // Any nonzero value counts as on, not only 1.
    line += field.value != 0 ? "on" : "off";
  } else if (row.form == ReadingForm::Name) {
    line += field.name.empty() ? std::string("none") : field.name;
  } else if (row.form == ReadingForm::Line) {
    // A line number of 0 or below prints "none".
    line += field.value > 0 ? "line " + std::to_string(field.value) : std::string("none");
  } else {
    // A Number prints its raw value, so a column of -1 prints as "-1".
    line += std::to_string(field.value);
  }
  // The parentheses appear only when a reason or evidence exists, and "; " only when both do. For
  // example, reason "setting" with no evidence gives "Justified: on (setting)".
  if (!field.reason.empty() || !field.evidence.empty()) {
    line += " (" + field.reason;
    if (!field.reason.empty() && !field.evidence.empty())
      line += "; ";
    line += field.evidence + ")";
  }
  return line;
}
