#include "analysis/LineAnalyser.h"
#include "analysis/LineAnalyserRounds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "analysis/CapitalsTitles.h"
#include "analysis/ChapterWords.h"
#include "analysis/LineShapes.h"
#include "analysis/WhyNotes.h"
#include "analysis/ListTitles.h"
#include "analysis/UnderlinesAndTitles.h"
#include "analysis/ReferenceEntries.h"
#include "analysis/TagRecognition.h"
#include "analysis/TagServices.h"
#include "analysis/TextViews.h"
#include "engine/Tracker.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"

// ---- Steps 23-28: headings and bullets ----

// A detector of the round of headings whose test most lines fail at once, inlined into the
// round that asks it (HeadingOrBullet) so that the lines it refuses cost no call. The
// arbiter's table names it in every file that asks a round, where it is compiled out of line
// as well: the compiler's note that it might not be inlined there is silenced.
#pragma GCC diagnostic ignored "-Wattributes"
#define KELVANE_INLINED_DETECTOR [[gnu::always_inline]]

// Whether text is one group in brackets ("[WPI]", "(TM)"): a note on the text around it.
static bool IsBracketedNote(std::string_view text) {
  constexpr std::string_view kOpen = "([{";
  constexpr std::string_view kClose = ")]}";
  if (text.size() < 2)
    return false;
  const std::size_t kind = kOpen.find(text.front());
  return kind != std::string_view::npos && text.back() == kClose[kind] &&
         text.substr(1, text.size() - 2).find_first_of(kClose) == std::string_view::npos;
}

// Text without the quotation marks around it, ASCII or typographic ("‘-A’", "`-B'").
static std::string_view WithoutQuotes(std::string_view text) {
  constexpr std::string_view kMarks[] = {"'", "\"", "`", "\xE2\x80\x98", "\xE2\x80\x99",
                                         "\xE2\x80\x9C", "\xE2\x80\x9D"};
  for (bool trimmed = true; trimmed && !text.empty();) {
    trimmed = false;
    for (const std::string_view mark : kMarks) {
      if (text.starts_with(mark)) {
        text.remove_prefix(mark.size());
        trimmed = true;
      }
      if (text.ends_with(mark)) {
        text.remove_suffix(mark.size());
        trimmed = true;
      }
    }
  }
  return text;
}

// Whether text, its quotation marks aside, is a lone letter ("‘A’") or a command's option
// ("‘-A’", "--ALL", "-B"): the letters of an option list, which a heading in capitals is not
// made of.
static bool IsLoneLetterOrOption(std::string_view text, const CharacterSet& characters) {
  text = WithoutQuotes(text);
  if (text.size() >= 2 && text[0] == '-' &&
      (text[1] == '-' || characters.At(text, 1).IsLetter()))
    return true;
  int letters = 0;
  int others = 0;
  for (const Character c : CharactersOf(text, characters)) {
    letters += c.IsLetter() ? 1 : 0;
    others += c.kind == CharClass::Digit || (!c.IsAscii() && !c.IsLetter()) ? 1 : 0;
  }
  return letters == 1 && others == 0;
}

// Whether text opens with an editor's command or key chord: an ex command after a colon
// (":set fold"), or a key held with a modifier ("CTRL-W +", "ALT-F", "SHIFT-TAB").
static bool OpensWithCommand(std::string_view text, const CharacterSet& characters) {
  if (text.size() > 1 && text.front() == ':' && characters.At(text, 1).IsLetter())
    return true;
  for (const std::string_view modifier : {"CTRL-", "CTRL+", "ALT-", "ALT+", "META-", "SHIFT-",
                                          "SHIFT+", "CMD-"})
    if (text.size() > modifier.size() && text.starts_with(modifier) &&
        !IsBlank(text[modifier.size()]))
      return true;
  return false;
}

// Whether text declares a name's type as a protocol's definitions do: one name in capitals
// glued to a colon, then its type as one word or a list in braces or brackets ("RINGCONTEXT:
// ID", "BELL: CARD8", "STRIKE: {HANDSTROKE, BACKSTROKE}"). A title with a colon has words on
// either side ("PART II: THE BELL FRAME") or ends with it ("REQUIREMENTS:").
static bool IsTypeDeclaration(std::string_view text, const CharacterSet& characters) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2 || colon + 2 >= text.size() ||
      text[colon + 1] != ' ')
    return false;
  const auto isNameChar = [](Character c) {
    return c.IsUpper() || c.kind == CharClass::Digit || c.codePoint == '_' || c.codePoint == '-';
  };
  if (!EveryCharacter(text.substr(0, colon), characters, isNameChar))
    return false;
  const std::string_view type = LeftTrimmed(text.substr(colon + 1));
  return type.front() == '{' || type.front() == '[' ||
         EveryCharacter(type, characters, isNameChar);
}

// Lines in capitals that are plainly no heading: a row of a diagram or table, a formula or a
// segment picture ("SND.UNA < SEG.ACK =< SND.NXT", "<SEQ=100><CTL=SYN>"), a contents entry
// ("GLOSSARY ........ 79"), a note in brackets ("[WPI]" above the text of a glossary entry,
// which it marks as a word of one place), a line whose words stand apart in columns ("TA
// DELAY    THROUGHPUT", "PR:    120"), a line of codes ("O  PR") and an item of a list
// ("  - PHP:" over the item's text), the declaration of a type ("RINGCONTEXT: ID"), a
// command standing alone over its description ("CTRL-W +") and a lone letter or option of a
// list of options ("‘-A’" over "‘--almost-all’").
static bool IsCapitalsButNoHeading(const PreHTML& line) {
  const std::string_view text = Trimmed(View(line));
  const CharacterSet& characters = line.Characters();
  return (line.HasFlag(kFlagPreformatted) && line.GetLayoutMark().Firm()) ||
         !line.ContainsNoneOf("<>=") || EndsInDotLeaderPageNumber(View(line)) ||
         IsBracketedNote(text) || text.find(kColumnGap) != std::string_view::npos ||
         HoldsOnlyCodes(text, characters) || OpensWithItemMark(text) ||
         IsTypeDeclaration(text, characters) || OpensWithCommand(text, characters) ||
         IsLoneLetterOrOption(text, characters);
}

// A line in capitals with another line in capitals directly below it, set in as far, is the
// first entry of a list of names ("UNKNOWN" over "VAX-11/725"), not a heading; centred lines
// are left to the title tests.
static bool BeginsListOfCapitals(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred))
    return false;
  return next->GetIndent() == line.GetIndent() && next->HasNoLowerCase() &&
         next->HoldsCapital();
}

static bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Whether word is a tag of a help file: a name between two '*' ("*fold-manual*", "*E490*"),
// the anchor that a link to the section jumps to.
static bool IsHelpTag(std::string_view word) {
  return word.size() >= 3 && word.front() == '*' && word.back() == '*' &&
         word.substr(1, word.size() - 2).find_first_of("* \t") == std::string_view::npos;
}

std::size_t TrailingTagsStart(std::string_view text) {
  std::size_t start = text.size();
  std::size_t end = text.size();
  // A tag ends with a '*': a text ending otherwise holds none at its right, and its last word
  // is not walked.
  while (end > 0 && text[end - 1] == '*') {
    std::size_t from = end;
    while (from > 0 && !IsBlankOrTab(text[from - 1]))
      --from;
    if (!IsHelpTag(text.substr(from, end - from)))
      break;
    start = from;
    end = from;
    while (end > 0 && IsBlankOrTab(text[end - 1]))
      --end;
  }
  return start;
}

// Whether text holds help-file tags alone ("*zf* *E350*" set in at the right, over the
// command they name).
static bool HoldsTagsAlone(std::string_view text) {
  text = Trimmed(text);
  return !text.empty() && TrailingTagsStart(text) == 0;
}

// The title of a line of a help file without the marks that make it a heading there: the tags
// set apart at its right by a tab or a run of blanks ("MANUAL        *fold-manual*") and the
// header mark " ~" at its end ("CREATING AND DELETING FOLDS ~"). The trimmed text itself when
// it holds neither, or nothing but marks.
static std::string_view WithoutHelpMarks(std::string_view text) {
  constexpr std::string_view kHeaderMark = " ~";
  text = Trimmed(text);
  if (text.size() > kHeaderMark.size() && text.ends_with(kHeaderMark))
    return Trimmed(text.substr(0, text.size() - kHeaderMark.size()));
  const std::size_t tags = TrailingTagsStart(text);
  if (tags == 0 || tags == text.size())
    return text;
  const std::string_view title = Trimmed(text.substr(0, tags));
  const std::string_view gap = text.substr(title.size(), tags - title.size());
  const bool apart = gap.size() >= 2 || gap.find('\t') != std::string_view::npos;
  return apart ? title : text;
}

// A line in capitals with a line of text directly below it, set in further, is the term of a
// glossary entry ("ACK" over "          A control bit ..."), not a heading. A line of tags
// alone names the text below it, and defines no term.
static bool IsGlossaryTerm(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred))
    return false;
  return next->GetIndent() >= line.GetIndent() + kDefinitionIndent && !next->HasNoLowerCase() &&
         !HoldsTagsAlone(View(*next));
}

// A line in capitals directly above a table row set in further ("FTP" over "  Control    1000
// (minimize delay)") is the label of the rows below it, not a heading: a heading stands apart
// from a table, or has text under it.
static bool LabelsTableRows(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred) ||
      next->GetIndent() <= line.GetIndent())
    return false;
  return Trimmed(View(*next)).find(kColumnGap) != std::string_view::npos;
}

// A line in capitals at an indent of its own where nearly all those the pass has taken for
// headings so far share one indent: a label in the text ("        ACCEPT" closing a licence
// whose titles stand at the margin), not a heading. Documents whose titles in capitals stand
// at several indents ("    LISTEN STATE", "      SYN-RECEIVED") keep them all.
static bool IsOffTheCapitalsIndent(Context& ctx, const PreHTML& line) {
  constexpr int kFewestSamples = 3;
  constexpr int kSharePercent = 85;
  TextStats& indents = ctx.Statistics.capitalisedIndents;
  const TextStatsEntry* usual = indents.GetByRank(1);
  const int samples = indents.GetSamples();
  if (usual == nullptr || usual->frequency < kFewestSamples || line.HasFlag(kFlagCentred))
    return false;
  return line.GetIndent() != usual->value && 100 * usual->frequency >= kSharePercent * samples;
}

// Whether a line reads as a title in capitals: no small letter, a letter at least, none of
// '/', '|' and a backslash, no user HTML or roll-out line, and none of the lines in capitals
// that are plainly no heading.
bool IsCapitalsTitle(const PreHTML& line) {
  return line.HasNoLowerCase() && line.ContainsNoneOf("/|\\") && line.HoldsCapital() &&
         !line.HasFlag(kFlagUserHtml | kFlagRollOut) && !IsCapitalsButNoHeading(line);
}

// A label in capitals that ends in a colon, at the margin (column 0), directly above its body
// set in further ("REQUIREMENTS:" over "    A C compiler and ..."): the title of the section
// below it. A glossary's terms stand so without the colon ("ACK" over "    A control bit"),
// and terms set in with the text ("   SETUP:" in a paragraph's column) are items of a list.
static bool IsMarginLabel(const PreHTML& line, const PreHTML* next) {
  const std::string_view text = Trimmed(View(line));
  return !text.empty() && text.back() == ':' && StandsAtMarginOverBody(line, next);
}

// Noted for a line that stands over a blank line, as a title does, under a line that is not
// in capitals: a line of a run of capitals (names of settings one a line) is no near miss.
void LineAnalyser::NoteCapitalsUnderText(const Proposer& propose) const {
  if (!IsBlankOrMissing(next_) || effective_ == nullptr || IsCapitalsTitle(*effective_))
    return;
  if (IsCapitalsTitle(line_))
    NoteRefusal(propose, line_, "a title in capitals under a line of text, set apart by no "
                                "blank line", LineRule::CapitalisedHeading);
}

KELVANE_INLINED_DETECTOR void LineAnalyser::CapitalisedHeading(const Proposer& propose) const {
  if (tracker_->Allows(Permission::CapitalisedHeadings) == 0)
    return;
  // The blank line above is the cheaper test: the capitals are read only for the note.
  if (effectiveRecord_.Type() != kTypeBlank) {
    if (NotesWhy(ctx_)) [[unlikely]]
      NoteCapitalsUnderText(propose);
    return;
  }
  const std::string_view whole = Trimmed(View(line_));
  const std::string_view title = WithoutHelpMarks(whole);
  const bool marked = title.size() < whole.size();
  if (marked ? !IsMarkedCapitalsTitle(line_, title) : !IsCapitalsTitle(line_))
    return;
  const bool label = IsMarginLabel(line_, next_);
  // A label at the margin is a heading even where the calculation turned headings in capitals
  // off: the document lays its sections out so. The user's own "no" holds.
  const ReadingSwitch capitals = fc_.Switches().capitalisedHeadings;
  if (!capitals.on && (!label || capitals.set))
    return Refused(propose, "a title in capitals, and headings in capitals are not expected");
  if (BeginsListOfCapitals(line_, next_) || (!label && IsGlossaryTerm(line_, next_)) ||
      LabelsTableRows(line_, next_))
    return Refused(propose, "a title in capitals that begins a list of capitals, a glossary's "
                            "term or the label of a table's rows");
  if (analysisPass_) {
    ++Statistics().capitalisedHeadings;
    (void)ctx_.Statistics.capitalisedCandidateIndents.Add(line_.GetIndent());
    HeadingStateOf(fc_).NoteCapitalisedHeading(line_.GetStartPosition());
    return;
  }
  if (Policy(PolicyId::CheckIndentationForConsistency) != 0 && IsOffTheCapitalsIndent(ctx_, line_))
    return Refused(propose, "a title in capitals off the indent of the headings in capitals");
  // A manual page's terms in capitals at its text's column are the tags of a list.
  if (AtManualTextColumn()) {
    NoteWhy(ctx_, line_, "CapitalisedHeading", WhyKind::Refuses, LineRule::None,
            "a manual page's term at its text's column");
    return;
  }
  if (!marked)
    return propose(line_, Verdict()
                              .Type(kTypeCapitalisedHeading, LineRule::CapitalisedHeading)
                              .Moves(HeadingMove::CapitalsCounted, 0));
  // The tags at the right laid the line out; as a heading it is written as one.
  propose(line_, Verdict()
                     .Heading(kTypeCapitalisedHeading, LineRule::MarkedCapitalsTitle)
                     .Moves(HeadingMove::CapitalsCounted, 0));
}

// The depth of the outline mark of full-width stars text opens with ("＊＊　Ｆｉｅｌｄｓ", as a
// title written in full-width characters has it): at most as many as there are heading
// levels, and a blank (an ideographic space, most often) before text; 0 for none. Out of line:
// few lines open with a byte beyond ASCII.
[[gnu::cold, gnu::noinline]] static int FullWidthOutlineMarkDepth(std::string_view text) {
  constexpr std::string_view kFullWidthStar = "\xEF\xBC\x8A";  // U+FF0A
  std::size_t at = 0;
  int stars = 0;
  while (text.substr(at).starts_with(kFullWidthStar)) {
    at += kFullWidthStar.size();
    ++stars;
  }
  const std::size_t marks = at;
  while (at < text.size() && BlankBytesAt(text, at) > 0)
    at += BlankBytesAt(text, at);
  return stars > 0 && stars <= kStatisticsLevels && at > marks && at < text.size() ? stars : 0;
}

// The depth of the outline mark a line opens with at the margin: a run of '*', or of its
// full-width form, at most as many as there are heading levels, and a blank before text ("**
// Description of the fields" has depth 2); 0 for none.
static int OutlineMarkDepth(const PreHTML& line) {
  if (line.GetIndent() != 0)
    return 0;
  const std::string_view text = View(line);
  if (!text.empty() && text.front() == '\xEF')
    return FullWidthOutlineMarkDepth(text);
  std::size_t stars = 0;
  while (stars < text.size() && text[stars] == '*')
    ++stars;
  if (stars == 0 || stars > static_cast<std::size_t>(kStatisticsLevels) || stars == text.size() ||
      !IsBlank(text[stars]) || HoldsBlanksAlone(text.substr(stars)))
    return 0;
  return static_cast<int>(stars);
}

// A line opening with a mark of the document's outline at the margin is a heading at the
// mark's depth ("* Format of the colon listings", "** Description of the fields", "*** Field 1
// - Type of record"). The analysis pass counts the marks; the calculation judges whether they
// set out an outline (RecognisedHeadings::outlineDepth). Returns the heading type, 0 for none.
KELVANE_INLINED_DETECTOR void LineAnalyser::OutlineHeading(const Proposer& propose) const {
  const int depth = OutlineMarkDepth(line_);
  if (depth == 0)
    return;
  if (analysisPass_) {
    AnalysisStatistics& statistics = ctx_.Statistics;
    ++statistics.outlineMarks[static_cast<std::size_t>(depth - 1)];
    if (depth > statistics.lastOutlineDepth + 1)
      ++statistics.outlineLeaps;
    statistics.lastOutlineDepth = depth;
    return;
  }
  if (depth > fc_.GetRecognisedHeadings().outlineDepth) {
    if (NotesWhy(ctx_))
      NoteWhy(ctx_, line_, "OutlineHeading", WhyKind::Refuses, LineRule::None,
              "an outline mark of depth " + std::to_string(depth) + ", deeper than the outline (" +
                  std::to_string(fc_.GetRecognisedHeadings().outlineDepth) + ")");
    return;
  }
  propose(line_, Verdict()
                     .Heading(kTypeKeyPhraseHeading1 + depth - 1, LineRule::OutlineHeading)
                     .As(HeadingRole::Outline));
}

// The bytes of the title mark that opens text: '#' or '=', or their full-width forms ("＃",
// "＝", as a title written in full-width characters has them); 0 for none.
static std::size_t TitleMarkBytes(std::string_view text) {
  if (text.starts_with('#') || text.starts_with('='))
    return 1;
  if (text.starts_with("\xEF\xBC\x83") || text.starts_with("\xEF\xBC\x9D"))
    return 3;
  return 0;
}

// The bytes of the blank that opens text: a blank, a tab or an ideographic space; 0 for none.
static std::size_t TitleBlankBytes(std::string_view text) {
  if (!text.empty() && IsBlank(text[0]))
    return 1;
  return text.starts_with("\xE3\x80\x80") ? 3 : 0;
}

// The depth of the title mark a line opens with at the margin: a run of one mark ('#', '=' or
// a full-width form of either), at most as many as there are heading levels, and a blank
// before text ("## Command Line" has depth 2); 0 for none ("#include", "###zz", "#" alone).
static int TitleMarkDepth(const PreHTML& line) {
  if (line.GetIndent() != 0)
    return 0;
  const std::string_view text = View(line);
  const std::size_t bytes = TitleMarkBytes(text);
  if (bytes == 0)
    return 0;
  const std::string_view mark = text.substr(0, bytes);
  std::size_t at = 0;
  int depth = 0;
  while (text.substr(at, bytes) == mark) {
    at += bytes;
    if (++depth > kStatisticsLevels)
      return 0;
  }
  std::string_view rest = text.substr(at);
  std::size_t blank = TitleBlankBytes(rest);
  if (blank == 0)
    return 0;
  while (blank != 0) {
    rest.remove_prefix(blank);
    blank = TitleBlankBytes(rest);
  }
  return rest.empty() ? 0 : depth;
}

// A line opening with a title mark at the margin, in a document that marks its titles so, is a
// heading at the mark's depth, and never code ("## Command Line", "### Noto FAQ"). The
// analysis pass counts the marked lines and those set apart between blank lines; the
// calculation judges whether the document uses them as its titles
// (RecognisedHeadings::markedTitles): a script's comments over their commands do not.
void LineAnalyser::MarkedTitle(const Proposer& propose) const {
  const int depth = TitleMarkDepth(line_);
  if (depth == 0)
    return;
  if (analysisPass_) {
    AnalysisStatistics& statistics = ctx_.Statistics;
    ++statistics.markedTitleLines;
    if (IsBlankOrMissing(previous_) && IsBlankOrMissing(next_))
      ++statistics.markedTitlesApart;
    return;
  }
  if (fc_.GetRecognisedHeadings().markedTitles == 0)
    return Refused(propose, "a title mark at the margin of a document that marks no titles so");
  propose(line_, Verdict()
                     .Heading(kTypeKeyPhraseHeading1 + depth - 1, LineRule::MarkedTitle)
                     .As(HeadingRole::Outline));
}

// The bytes of a package's name or version: letters, digits and the marks that join their
// parts ("libfoo-dev", "1:9.2p1-1", "15.8b-3", "2.0~rc1+dfsg").
static bool IsPackageByte(char c) {
  return IsAsciiLetterOrDigit(c) || std::string_view(".+-~:_").find(c) != std::string_view::npos;
}

// Whether text is the first line of a package changelog's entry, at the margin: the package's
// name, its version in brackets, the distributions it goes to and, after a semicolon, a
// setting of the upload ("cscope (15.8b-3) unstable; urgency=medium").
static bool IsChangelogEntryLine(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsPackageByte(text[at]))
    ++at;
  if (at == 0 || text.substr(at, 2) != " (")
    return false;
  const std::size_t version = at + 2;
  at = version;
  while (at < text.size() && IsPackageByte(text[at]))
    ++at;
  if (at == version || text.substr(at, 2) != ") ")
    return false;
  const std::size_t semicolon = text.find(';', at);
  if (semicolon == std::string_view::npos || semicolon == at + 2)
    return false;
  const std::string_view distributions = text.substr(at + 2, semicolon - at - 2);
  if (!std::all_of(distributions.begin(), distributions.end(),
                   [](char c) { return IsPackageByte(c) || c == ' '; }))
    return false;
  const std::string_view setting = Trimmed(text.substr(semicolon + 1));
  const std::size_t equals = setting.find('=');
  return equals != std::string_view::npos && equals > 0 && equals + 1 < setting.size() &&
         std::all_of(setting.begin(), setting.begin() + static_cast<std::ptrdiff_t>(equals),
                     IsAsciiLetter);
}

// Whether text is the maintainer's line that closes a changelog's entry, set in by one blank:
// two dashes, the name, the address in angle brackets and the date ("  -- Ann Smith
// <ann@example.org>  Sun, 05 Nov 2017 17:30:38 -0800").
static bool IsChangelogTrailer(std::string_view text) {
  constexpr std::string_view kMark = " -- ";
  if (text.substr(0, kMark.size()) != kMark)
    return false;
  const std::size_t open = text.find('<', kMark.size());
  const std::size_t at = text.find('@', open == std::string_view::npos ? text.size() : open);
  return at != std::string_view::npos && text.find('>', at) != std::string_view::npos;
}

// Whether text (at the margin) heads an entry of a GNU-style ChangeLog: a date, in ISO form
// ("2023-01-11") or as a clock writes it, its time, zone and year among its first words ("Sun
// Jun 26 22:21:59 1994", "Mon Mar 21 21:58:11 PST 1994", in the words of any language), then
// the author and the author's address in angle brackets, which ends the line.
static bool IsAuthorDateLine(std::string_view text) {
  constexpr std::size_t kClockSpan = 40;
  constexpr std::size_t kLongestZone = 12;  // bytes: a zone's letters, in any script
  const auto digits = [&](std::size_t at, std::size_t count) {
    return at + count <= text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + count), IsAsciiDigit);
  };
  const auto holds = [&](std::size_t at, char c) { return at < text.size() && text[at] == c; };
  const bool iso = digits(0, 4) && holds(4, '-') && digits(5, 2) && holds(7, '-') &&
                   digits(8, 2) && holds(10, ' ');
  // "22:21:59 1994 ": a time of day, then a year.
  bool clock = false;
  for (std::size_t at = text.find(':'); !iso && !clock && at != std::string_view::npos &&
                                        at < kClockSpan;
       at = text.find(':', at + 1)) {
    if (!(at >= 2 && digits(at - 2, 2) && digits(at + 1, 2) && holds(at + 3, ':') &&
          digits(at + 4, 2) && holds(at + 6, ' ')))
      continue;
    // A zone may stand between the time and the year ("21:58:11 PST 1994").
    std::size_t year = at + 7;
    while (year < text.size() && year < at + 7 + kLongestZone && text[year] != ' ' &&
           !IsAsciiDigit(text[year]))
      ++year;
    if (year > at + 7 && holds(year, ' '))
      ++year;
    clock = digits(year, 4) && holds(year + 4, ' ');
  }
  if (!iso && !clock)
    return false;
  const std::size_t open = text.rfind(" <");
  const std::size_t at = text.rfind('@');
  return text.ends_with('>') && open != std::string_view::npos && at != std::string_view::npos &&
         at > open && open > 10;
}

// The first line of each entry of a package changelog heads the entry, as a release's line
// heads its changes: the analysis pass counts the entry lines and the maintainer's lines that
// close them, and the calculation judges whether the document is such a changelog
// (RecognisedHeadings::changelogEntries). Returns the heading type, 0 for none.
KELVANE_INLINED_DETECTOR void LineAnalyser::ChangelogEntry(const Proposer& propose) const {
  const std::string_view text = View(line_);
  if (analysisPass_) {
    if (IsChangelogTrailer(text))
      ++ctx_.Statistics.changelogTrailers;
    else if (line_.GetIndent() == 0 && IsChangelogEntryLine(Trimmed(text)))
      ++ctx_.Statistics.changelogEntries;
    else if (line_.GetIndent() == 0 && IsAuthorDateLine(Trimmed(text)))
      ++ctx_.Statistics.authorDateLines;
    return;
  }
  if (line_.GetIndent() != 0 ||
      !(IsChangelogEntryLine(Trimmed(text)) || IsAuthorDateLine(Trimmed(text))))
    return;
  if (fc_.GetRecognisedHeadings().changelogEntries == 0) {
    NoteWhy(ctx_, line_, "ChangelogEntry", WhyKind::Refuses, LineRule::None,
            "too few of the document's changelog entries are closed by a maintainer's line, "
            "and fewer than 2 lines of a date and an author head them");
    return;
  }
  propose(line_, Verdict()
                     .Heading(kTypeKeyPhraseHeading1, LineRule::ChangelogEntry)
                     .As(HeadingRole::Outline));
}

// The verdict on a manual page's section name, a heading of type.
static constexpr Verdict SectionName(int type) {
  return Verdict().Heading(type, LineRule::ManualSectionName).As(HeadingRole::Outline);
}

// A manual page names its sections in capitals at the margin, each over its text set in, and
// opens with one ("NAME" over "\tparse_date - parses a date string", then "SYNOPSIS",
// "DESCRIPTION"). Where the document's first line of text has that shape (a running header
// above it aside), or where such lines make a good share of the paragraphs at the margin (the
// calculation's verdict), every line of it after a blank line names a section: a heading
// even where the calculation turned headings in capitals off, and
// although a glossary's terms stand so too (a glossary opens no document, and its terms are
// few among the margin's paragraphs). The user's own "no" holds. The analysis pass counts
// these lines for the verdict, not as headings in capitals: the calculation weighs those found
// in the text, not this shape. Returns the heading type, 0 for none.
KELVANE_INLINED_DETECTOR void LineAnalyser::ManualSectionName(const Proposer& propose) const {
  if (tracker_->Allows(Permission::CapitalisedHeadings) == 0 ||
      effectiveRecord_.Type() != kTypeBlank ||
      fc_.Switches().capitalisedHeadings.RuledOut())
    return;
  // Once the document opened as a manual page, the margin over text set in names its sections
  // whatever their case and whatever the text below ("Description", "THE [options] STANZA",
  // "ENVIRONMENT" over "       PGDATABASE"): nothing else stands there.
  if (!IsCapitalsTitleAtMargin(line_, next_)) {
    if (line_.GetIndent() != 0 || next_ == nullptr || next_->GetLineLength() <= 0 ||
        next_->GetIndent() < kDefinitionIndent || !ReadsAsManualName(line_))
      return;
    // The analysis pass counts them for the calculation, which weighs them beside the names
    // in capitals where the page names subsections too.
    if (analysisPass_) {
      ++ctx_.Statistics.marginTitlesInOtherCase;
      return;
    }
    if (fc_.GetRecognisedHeadings().opensAsManualPage == 0)
      return Refused(propose, "a section's name in other case, and the document does not open "
                              "as a manual page");
    return propose(line_, SectionName(kTypeKeyPhraseHeading1));
  }
  if (analysisPass_) {
    ++ctx_.Statistics.marginSectionNames;
    AnalysisStatistics& census = ctx_.Statistics;
    const int number = LineNumberOf(line_.GetStartPosition());
    if (census.manualPageOpening == 0 && (IsFirstText(line_) || IsFirstTextUnderANote(line_)))
      census.manualPageOpening = number;
    if (census.marginSectionNames == 1 && OpensUnderNoTitle(line_))
      census.firstSectionNameUnderNoTitle = number;
    return;
  }
  if (fc_.GetRecognisedHeadings().opensAsManualPage == 0) {
    // A document that opens otherwise (under its title) and names its sections so all the
    // same: they are its headings in capitals, below what opens it.
    if (fc_.GetRecognisedHeadings().sectionsAtMargin == 0) {
      NoteWhy(ctx_, line_, "ManualSectionName", WhyKind::Refuses, LineRule::None,
              "the document neither opens as a manual page nor names its sections so");
      return;
    }
    return propose(line_, SectionName(kTypeCapitalisedHeading));
  }
  // The sections of a manual page are its top level, as its numbered chapters are.
  propose(line_, SectionName(kTypeKeyPhraseHeading1));
}

// The titles a contents list goes by, alone on their line, a colon after them or not ("Table
// of Contents", "Contents:").
bool IsContentsTitle(std::string_view text) {
  text = Trimmed(text);
  if (text.ends_with(':'))
    text.remove_suffix(1);
  for (const std::string_view title :
       {"Table of Contents", "Contents", "C O N T E N T S", "Index"}) {
    if (EqualsNoCase(text, title))
      return true;
  }
  return false;
}

// The title of a contents list alone on its line, set apart above, that opened the list below
// it ("Contents:" over "  1. Opening hours"), or that stands directly over a list of marked
// items ("Contents:" over "  - Plots"): the heading of the list, at the first level as the
// chapters the list names. The analysis pass counts none. Returns the heading type, 0 for
// none.
KELVANE_INLINED_DETECTOR void LineAnalyser::ContentsTitle(const Proposer& propose) const {
  const HeadingState& state = HeadingStateOf(fc_);
  if (analysisPass_ || effectiveRecord_.Type() != kTypeBlank || !IsContentsTitle(View(line_)))
    return;
  const auto title = [](LineRule rule) {
    return Verdict().Heading(kTypeKeyPhraseHeading1, rule).As(HeadingRole::Outline);
  };
  if (state.inContentsList != 0 && state.contentsTitled != 0 && state.contentsLines == 1)
    return propose(line_, title(LineRule::ContentsTitle));
  if (!OpensMarkedListUnder(line_, next_))
    return Refused(propose, "a contents list's title that opens no list under it");
  // A manual page names its parts at its sections' and subsections' columns; at its text's
  // column such a word is a term over the item that describes it ("Index" over "- zero based
  // index ..."), one of a run of terms alike.
  if (AtManualTextColumn()) {
    NoteWhy(ctx_, line_, "ContentsTitle", WhyKind::Refuses, LineRule::ManualTextTerm,
            "a manual page's term at its text's column");
    return;
  }
  propose(line_, title(LineRule::TitleOverItsList));
}

// The line is set out to the left of the text line directly above it and stands over a blank
// line: running text does not move out to a shallower column for one line and stop there, a
// title set out from the answer before it does ("        ... the end of the answer." over
// "     2. The next question" and a blank line).
bool LineAnalyser::SetOutOverBlank() const {
  return effective_ != nullptr && effective_ == previous_ &&
         line_.GetIndent() < effectiveRecord_.Indent() && IsBlankOrMissing(next_);
}

// The levels a key-phrase heading may have.
inline constexpr int kLowestHeadingLevel = 1;
inline constexpr int kHighestHeadingLevel = 6;

// The level of one key-phrase pair: the number after its last comma; when that is missing or
// negative, the pair's position. phrases receives the part before the comma.
static int KeyPhraseLevel(std::string_view pair, int position, std::string_view& phrases) {
  const std::size_t comma = pair.rfind(',');
  phrases = pair.substr(0, comma == std::string_view::npos ? pair.size() : comma);
  if (comma == std::string_view::npos)
    return position;
  const std::string_view number = Trimmed(pair.substr(comma + 1));
  if (number.empty() || !std::all_of(number.begin(), number.end(), IsAsciiDigit))
    return position;
  int level = 0;
  for (char c : number) {
    level = level * 10 + (c - '0');
    if (level > 1000)
      break;  // far outside the heading levels: no need to read on
  }
  return level;
}

// Whether text begins with one of the '|'-separated phrases (case-sensitive). An empty
// phrase, as a doubled or trailing '|' leaves, matches nothing.
static bool BeginsWithPhrase(std::string_view text, std::string_view phrases) {
  phrases = Trimmed(phrases);
  while (true) {
    const std::size_t bar = phrases.find('|');
    const std::string_view phrase = phrases.substr(0, bar);
    if (!phrase.empty() && text.starts_with(phrase))
      return true;
    if (bar == std::string_view::npos)
      return false;
    phrases.remove_prefix(bar + 1);
  }
}

KELVANE_INLINED_DETECTOR void LineAnalyser::KeyPhraseHeading(const Proposer& propose) const {
  if (Type() != kTypeUntyped && Type() != kTypeNewParagraph)
    return;
  const TextString& policy = fc_.GetText(PolicyId::HeadingKeyPhrases);
  if (policy.IsEmpty() || line_.HasFlag(kFlagUserHtml | kFlagRollOut))
    return;
  // The phrases are read as a tag once per policy value, not for every line.
  if (!work_.keyPhraseSource.Equals(policy) || work_.keyPhraseSource.IsEmpty()) {
    work_.keyPhraseSource.Assign(policy);
    TextString tagText("HEADING_KEYPHRASES ");
    tagText.Append(policy);
    TextString keyword;
    TextString message;
    int level = -1;
    work_.keyPhrases.SetEmpty();
    if (RecogniseTag(fc_, ctx_, tagText, keyword, work_.keyPhrases, message, level) == 0)
      work_.keyPhrases.SetEmpty();
  }
  const std::string_view text = line_.GetLineView().trimmed;
  const int pairs = CountTagFields(work_.keyPhrases);
  for (int n = 1; n <= pairs; ++n) {
    if (!ReadTagText(work_.keyPhrases, n, work_.keyPhraseField))
      continue;
    std::string_view phrases;
    const int level = KeyPhraseLevel(View(work_.keyPhraseField), n, phrases);
    if (!BeginsWithPhrase(text, phrases))
      continue;
    if (level >= kLowestHeadingLevel && level <= kHighestHeadingLevel)
      return propose(line_, Verdict()
                                .Heading(kTypeKeyPhraseHeading1 + level - 1,
                                         LineRule::KeyPhraseHeading)
                                .As(HeadingRole::Outline));
    Refused(propose, "a key phrase whose level is outside 1-6", LineRule::KeyPhraseHeading);
    TextString& message = work_.scratch;
    message.Assign("WARNING: Ignoring \"Heading key phrases\" entry with a level outside 1-6 : \"");
    message.Append(work_.keyPhraseField);
    message.Append("\"");
    Report(message.GetText());
  }
}

// The document's verdict is asked first, and refuses nothing aloud: capitals that open a line
// are the whole shape, seen in many lines that hold no heading.
KELVANE_INLINED_DETECTOR void LineAnalyser::EmbeddedHeading(const Proposer& propose) const {
  if (!fc_.Switches().embeddedHeadings.on ||
      line_.HasFlag(kFlagUserHtml | kFlagRollOut))
    return;
  if (GetEmbeddedHeadingText(fc_, line_, work_.embeddedHeading) == 0)
    return;
  if (analysisPass_) {
    ++Statistics().embeddedHeadings;
    return;
  }
  propose(line_, Verdict().Type(kTypeEmbeddedHeading, LineRule::EmbeddedHeading));
}

// The longest number that heads a row of columns ("12", "1.2", "4s", "8n").
static constexpr std::size_t kRowNumberLength = 6;

// The columns of text (tidy, with its leading blanks): where its first word starts and where
// text starts after a run of two blanks or more. At most kMax are kept.
struct RowColumns {
  static constexpr int kMax = 8;
  int at[kMax] = {};
  int count = 0;
};
static RowColumns ColumnsOf(std::string_view text) {
  RowColumns columns;
  int blanks = 2;
  for (std::size_t i = 0; i < text.size() && columns.count < RowColumns::kMax; ++i) {
    if (text[i] == ' ') {
      ++blanks;
      continue;
    }
    if (blanks >= 2)
      columns.at[columns.count++] = static_cast<int>(i);
    blanks = 0;
  }
  return columns;
}

// Whether the first column of text (tidy) is a number: a digit, then digits, letters or dots,
// no longer than kRowNumberLength, ending in no dot ("12", "1.2", "8n"; not "3." of a list).
static bool OpensWithRowNumber(std::string_view text, const RowColumns& columns) {
  const std::string_view rest = text.substr(static_cast<std::size_t>(columns.at[0]));
  const std::string_view word = rest.substr(0, rest.find(' '));
  return !word.empty() && word.size() <= kRowNumberLength && IsAsciiDigit(word[0]) &&
         word.back() != '.' && std::all_of(word.begin(), word.end(), [](char c) {
           return IsAsciiLetterOrDigit(c) || c == '.';
         });
}

// Whether text holds dot leaders ("Title . . . . 11", "Title ...... 11"): an entry of a
// contents list.
static bool HoldsDotLeader(std::string_view text) {
  return text.find(" . .") != std::string_view::npos || text.find("...") != std::string_view::npos;
}

// Whether line is a row of a block of columns headed by numbers, as the encoding of a
// protocol lays out its fields ("2     CARD16     length" over "12               unused"):
// a number, then text set off from it by two blanks or more, with a line directly above or
// below it, at its indent, also headed by a number, the two rows sharing a column after the
// first and one of them of three columns or more. The first row of such a block stands under
// a heading as well as the others do. Such a row is neither a heading nor an item of a list,
// whatever its number continues, and keeps its columns.
static bool IsNumberedRow(const PreHTML& line, const PreHTML* above, const PreHTML* below) {
  const std::string_view text = View(line.GetTidy());
  // Most lines open with no digit, and are measured no further.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || !IsAsciiDigit(text[first]))
    return false;
  const RowColumns columns = ColumnsOf(text);
  if (columns.count < 2 || !OpensWithRowNumber(text, columns) || HoldsDotLeader(text))
    return false;
  const auto alignsWith = [&](const PreHTML* other) {
    if (other == nullptr || other->GetLineType() == kTypeBlank ||
        other->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagContentsList))
      return false;
    const std::string_view row = View(other->GetTidy());
    const RowColumns rowColumns = ColumnsOf(row);
    if (rowColumns.count < 2 || std::max(rowColumns.count, columns.count) < 3 ||
        rowColumns.at[0] != columns.at[0] || !OpensWithRowNumber(row, rowColumns) ||
        HoldsDotLeader(row))
      return false;
    // The line's text starts at a column of the other row or, under a row of two columns,
    // the other's text at a column of the line.
    const bool otherHasFewer = rowColumns.count < 3;
    const RowColumns& fewer = otherHasFewer ? rowColumns : columns;
    const RowColumns& more = otherHasFewer ? columns : rowColumns;
    for (int i = 1; i < more.count; ++i) {
      if (more.at[i] == fewer.at[1])
        return true;
    }
    return false;
  };
  if (alignsWith(above) || alignsWith(below))
    return true;
  // The last row of a field whose values are listed under it, set in further ("2  CARD16
  // index" over "         0 Mono", "         1 Left", then "13         unused"), aligns with
  // the row above those values.
  constexpr int kLongestValueList = 8;
  const PreHTML* row = above;
  for (int n = 0; n < kLongestValueList && row != nullptr && row->GetLineType() != kTypeBlank;
       ++n) {
    const std::string_view rowText = View(row->GetTidy());
    const std::size_t rowFirst = rowText.find_first_not_of(' ');
    if (rowFirst == std::string_view::npos || rowFirst <= first)
      return rowFirst == first && n > 0 && alignsWith(row);
    row = AsLine(row->GetPrevious());
  }
  return false;
}

KELVANE_INLINED_DETECTOR void LineAnalyser::NumberedRow(const Proposer& propose) const {
  if (analysisPass_)
    return;
  // A contents list's entries are no rows: there the row's shape is measured only for the note.
  const bool contents = line_.HasFlag(kFlagContentsList) || HeadingStateOf(fc_).inContentsList != 0;
  if ((contents && !NotesWhy(ctx_)) || !IsNumberedRow(line_, previous_, next_))
    return;
  if (contents)
    return Refused(propose, "a numbered row inside a contents list", LineRule::NumberedRow);
  propose(line_, Verdict()
                     .Type(kTypeUntyped, LineRule::NumberedRow)
                     .Proposed(std::max(line_.GetLayoutMark().strength, LayoutStrength::Block),
                               LayoutRule::NumberedRow));
}

// A line that opens with a single letter and a dot where the text of a bracketed entry runs on
// ("R. Zhang, ...") starts with an author's initial.
bool LineAnalyser::IsEntryInitial() const {
  const std::string_view first = words_.first;
  if (first.size() < 2 || first.back() != '.' || previous_ == nullptr)
    return false;
  const Character initial = line_.GetLineView().OpeningOf(first);
  return initial.IsLetter() && first.size() == initial.bytes + 1u &&
         ContinuesEntryText(line_, *previous_);
}

// A title in capitals set in further than the numbered section below it, alone between blank
// lines, one blank line above the section ("   CHANGING STRINGS" over "4.10. How do I ..."):
// it titles a group of the chapter's sections, as a FAQ sorts its questions. The section shows
// it, so the section makes the title two lines above it a heading; the outline plan sets the
// group's sections under it (PlanOutlineLevels). Proposes the title, no short line of text, as
// a heading has its line to itself.
static void GroupTitleAbove(const Proposer& propose, const PreHTML& section, PreHTML* previous) {
  if (previous == nullptr || !IsBlankOrMissing(previous))
    return;
  PreHTML* title = AsLine(previous->GetPrevious());
  if (title == nullptr || title->GetLineType() != kTypeUntyped ||
      title->GetIndent() <= section.GetIndent() || !IsBlankOrMissing(AsLine(title->GetPrevious())) ||
      !IsCapitalsTitle(*title))
    return;
  propose(*title, Verdict()
                      .Heading(kTypeCapitalisedHeading, LineRule::GroupTitle)
                      .ClearsFlags(kFlagShortLine));
}

void LineAnalyser::AfterHeading(int type) {
  // The rule over the heading and the title of a group of sections above it: one round,
  // settled at once.
  const bool ruleAbove = effectiveRecord_.Type() == kTypeLine;
  const bool groupTitle = !analysisPass_ && type > kTypeHeading1 && IsLevelHeadingType(type);
  if (ruleAbove || groupTitle) {
    ProposalSlots slots(line_);
    if (ruleAbove)
      Proposer(slots, fc_, "RuleAboveHeading", 0)(
          *effectiveRecord_.Line(), Verdict().Type(kTypeHeaderNull, LineRule::RuleAboveHeading));
    if (groupTitle)
      GroupTitleAbove(Proposer(slots, fc_, "GroupTitleAbove", 0), line_, previous_);
    slots.Settle(fc_, ctx_);
    if (ruleAbove)
      effectiveRecord_.Retake();
  }
  if (analysisPass_ && Policy(PolicyId::UseFirstHeadingAsTitle) != 0 &&
      ctx_.FirstHeadingText.IsEmpty()) {
    const LineWords words = WordsOf(View(line_));
    const std::string_view rest =
        words.secondColumn < 0 ? std::string_view()
                               : LeftTrimmed(View(line_)).substr(
                                     static_cast<std::size_t>(words.secondColumn));
    AssignView(ctx_.FirstHeadingText, Trimmed(rest));
  }
}

bool LineAnalyser::HeadingOrBullet() {
  // A row of numbered columns is neither a heading nor a bullet: the round of headings is
  // not asked.
  ProposalSlots slots(line_);
  Ask<Round::NumberedRows>(slots);
  if (!slots.Own().Empty()) {
    slots.Settle(fc_, ctx_);
    return false;
  }
  Ask<Round::Headings>(slots);
  const Proposal* heading = slots.Own().Pick(DecisionPart::Type);
  // A heading that is no heading of the outline (in capitals, embedded in the text) and the
  // document's title are written as they are, no bullet looked for.
  if (heading != nullptr && heading->value.role != HeadingRole::Outline) {
    slots.Settle(fc_, ctx_);
    return true;
  }
  // A line under a laid-out block is no bullet of its own, unless it left the block's rows as
  // one (BulletLeavesRows).
  const bool afterBlock = effectiveRecord_.RolledOutAsFound() && !bulletLeftRows_;
  int bullet = 0;
  if (!afterBlock && Policy(PolicyId::LookForBullets) != 0 && !IsEntryInitial())
    bullet = line_.DetectBullet(fc_, ctx_.Statistics);
  if (heading == nullptr && bullet != 0) {
    // A number refused as a step of a list leaves its rule to the bullet it is. The bullet
    // proposes in the headings' round, which took the line for no heading, and so do the blank
    // lines between it and a bullet above. Asked after the heading detectors, it ranks first
    // for the parts it proposes, as it did when it wrote after them.
    const LineRule step = slots.Own().RefusedBy("NumberedHeading", LineRule::Bullet);
    const Proposer propose(slots, fc_, "Bullet", 0);
    propose(line_, Verdict().Type(bullet, step).Text(LayoutRule::Bullet));
    ProposeBulletBlankLines(propose, bullet, line_);
  }
  slots.Settle(fc_, ctx_);
  if (heading != nullptr) {
    AfterHeading(heading->value.type);
    return true;
  }
  return bullet != 0;
}
