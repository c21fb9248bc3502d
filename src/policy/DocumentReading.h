#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/LineRules.h"
#include "text/TextPosition.h"

// How the whole document is read: every verdict that changes how each of its lines is read,
// on and off, each with the rule that decided it and the counts it was decided from. The policy
// calculation that reports (FileControl::CalculatePolicies, with CalculateHeaderLevels under it)
// is the one writer of every field but the outline plan, from the analysis pass's counts
// (AnalysisStatistics); the plan of the outline's levels (PlanOutlineLevels), made once the
// contents pass has read the headings, writes the plan. The later passes and the dump only
// read it. The table kReadingFields lists every field with its
// name and writer, and the dump prints every row of it: a field added to the table is printed.
//
// A field holds a switch (1 on, 0 off), a number (a column, a width, a depth), a line
// number (0: no such line) or a name (a character set), after its form in the table.
enum class ReadingId {
  // CalculatePolicies.
  SectionsAtMargin,
  KeepItSimple,
  PageWidth,
  TextMargin,
  TextEdge,
  DoubleSpaced,
  Justified,
  BulletCharacters,
  NumberedBullets,
  AlphabeticBullets,
  RomanNumeralBullets,
  BlankLinesBetweenParas,
  HangingParagraphs,
  CodeSamples,
  FirstText,
  RunningHeader,
  OpensCentred,
  CentredHeadings,
  RunningTextBegins,
  CentredSections,
  OpensAsManualPage,
  // CalculateHeaderLevels.
  ContentsList,
  NumberedHeadings,
  UnderlinedHeadings,
  CapitalisedHeadings,
  EmbeddedHeadings,
  MailHeadings,
  OutlineDepth,
  MarkedTitles,
  QuestionSections,
  ChangelogEntries,
  CommentMargin,
  // Per level 1-6 (ReadingLevel), CalculateHeaderLevels.
  HeadingColumn1,
  HeadingWord1 = HeadingColumn1 + 6,
  ContentsWord1 = HeadingWord1 + 6,
  // CalculatePolicies: the columns and marks of the running text, the character set.
  ParagraphOffset = ContentsWord1 + 6,
  IndentPositions,
  HangingPositions,
  DashMarksDefinitions,
  ColonMarksDefinitions,
  CharacterSet,
  // PlanOutlineLevels, after the contents pass.
  OutlinePlan,
  Count,
};

inline constexpr int kReadingFieldCount = static_cast<int>(ReadingId::Count);

// The field of level (1-6) of the per-level fields that start at first.
constexpr ReadingId ReadingLevel(ReadingId first, int level) {
  return static_cast<ReadingId>(static_cast<int>(first) + level - 1);
}

enum class ReadingForm { Switch, Number, Line, Name };

struct ReadingField {
  int value = 0;
  std::string name;      // the value of a field of the form Name
  bool written = false;  // the calculation weighed it (else it prints as not weighed)
  std::string reason;    // the rule or the setting that decided it
  std::string evidence;  // the counts it was decided from
};

// A row of the table of fields: the name the dump prints, the value's form, the one writer.
struct ReadingFieldRow {
  ReadingId id;
  std::string_view name;
  ReadingForm form;
  std::string_view writer;
};

// Every field in ReadingId order.
extern const std::array<ReadingFieldRow, kReadingFieldCount> kReadingFields;

// A heading of the outline plan placed at a level of its own (PlanOutlineLevels): where it
// stands, its line, the level and the rule that placed it, or whether it keeps the rule that
// made it a heading (the whole outline moved).
struct PlannedHeading {
  TextPosition position;
  int line = 0;
  int level = 0;
  LineRule rule = LineRule::None;
  bool keepsRule = false;
};

class DocumentReading {
 public:
  const ReadingField& operator[](ReadingId id) const { return fields_[Index(id)]; }
  // Sets the field, its reason and its evidence (the writer's own call).
  void Write(ReadingId id, int value, std::string reason, std::string evidence = {});
  // Sets a field of the form Name: its name, reason and evidence.
  void WriteName(ReadingId id, std::string name, std::string reason, std::string evidence);
  // Sets the outline plan, in document order, and its field (the plan's writer's own call).
  void WritePlan(std::vector<PlannedHeading> plan, std::string reason, std::string evidence);
  // The headings the outline plan placed, in document order; empty before the plan.
  const std::vector<PlannedHeading>& Plan() const { return plan_; }
  // The planned heading that stands at position; null where none does.
  const PlannedHeading* PlannedAt(const TextPosition& position) const;
  void Clear() {
    fields_ = {};
    plan_.clear();
  }

 private:
  static std::size_t Index(ReadingId id) { return static_cast<std::size_t>(id); }
  std::array<ReadingField, kReadingFieldCount> fields_{};
  std::vector<PlannedHeading> plan_;
};

// A switch of the reading as a pass works with it: on or off, and whether a setting decided it
// (the user's, the policy file's or a directive of the document) over the calculation.
struct ReadingSwitch {
  bool on = false;
  bool set = false;
  // Off by a setting: the kind is ruled out whatever the document shows.
  bool RuledOut() const { return set && !on; }
};

// The switches of the reading that say which shapes the detectors look for: the verdicts of
// the calculation (the fields of the same names above), each under the setting that overrides
// it. The detectors read these, never the policies they stand for (FileControl::Switches).
struct ReadingSwitches {
  ReadingSwitch contentsList;
  ReadingSwitch numberedHeadings;
  ReadingSwitch secondWordHeadings;
  ReadingSwitch underlinedHeadings;
  ReadingSwitch capitalisedHeadings;
  ReadingSwitch embeddedHeadings;
  ReadingSwitch blankLinesBetweenParas;
  ReadingSwitch codeSamples;
  ReadingSwitch numberedBullets;
  ReadingSwitch alphabeticBullets;
  ReadingSwitch romanNumeralBullets;
};

// A list of columns of the running text as a pass works with it (the indent positions, the
// hanging positions): the columns in the order given, -1 for none, how many the list holds,
// and the last column set.
struct ReadingColumns {
  static constexpr int kMax = 6;
  int count = 0;
  int columns[kMax] = {-1, -1, -1, -1, -1, -1};
  int last = -1;  // the last column set among the first count; -1 where none is
  // Whether column is one of the first count columns.
  bool Holds(int column) const {
    for (int i = 0; i < count && i < kMax; ++i) {
      if (columns[i] == column)
        return true;
    }
    return false;
  }
};

// The columns and marks of the running text and its character set as a pass works with them:
// what the calculation left (the fields ParagraphOffset to CharacterSet above), under the
// settings and the document's directives that override it. The detectors read these, never
// the policies and settings they stand for (FileControl::RunningText), as they read the
// switches.
struct RunningTextReading {
  // The indent of a paragraph's first line set in; -1 where none is.
  int paragraphOffset = -1;
  ReadingColumns indentPositions;
  ReadingColumns hangingPositions;
  // Whether a dash (" - ") or a colon (": ") marks a definition, and whether it marks one
  // alone (a strong mark: a definition may follow any line).
  bool dashMarksDefinitions = false;
  bool dashAlone = false;
  bool colonMarksDefinitions = false;
  bool colonAlone = false;
  // The character set named is Latin-1 (none, ASCII or ISO-8859-1): Windows punctuation is
  // made plain for an output that is no RTF.
  bool latin1Set = true;
  // The character set named is one of the sets beyond Latin-1 whose letters an HTML output
  // keeps as they are.
  bool nonLatin1Set = false;
};

// "name: value (reason; evidence)": "on"/"off" for a switch, "line 12" or "none" for a line,
// "not weighed" for a field the calculation left alone.
std::string ReadingLine(const ReadingFieldRow& row, const ReadingField& field);
// "Outline plan, line 12: level 2 (SetInSection)": one line per heading of the plan, "its own
// rule" where the heading keeps the rule that made it.
std::string PlannedHeadingLine(const PlannedHeading& heading);
