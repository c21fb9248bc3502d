#include "analysis/ParagraphBreaks.h"

#include <algorithm>
#include <string_view>

#include "analysis/LineAnalyser.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// ---- Runs of lines ----

// A run of lines that the rules of this room weigh whole: a line and the lines directly above
// it at its indent that are of the run, the line above them bounding it.
struct LineRun {
  PreHTML* first = nullptr;  // the run's first line
  PreHTML* last = nullptr;   // the line the run was taken from
  PreHTML* above = nullptr;  // the line directly above the run; null at the window's top
  int count = 0;             // the run's lines; one more than the reach when it runs past it

  // Whether a blank line, or none, stands directly above the run.
  bool BlankAbove() const { return IsBlankOrMissing(above); }
  // Calls visit on each line of the run, top down; a visit that returns false ends the walk,
  // and the call returns false.
  template <typename Visit>
  bool Each(Visit visit) const {
    for (PreHTML* member = first;; member = AsLine(member->GetNext())) {
      if (!visit(*member))
        return false;
      if (member == last)
        return true;
    }
  }
};

// The run that ends at last: last and the lines directly above it at its indent for which
// belongs holds, at most reach of them. The walk looks at reach lines and one more at most,
// so that the work per line does not grow with the document; a run that goes on past reach
// has a count over it.
template <typename Belongs>
static LineRun RunEndingAt(PreHTML& last, int reach, Belongs belongs) {
  LineRun run{&last, &last, AsLine(last.GetPrevious()), 1};
  for (; run.above != nullptr && run.above->GetIndent() == last.GetIndent() &&
         belongs(*run.above);
       run.above = AsLine(run.above->GetPrevious())) {
    if (++run.count > reach)
      break;
    run.first = run.above;
  }
  return run;
}

// Proposes verdict for each line of run: the line it was taken from, the line analysed, in
// its own slot, and the lines above it as one span.
static void ProposeOverRun(const Proposer& propose, const LineRun& run, const Verdict& verdict) {
  if (run.first != run.last)
    propose(LineSpan::Between(*run.first, *AsLine(run.last->GetPrevious())), verdict);
  propose(*run.last, verdict);
}

// A run between blank lines ends at a line with a blank line, or none, under it.
static bool EndsRunOverBlank(const PreHTML& line) {
  return IsBlankOrMissing(AsLine(line.GetNext()));
}

// ---- Legends ----

// The longest key of a legend line ("R", "W", "U1").
static constexpr int kLegendKeyLength = 3;
// The lines of a legend in a row before they are taken for one.
static constexpr int kLegendLines = 3;
// How many lines above its last a legend may have: it bounds the lines a line looks back
// over, so that the work per line does not grow with the document.
static constexpr int kLegendReach = 16;

// Whether line is a line of a legend: a plain line of one short key, a colon, a blank and a
// short text with a word in it ("R: read by the server"), no longer than two thirds of the
// page (no longer than the page when wide is set), whose sentence does not run on into the
// line below (it ends in no ',', ';' or '-').
static bool IsLegendLine(const FileControl& fc, const PreHTML& line, bool wide) {
  if (line.GetLineType() != kTypeUntyped ||
      line.HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagMailHeader | kFlagSampleCode))
    return false;
  const std::string_view text = line.GetLineView().trimmed;
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > kLegendKeyLength ||
      colon + 2 >= text.size() || text[colon + 1] != ' ' || text[colon + 2] == ' ' ||
      static_cast<int>(text.size()) * (wide ? 1 : 3) >
          fc.GetInt(PolicyId::PageWidth) * (wide ? 1 : 2))
    return false;
  if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
                   [](char c) { return IsAsciiLetterOrDigit(static_cast<unsigned char>(c)); }))
    return false;
  const std::string_view rest = text.substr(colon + 2);
  const char last = rest.back();
  return last != ',' && last != ';' && last != '-' &&
         AnyCharacter(rest, line.Characters(), [](Character c) { return c.IsLetter(); });
}

static bool IsLaidOut(const PreHTML& line) {
  return line.HasFlag(kFlagPreformatted | kFlagRollOut);
}

// Each line of run keeps its line: plain text that ends its paragraph, all under rule; the
// text line above the run ends its paragraph where endsAbove is set.
static void KeepLinesOfRun(const Proposer& propose, const LineRun& run, LineRule rule,
                           LayoutRule layoutRule, bool endsAbove) {
  if (endsAbove)
    propose(*run.above, Verdict().EndsParagraph(LineRule::TextAboveEnds));
  ProposeOverRun(propose, run,
                 Verdict().Type(kTypeUntyped, rule).Text(layoutRule).EndsParagraph(rule));
}

void KeepLegendLines(const FileControl& fc, PreHTML& line, const Proposer& propose) {
  // The blank line under the run is looked for first: most lines stand over text.
  if (!EndsRunOverBlank(line) || !IsLegendLine(fc, line, true))
    return;
  bool shortLines = IsLegendLine(fc, line, false);
  const LineRun run = RunEndingAt(line, kLegendReach, [&fc, &shortLines](const PreHTML& above) {
    if (!IsLegendLine(fc, above, true))
      return false;
    shortLines = shortLines && IsLegendLine(fc, above, false);
    return true;
  });
  // A legend alone between blank lines may run to the page's width: no sentence runs through
  // lines that each open with a key of their own.
  // A key alone on its line is no run of a legend's lines: only a run of them is turned down.
  if (run.count < kLegendLines || run.count > kLegendReach || (!shortLines && !run.BlankAbove())) {
    if (run.count > 1)
      propose.Declines(line, "a legend's line in a run too short or too long, or of long lines "
                             "under text");
    return;
  }
  PreHTML* const first = run.first;
  PreHTML* const above = run.above;
  // A legend laid out directly under a table or a drawing was taken into it for its position
  // alone: it leaves it. A legend the analysis laid out on its own shape, after a blank line
  // or text, stays laid out; one it left as text keeps its breaks, and the text line above it
  // ends there.
  const bool aboveBlank = run.BlankAbove();
  const bool anyLaidOut = !run.Each([](const PreHTML& member) { return !IsLaidOut(member); });
  if (anyLaidOut && (aboveBlank || !IsLaidOut(*above) || !IsLaidOut(*first)))
    return propose.Declines(line, "a legend laid out on its own shape");
  KeepLinesOfRun(propose, run, LineRule::Legend, LayoutRule::Legend,
                 !aboveBlank && !anyLaidOut && above->GetLineType() == kTypeUntyped);
}

// ---- Lines opening with one key ----

// The longest key that lines opening with one key share ("e-mail", "Reviewed-by").
static constexpr int kSharedKeyLength = 24;
// How many lines above its last such a run may have: it bounds the lines a line looks back
// over, so that the work per line does not grow with the document.
static constexpr int kSharedKeyReach = 16;

// Whether text ends as a sentence does that runs on into the next line: with a comma, a
// semicolon or a hyphen (a word broken over the lines: "(Content-" over "Disposition: ...").
static bool RunsOnIntoNextLine(std::string_view text) {
  return !text.empty() && std::string_view(",;-").find(text.back()) != std::string_view::npos;
}

// The key that opens line's text: a word of letters (of any script) and digits, '-', '_' or
// '.' inside it, opening with a letter, closed by a colon and a blank before more text that
// does not run on into the next line ("e-mail: a@b.org (bugs)"); empty for a line that opens
// with none, and for a line that is not plain text.
static std::string_view OpeningKey(const PreHTML& line) {
  if (line.GetLineType() != kTypeUntyped ||
      line.HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagMailHeader | kFlagSampleCode))
    return {};
  const std::string_view text = line.GetLineView().trimmed;
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos ||
      colon > static_cast<std::size_t>(kSharedKeyLength) || colon + 2 >= text.size() ||
      text[colon + 1] != ' ' || RunsOnIntoNextLine(text))
    return {};
  const std::string_view key = text.substr(0, colon);
  const CharacterSet& characters = line.Characters();
  if (!characters.At(key, 0).IsLetter() || std::string_view("-_.").find(key.back()) !=
                                               std::string_view::npos)
    return {};
  const bool word = EveryCharacter(key, characters, [](Character c) {
    return c.IsLetter() || (c.codePoint >= '0' && c.codePoint <= '9') || c.codePoint == '-' ||
           c.codePoint == '_' || c.codePoint == '.';
  });
  return word ? key : std::string_view();
}

void KeepSharedKeyLines(PreHTML& line, const Proposer& propose) {
  // The blank line under the run is looked for first: most lines stand over text.
  if (!EndsRunOverBlank(line))
    return;
  const std::string_view key = OpeningKey(line);
  if (key.empty())
    return;
  const LineRun run = RunEndingAt(line, kSharedKeyReach, [key](const PreHTML& above) {
    return OpeningKey(above) == key;
  });
  // A key alone on its line is no run: only a run of them is turned down.
  if (run.count < 2 || run.count > kSharedKeyReach) {
    if (run.count > 1)
      propose.Declines(line, "lines opening with one key in a run too long to look over");
    return;
  }
  if (!run.Each([](const PreHTML& member) { return !IsLaidOut(member); }))
    return propose.Declines(line, "lines opening with one key with a line laid out");
  // A text line above that runs on opens its sentence, whose words the first key goes on.
  PreHTML* const above = run.above;
  if (!run.BlankAbove() && above->GetLineType() == kTypeUntyped &&
      RunsOnIntoNextLine(above->GetLineView().trimmed))
    return propose.Declines(line, "lines opening with one key under a line that runs on");
  KeepLinesOfRun(propose, run, LineRule::SharedKeyLines, LayoutRule::SharedKeyLines,
                 !run.BlankAbove() && above->GetLineType() == kTypeUntyped &&
                     !IsLaidOut(*above));
}

// ---- Names one a line ----

// The fewest lines of a list of names one a line.
static constexpr int kNameLines = 3;
// How many lines above its last a list of names may have: it bounds the lines a line looks
// back over, so that the work per line does not grow with the document.
static constexpr int kNameReach = 24;

// What line is as an entry of a list of names: 0 none, 1 a name alone ("CONFIG_DEVTMPFS"), 2 a
// name and a note in brackets that closes the line ("CONFIG_CGROUPS (it is OK to disable all
// controllers)"). A name is one word with a letter in it that ends no sentence or clause and
// opens no bracket; the line is plain text.
static int NameEntry(const PreHTML& line) {
  if (line.GetLineType() != kTypeUntyped ||
      line.HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagMailHeader | kFlagSampleCode))
    return 0;
  const std::string_view text = line.GetLineView().trimmed;
  const std::size_t blank = text.find(' ');
  const std::string_view name = text.substr(0, blank);
  if (name.empty() || name.front() == '(' ||
      std::string_view(".,;:!?").find(name.back()) != std::string_view::npos ||
      !AnyCharacter(name, line.Characters(), [](Character c) { return c.IsLetter(); }))
    return 0;
  if (blank == std::string_view::npos)
    return 1;
  const std::string_view note = Trimmed(text.substr(blank));
  return note.size() > 2 && note.front() == '(' && note.back() == ')' ? 2 : 0;
}

void KeepNameLines(PreHTML& line, const Proposer& propose) {
  // The blank line under the run is looked for first: most lines stand over text.
  if (!EndsRunOverBlank(line) || NameEntry(line) == 0)
    return;
  int alone = NameEntry(line) == 1 ? 1 : 0;
  const LineRun run = RunEndingAt(line, kNameReach, [&alone](const PreHTML& above) {
    const int entry = NameEntry(above);
    alone += entry == 1 ? 1 : 0;
    return entry != 0;
  });
  // A word alone on its line is no run of names: only a run of them is turned down.
  if (run.count < kNameLines || run.count > kNameReach || 2 * alone <= run.count) {
    if (run.count > 1)
      propose.Declines(line, "a name in a run too short or too long, or of more notes than "
                             "names alone");
    return;
  }
  // The list stands alone, or under the line that leads into it ("Kernel Config Options:"),
  // set no deeper than the names.
  PreHTML* const above = run.above;
  const bool aboveBlank = run.BlankAbove();
  if (!aboveBlank) {
    const std::string_view lead = above->GetLineView().trimmed;
    if (above->GetIndent() > line.GetIndent() || lead.empty() || lead.back() != ':' ||
        IsLaidOut(*above))
      return propose.Declines(line, "a list of names under a line that leads into it with no "
                                    "colon, set deeper or laid out");
  }
  if (!run.Each([](const PreHTML& member) { return !IsLaidOut(member); }))
    return propose.Declines(line, "a list of names with a line laid out");
  KeepLinesOfRun(propose, run, LineRule::NamesOneALine, LayoutRule::NamesOneALine,
                 !aboveBlank && above->GetLineType() == kTypeUntyped);
}

// ---- A copyright line under a title ----

// Whether text opens as a copyright notice does: "Copyright" with its capital (in small
// letters the word goes on a sentence: "... are" over "copyright 1996 ..."), then a blank and
// a copyright mark ("(C)", "(c)", the sign itself) or a year ("Copyright 2001 Someone").
static bool OpensCopyrightNotice(std::string_view text) {
  constexpr std::string_view kWord = "copyright";
  if (text.size() <= kWord.size() || !EqualsNoCase(text.substr(0, kWord.size()), kWord) ||
      !IsAsciiUpper(text.front()) || !IsBlank(text[kWord.size()]))
    return false;
  const std::string_view rest = LeftTrimmed(text.substr(kWord.size()));
  return rest.starts_with("(C)") || rest.starts_with("(c)") || rest.starts_with("\xc2\xa9") ||
         rest.starts_with("\xa9") || (!rest.empty() && rest.front() >= '0' && rest.front() <= '9');
}

void KeepCopyrightLine(PreHTML& line, const Proposer& propose) {
  if (line.GetLineType() != kTypeUntyped || IsLaidOut(line) ||
      !OpensCopyrightNotice(line.GetLineView().trimmed))
    return;
  PreHTML* title = AsLine(line.GetPrevious());
  if (title == nullptr || title->GetLineType() != kTypeUntyped || IsLaidOut(*title) ||
      title->GetIndent() != line.GetIndent() || !IsBlankOrMissing(AsLine(title->GetPrevious())))
    return propose.Declines(line, "a copyright notice under no title alone at its indent");
  Verdict verdict = Verdict().Type(kTypeUntyped, LineRule::CopyrightUnderTitle);
  // The notice runs on to the next line when it ends with a comma or a hyphen, or the next
  // line goes on in lower case ("Copyright (C) 1999 Anna Lind," over "51 Mill Street").
  const std::string_view text = line.GetLineView().trimmed;
  const PreHTML* below = AsLine(line.GetNext());
  const std::string_view next = below == nullptr ? std::string_view() : Trimmed(View(*below));
  if (text.back() != ',' && text.back() != '-' &&
      (next.empty() || !below->Characters().At(next, 0).IsLower()))
    verdict = verdict.EndsParagraph(LineRule::CopyrightUnderTitle);
  propose(*title, Verdict().EndsParagraph(LineRule::CopyrightUnderTitle));
  propose(line, verdict);
}

// ---- Items of a list that is no bullet list ----

// The label of a list item at the start of a line's text: a letter or a number of one or two
// digits, closed by ')' ("a)", "B)", "2)"), in brackets ("(a)", "(2)"), or a letter closed by
// '.' ("A.", "b."), then a blank and text with a letter in it.
struct ItemLabel {
  int place = 0;  // the item's place in its list, a, A and 1 being first; 0 for no label
  char kind = 0;  // 'a' small letters, 'A' capitals, '1' numbers
  bool bracketed = false;
  char close = 0;
};

static ItemLabel ItemLabelOf(const LineShape& shape) {
  const std::string_view text = shape.trimmed;
  const bool bracketed = !text.empty() && text.front() == '(';
  std::size_t at = bracketed ? 1 : 0;
  ItemLabel label;
  if (at < text.size() && IsAsciiLetter(text[at])) {
    label.kind = IsAsciiLower(text[at]) ? 'a' : 'A';
    label.place = text[at] - label.kind + 1;
    ++at;
  } else {
    int number = 0;
    const std::size_t first = at;
    for (; at < text.size() && IsAsciiDigit(text[at]) && at - first < 2; ++at)
      number = number * 10 + (text[at] - '0');
    if (at == first || number == 0)
      return {};
    label.kind = '1';
    label.place = number;
  }
  if (at >= text.size() || (text[at] != ')' && (text[at] != '.' || bracketed || label.kind == '1')))
    return {};
  label.close = text[at++];
  label.bracketed = bracketed;
  if (at >= text.size() || text[at] != ' ')
    return {};
  const std::string_view rest = LeftTrimmed(text.substr(at));
  if (!AnyCharacter(rest, *shape.characters, [](Character c) { return c.IsLetter(); }))
    return {};
  return label;
}

// Whether the two labels are of one list: the same kind and form.
static bool SameListForm(const ItemLabel& a, const ItemLabel& b) {
  return a.kind == b.kind && a.bracketed == b.bracketed && a.close == b.close;
}

// The types of the lines of an item's text: plain text, a paragraph it opened, and its text
// carried on at its text column.
static bool IsItemTextType(int type) {
  return IsUntyped(type) || type == kTypeNewParagraph || type == kTypeHangingContinuation;
}

// Whether the line's text runs on into the line below it: text that no short line or
// paragraph end closes.
static bool RunsOn(const PreHTML& line) {
  return IsItemTextType(line.GetLineType()) &&
         !line.HasFlag(kFlagShortLine | kFlagParagraphEnd | kFlagPreformatted);
}

// An item's text is a few lines: the walk up to the item before it is bounded by it.
static constexpr int kItemLines = 12;

// The item labelled just before item (label, at indent) in the same form, at the same indent,
// with only lines of that item's text between them and no blank line; null when there is none.
static PreHTML* ItemBefore(const PreHTML& item, const ItemLabel& label, int indent) {
  PreHTML* above = AsLine(item.GetPrevious());
  for (int n = 0; n < kItemLines && above != nullptr && !IsBlankOrMissing(above) &&
                  IsItemTextType(above->GetLineType()) && above->GetIndent() >= indent &&
                  !above->HasFlag(kFlagPreformatted | kFlagContentsList);
       ++n, above = AsLine(above->GetPrevious())) {
    if (above->GetIndent() != indent)
      continue;
    const ItemLabel before = ItemLabelOf(above->GetLineView());
    if (before.place == 0)
      continue;
    return SameListForm(before, label) && before.place == label.place - 1 ? above : nullptr;
  }
  return nullptr;
}

// The item of a list whose text a line at column carries on: the line above it, or the first
// line above the lines that carry on its text at that column, set in less, with a label whose
// text starts at column, and one of a list: under the item labelled before it, or over the
// item labelled after it (next, the line under the line that carries on). Null when none.
static const PreHTML* ItemOfText(const PreHTML& line, int column, const PreHTML* next) {
  const PreHTML* item = AsLine(line.GetPrevious());
  for (int n = 0; n < kItemLines && item != nullptr && item->GetIndent() == column &&
                  item->GetLineType() == kTypeHangingContinuation;
       ++n)
    item = AsLine(item->GetPrevious());
  if (item == nullptr || item->GetIndent() >= column || !IsItemTextType(item->GetLineType()) ||
      item->HasFlag(kFlagPreformatted | kFlagContentsList))
    return nullptr;
  const std::string_view text = item->GetLineView().trimmed;
  const ItemLabel label = ItemLabelOf(item->GetLineView());
  if (label.place == 0)
    return nullptr;
  // The label ends at the first blank; the item's text starts after the blanks that follow.
  const std::size_t textStart = text.size() - LeftTrimmed(text.substr(text.find(' '))).size();
  if (item->GetIndent() + static_cast<int>(textStart) != column)
    return nullptr;
  if (label.place >= 2 && ItemBefore(*item, label, item->GetIndent()) != nullptr)
    return item;
  if (next == nullptr || next->GetIndent() != item->GetIndent())
    return nullptr;
  const ItemLabel after = ItemLabelOf(next->GetLineView());
  return SameListForm(after, label) && after.place == label.place + 1 ? item : nullptr;
}

// A line opening with an item label ("b) the folder named in the settings file") under the
// item labelled just before it in the same form ("a) ..."), at the same indent, with only the
// lines of that item's text between them, is an item of a list that the bullet test did not
// take (its kind is not expected in the document, or a short document expects none): where
// the text above would run into it, it opens a paragraph of its own, and so does the first
// item where the sentence that introduces the list would run into it, also when the items
// are short lines that end their own lines ("... in this order:" over "(a) the same mirror
// after a pause;"), instead of running into the sentence around the list. A label in running
// text ("as b) above says") has no item before it and stays text.
//
// A line directly under the last of those items, at the items' indent, without a label of its
// own and opening with a capital, is the next sentence after the list, not the item's text
// run on ("c) the main site itself" over "Answer with the letter of your choice."): it opens
// a paragraph too. A line that goes on in small letters goes on with the item's sentence.
//
// A line set in at the column of such an item's text, under the item ("b) a mirror named on
// the command line, which must be" over "   written in full"), carries on the item's text in
// the item's paragraph, at the item's indent like the items around it, not at its own.
void LineAnalyser::ItemInSequence(const Proposer& propose) const {
  if (analysisPass_ || InUserRegion() ||
      line_.HasFlag(kFlagPreformatted | kFlagContentsList) || previous_ == nullptr)
    return;
  const bool runsInto = RunsOn(*previous_);
  const ItemLabel label = ItemLabelOf(line_.GetLineView());
  const int indent = current_.Indent();
  if (label.place == 0) {
    if (!runsInto)
      return;
    if (previous_->GetIndent() <= indent && ItemOfText(line_, indent, next_) != nullptr)
      return propose(line_, Verdict().Type(kTypeHangingContinuation, LineRule::ItemTextContinues));
    if (previous_->GetIndent() != indent || !line_.GetLineView().first.IsUpper())
      return;
    const ItemLabel last = ItemLabelOf(previous_->GetLineView());
    if (last.place >= 2 && ItemBefore(*previous_, last, indent) != nullptr)
      propose(line_, Verdict().Type(kTypeNewParagraph, LineRule::SentenceAfterItems));
    return;
  }
  if (label.place < 2)
    return;
  PreHTML* before = ItemBefore(line_, label, indent);
  if (before == nullptr)
    return Refused(propose, "an item's label with no item before it in its sequence");
  if (runsInto)
    propose(line_, Verdict().Type(kTypeNewParagraph, LineRule::ItemInSequence));
  PreHTML* intro = AsLine(before->GetPrevious());
  if (!IsUntyped(before->GetLineType()) || intro == nullptr || !RunsOn(*intro))
    return;
  // A first item that is a short line ends its own line and keeps its style among the short
  // lines after it: the sentence above ends its paragraph instead.
  if (RunsOn(*before)) {
    propose(*before, Verdict().Type(kTypeNewParagraph, LineRule::ItemInSequence));
  } else if (IsUntyped(intro->GetLineType())) {
    propose(*intro, Verdict().EndsParagraph(LineRule::ItemInSequence));
    propose(*before, Verdict().Type(kTypeUntyped, LineRule::ItemInSequence));
  }
}

// ---- Changes one a line ----

// How many lines a run of changes one a line may have: it bounds the lines its last line looks
// back over, so that the work per line does not grow with the document.
static constexpr int kChangeReach = 32;
// The run's lines are those of one span.
static_assert(kChangeReach <= LineSpan::kMostLines);
// The fewest lines of a run of changes one a line: two lines that each end a sentence are as
// often a paragraph broken after its first sentence.
static constexpr int kChangeLines = 3;

// Whether line is plain text that may be a change of a run of changes one a line.
static bool IsChangeText(const PreHTML& line) {
  return line.GetLineType() == kTypeUntyped &&
         !line.HasFlag(kFlagPreformatted | kFlagRollOut | kFlagUserRegion | kFlagUserHtml |
                       kFlagMailHeader | kFlagSampleCode) &&
         !HoldsBlanksAlone(View(line.GetTidy()));
}

// The last character of text (trimmed, not empty) before any closing quotes or brackets.
static char ClosingMark(std::string_view text) {
  while (text.size() > 1 && std::string_view("\"')").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return text.back();
}

// Whether text (trimmed, not empty) ends with the mark that ends a sentence ('.', '?', '!'),
// before a closing quote or bracket or not.
static bool EndsWithSentenceMark(std::string_view text) {
  return std::string_view(".?!").find(ClosingMark(text)) != std::string_view::npos;
}

// The column after the last non-blank byte of the line's tidy rendering.
static int EndColumn(const PreHTML& line) {
  const std::string_view tidy = View(line.GetTidy());
  std::size_t end = tidy.size();
  while (end > 0 && IsBlank(tidy[end - 1]))
    --end;
  return static_cast<int>(end);
}

// The run of plain lines that ends at last, at most reach of them (RunEndingAt); widest
// receives the column after the last non-blank byte of its widest line.
static LineRun PlainRunEndingAt(PreHTML& last, int reach, int& widest) {
  widest = EndColumn(last);
  return RunEndingAt(last, reach, [&widest](const PreHTML& above) {
    if (!IsChangeText(above))
      return false;
    widest = std::max(widest, EndColumn(above));
    return true;
  });
}

// Whether line, directly over the first line of a run, stands on its own: a heading, a rule
// or an underline, or a line of text that ends its paragraph (a version line, short), set no
// deeper than the run. A heading's underline, joined into it, stands for it.
static bool StandsOverRun(const FileControl& fc, const PreHTML* line, int indent) {
  if (line != nullptr &&
      (line->GetLineType() == kTypeNull || line->GetLineType() == kTypeHeaderNull))
    line = AsLine(line->GetPrevious());
  if (line == nullptr)
    return false;
  const int type = line->GetLineType();
  if (IsHeadingType(type) || type == kTypeLine || IsUnderlineType(type))
    return true;
  return (type == kTypeUntyped || type == kTypeNewParagraph) && line->GetIndent() <= indent &&
         !line->HasFlag(kFlagPreformatted | kFlagRollOut) &&
         (line->HasFlag(kFlagShortLine | kFlagParagraphEnd) ||
          IsShortLine(fc, line->GetLineView().Columns()));
}

// Release notes with one change a line and no bullet, under a version line or a heading
// ("4.2 (14 March)" over "Lamps on the north quay now light ten minutes before sunset" over
// "Faster start"): a line longer than a short line would run into the next one, and a run of
// changes would read as one paragraph. At the last line of a run of plain lines at one indent,
// three or more under a line that stands on its own, the run is weighed whole, and when every
// break in it is its author's, each line on which the next line's first word would have fit
// keeps its own line (ChangesOneALine): it ends its paragraph.
void LineAnalyser::ChangesOneALine(const Proposer& propose) const {
  if (analysisPass_ || contentsPass_ || Policy(PolicyId::LookForShortLines) == 0 ||
      !IsChangeText(line_))
    return;
  const int indent = line_.GetIndent();
  if (next_ != nullptr && !HoldsBlanksAlone(View(*next_)) && next_->GetIndent() == indent)
    return;
  // The run: the plain lines at the indent of its last line, up to the line over them.
  int widest = 0;
  const LineRun run = PlainRunEndingAt(line_, kChangeReach, widest);
  if (run.count > kChangeReach)
    return Refused(propose, "a run of plain lines longer than a run of changes one a line",
                   LineRule::ChangesOneALine);
  PreHTML* top = run.first;
  int count = run.count;
  PreHTML* const above = run.above;
  // Under a blank line, the run's own first line may be its version line ("4.2 (14 March)").
  if (!StandsOverRun(fc_, above, indent)) {
    if (top == &line_ || !top->HasFlag(kFlagShortLine))
      return;
    top = AsLine(top->GetNext());
    --count;
  }
  if (count < kChangeLines)
    return;
  // Text filled to a width, however narrow, breaks each line where the next word would not fit
  // within the widest line: a run in which no next line's first word would have fit is filled
  // text, no list of changes.
  const auto fitsAfter = [](const PreHTML& line, const PreHTML& next, int width) {
    const std::string_view word = FirstWord(next.GetLineView().trimmed);
    return EndColumn(line) + 1 + static_cast<int>(word.size()) <= width;
  };
  bool ragged = false;
  for (PreHTML* line = top; line != &line_ && !ragged; line = AsLine(line->GetNext()))
    ragged = fitsAfter(*line, *AsLine(line->GetNext()), widest);
  if (!ragged)
    return Refused(propose, "a run of plain lines filled to a width: no next line's first "
                            "word would have fit on a line");
  // Each break is its author's: the line ends no clause that runs on (',', ';', ':', '-'), and
  // after a line that is not short, the next line opens with a capital. One break that is not
  // (a sentence that runs on) makes the run prose, and so does a run whose every line ends a
  // sentence: a paragraph written one sentence a line. A change needs no full stop.
  const int width = Policy(PolicyId::PageWidth);
  bool sentencesAlone = true;
  for (PreHTML* line = top;; line = AsLine(line->GetNext())) {
    const std::string_view text = line->GetLineView().trimmed;
    sentencesAlone = sentencesAlone && EndsWithSentenceMark(text);
    if (line == &line_)
      break;
    if (std::string_view(",;:-").find(text.back()) != std::string_view::npos)
      return Refused(propose, "a run of plain lines with a line that ends a clause running on");
    if (line->HasFlag(kFlagShortLine | kFlagParagraphEnd))
      continue;
    const PreHTML& next = *AsLine(line->GetNext());
    if (!next.GetLineView().first.IsUpper())
      return Refused(propose, "a run of plain lines with a line that goes on in small letters "
                              "under a line that is not short");
  }
  if (sentencesAlone)
    return Refused(propose, "a run of plain lines each ending a sentence: a paragraph written "
                            "one sentence a line");
  // A line on which the next line's first word would not have fit within the page may be
  // wrapped there: it runs on.
  LineSpan kept = LineSpan::Under(line_);
  int place = count - 1;
  for (PreHTML* line = top; line != &line_; line = AsLine(line->GetNext()), --place) {
    if (!line->HasFlag(kFlagShortLine | kFlagParagraphEnd) &&
        fitsAfter(*line, *AsLine(line->GetNext()), width - 1))
      kept.Add(place);
  }
  if (!kept.Empty())
    propose(kept, Verdict()
                      .Type(kTypeUntyped, LineRule::ChangesOneALine)
                      .EndsParagraph(LineRule::ChangesOneALine));
}

// ---- Lines announced by a colon ----

// How many lines a block announced by a colon may have: it bounds the lines its last line looks
// back over, so that the work per line does not grow with the document.
static constexpr int kAnnouncedReach = 12;

void KeepAnnouncedLines(PreHTML& line, const Proposer& propose) {
  if (!IsChangeText(line) || !EndsRunOverBlank(line))
    return;
  int widest = 0;
  const LineRun run = PlainRunEndingAt(line, kAnnouncedReach, widest);
  if (run.count < 2 || run.count > kAnnouncedReach || !run.BlankAbove() || run.above == nullptr)
    return;
  // The line that announces the block ends in a colon, one blank line over it, and is set in
  // less than the block: the block is what it announces, no paragraph of its own.
  const PreHTML* const lead = AsLine(run.above->GetPrevious());
  if (lead == nullptr || IsBlankOrMissing(lead) || IsLaidOut(*lead) ||
      (lead->GetLineType() != kTypeUntyped && lead->GetLineType() != kTypeNewParagraph) ||
      lead->GetIndent() >= line.GetIndent() || lead->GetLineView().trimmed.back() != ':')
    return;
  // Text filled to a width breaks a line only where the next word would not fit within its
  // widest line. A line that ends no clause and breaks before a capital that would have fit
  // there ("Zebrafile version 3, Copyright (C) 2024 Anna Lind" over "Zebrafile comes with NO
  // WARRANTY") ends where its author ended it: the block is lines as they are shown, not
  // filled text.
  bool authorsBreak = false;
  for (PreHTML* member = run.first; member != &line && !authorsBreak;
       member = AsLine(member->GetNext())) {
    const std::string_view text = member->GetLineView().trimmed;
    const std::string_view word = FirstWord(AsLine(member->GetNext())->GetLineView().trimmed);
    authorsBreak = std::string_view(".?!,;:-").find(text.back()) == std::string_view::npos &&
                   AsLine(member->GetNext())->GetLineView().first.IsUpper() &&
                   EndColumn(*member) + 1 + static_cast<int>(word.size()) <= widest;
  }
  if (!authorsBreak)
    return propose.Declines(line, "lines announced by a colon, filled to a width");
  KeepLinesOfRun(propose, run, LineRule::AnnouncedLines, LayoutRule::AnnouncedLines, false);
}

// ---- Verses and separator lines ----

// How many lines a run of verses may have: it bounds the lines its last line looks back over,
// so that the work per line does not grow with the document.
static constexpr int kVerseReach = 24;
// The fewest lines of a run of verses: two lines alike are as often a sentence broken once.
static constexpr int kVerseLines = 3;

// Whether text (trimmed) is a separator alone on its line: one '%' (the separator of a
// collection of sayings or verses) or one '.' (the empty line of a package description).
static bool IsSeparatorText(std::string_view text) {
  return text == "%" || text == ".";
}

// Whether line is a separator line of running text: plain text that is a separator alone.
static bool IsSeparatorLine(const PreHTML* line) {
  return line != nullptr && IsChangeText(*line) && IsSeparatorText(line->GetLineView().trimmed);
}

// Whether line may be a line of verse: plain text opening with a capital in any script with
// case and ending a clause or a sentence (',', ';', '.', '?', '!').
static bool IsVerseLine(const PreHTML& line) {
  if (!IsChangeText(line) || !line.GetLineView().first.IsUpper())
    return false;
  return std::string_view(",;.?!").find(ClosingMark(line.GetLineView().trimmed)) !=
         std::string_view::npos;
}

// The first word of text (trimmed) as a filled line would carry it: an initial ("T.") goes
// with the name after it ("T. Reddy,").
static std::string_view LeadingWord(std::string_view text) {
  const std::string_view word = FirstWord(text);
  if (word.size() != 2 || !IsAsciiUpper(word[0]) || word[1] != '.' || word.size() == text.size())
    return word;
  return text.substr(0, word.size() + 1 + FirstWord(text.substr(word.size() + 1)).size());
}

void KeepVerseLines(PreHTML& line, const Proposer& propose) {
  const PreHTML* const below = AsLine(line.GetNext());
  if (!IsVerseLine(line) || (!IsBlankOrMissing(below) && !IsSeparatorLine(below)))
    return;
  // A separator opens with no capital: the run stops at it as at a blank line.
  const LineRun run = RunEndingAt(line, kVerseReach, IsVerseLine);
  // A line or two alike is no run of verses: only a run of them is turned down.
  if (run.count < kVerseLines || run.count > kVerseReach) {
    if (run.count > 1)
      propose.Declines(line, "lines alike in a run too short or too long for verses");
    return;
  }
  // A verse ends a clause and the next opens with a capital: a sentence that runs on over a
  // line in prose goes on in small letters. Lines that each end a sentence are as often a
  // paragraph written one sentence a line: at least half the breaks end a clause.
  // Filled text, however narrow, breaks a line where the next word would not fit within its
  // widest line; a verse ends where its author ended it, and reaches that width by chance: the
  // widest line itself, and one line in four besides.
  int widest = 0;
  const PreHTML* widestLine = nullptr;
  run.Each([&widest, &widestLine](const PreHTML& member) {
    if (EndColumn(member) > widest) {
      widest = EndColumn(member);
      widestLine = &member;
    }
    return true;
  });
  int clauses = 0;
  int filled = 0;
  for (PreHTML* member = run.first; member != &line; member = AsLine(member->GetNext())) {
    const char mark = ClosingMark(member->GetLineView().trimmed);
    clauses += mark == ',' || mark == ';' ? 1 : 0;
    const std::string_view word = LeadingWord(AsLine(member->GetNext())->GetLineView().trimmed);
    filled += member != widestLine &&
                      EndColumn(*member) + 1 + static_cast<int>(word.size()) > widest
                  ? 1
                  : 0;
  }
  const int breaks = run.count - 1;
  if (2 * clauses < breaks)
    return propose.Declines(line, "lines opening with capitals that end sentences more often "
                                  "than clauses: a paragraph written one sentence a line");
  if (4 * filled > breaks)
    return propose.Declines(line, "lines opening with capitals filled to their widest line: "
                                  "prose, no verses");
  // A title or a plain line directly over the verses ends its paragraph there.
  const bool textAbove = !run.BlankAbove() && IsChangeText(*run.above);
  KeepLinesOfRun(propose, run, LineRule::VerseLines, LayoutRule::VerseLines, textAbove);
}

void KeepSeparatorLine(PreHTML& line, const Proposer& propose) {
  if (!IsSeparatorLine(&line))
    return;
  PreHTML* const above = AsLine(line.GetPrevious());
  if (above != nullptr && IsChangeText(*above))
    propose(*above, Verdict().EndsParagraph(LineRule::TextAboveEnds));
  propose(line, Verdict().Type(kTypeUntyped, LineRule::SeparatorLine)
                    .EndsParagraph(LineRule::SeparatorLine));
}
