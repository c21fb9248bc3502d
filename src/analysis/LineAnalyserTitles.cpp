#include "analysis/LineAnalyser.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "analysis/DrawingMarks.h"
#include "analysis/LayoutRules.h"
#include "analysis/LineShapes.h"
#include "analysis/UnderlinesAndTitles.h"
#include "analysis/TextViews.h"
#include "analysis/measure/LineShape.h"
#include "analysis/measure/RuleMark.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/WordScans.h"

// ---- The document's title ----

// Whether a line is a running header: its parts set apart in columns ("LS(1)      User
// Commands      LS(1)"), standing alone between blank lines or the start.
static bool IsRunningHeader(const PreHTML& line) {
  const PreHTML* next = AsLine(line.GetNext());
  const std::string_view text = Trimmed(View(line));
  return !text.empty() && text.find(kColumnGap) != std::string_view::npos &&
         next != nullptr && IsBlankOrMissing(next);
}

// Whether the line is the document's first line of text: only blank lines above it, and at
// most one running header at the top, which a page repeats and which says nothing of how the
// document opens.
bool IsFirstText(const PreHTML& line) {
  if (LineNumberOf(line.GetStartPosition()) > kTitleLines)
    return false;
  bool headerSeen = false;
  for (const PreHTML* above = AsLine(line.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    if (IsBlankOrMissing(above))
      continue;
    if (headerSeen || !IsRunningHeader(*above))
      return false;
    headerSeen = true;
  }
  return true;
}

// Whether no title stands above the line at the top of the document: above it only blank lines,
// running headers and lines that read as no title: a sentence, text set in, a line longer than
// a title or without a letter (a rule, a running header run together). A short line that ends
// in a colon is a title ("Help on module boxstore:"). A note saved above a manual page, or its
// first section's name taken out, leaves the page opening with its sections; a title over them
// ("Frobnicator Service Manager") makes them the sections of a titled document.
bool OpensUnderNoTitle(const PreHTML& line) {
  constexpr int kSetIn = 3;  // as far in as a term's text stands, past a title's own indent
  if (LineNumberOf(line.GetStartPosition()) > kTitleLines)
    return false;
  for (const PreHTML* above = AsLine(line.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    if (IsBlankOrMissing(above) || IsRunningHeader(*above))
      continue;
    const std::string_view text = Trimmed(View(*above));
    const bool lettered = std::any_of(text.begin(), text.end(), [](char c) {
      return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
    });
    if (above->GetIndent() < kSetIn && lettered && IsShortTitle(text) &&
        !IsSentence(text, above->Characters()))
      return false;
  }
  return true;
}

// The characters of a title besides letters and digits: no formula, assignment, address or
// drawing ("urgency=medium", "<bug-tar@gnu.org>", "| Type |").
inline constexpr std::string_view kTitlePunctuation = " -,.:;'\"/()[]&?!_#+";

static bool IsTitleCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsAsciiLetterOrDigit(c) || byte >= 0x80 ||
         kTitlePunctuation.find(c) != std::string_view::npos;
}

// A line's text without the editor's mode line set at its right end after a run of blanks
// ("GNU make NEWS" of "GNU make NEWS      -*-indented-text-*-"): a note to the editor, not part
// of the title's measure.
static std::string_view WithoutModeLine(std::string_view text) {
  constexpr std::string_view kMark = "-*-";
  const std::size_t gap = text.rfind(kColumnGap);
  if (gap == std::string_view::npos)
    return text;
  const std::string_view note = Trimmed(text.substr(gap));
  if (note.size() <= 2 * kMark.size() || note.substr(0, kMark.size()) != kMark ||
      note.substr(note.size() - kMark.size()) != kMark)
    return text;
  return Trimmed(text.substr(0, gap));
}

// The heading mark of a Markdown document's title: one '#' and a blank before the title's
// text ("# User Guide"). Deeper marks ("## ") open sections, not the title.
inline constexpr std::string_view kTitleMark = "# ";

static bool OpensWithTitleMark(std::string_view text) {
  return text.substr(0, kTitleMark.size()) == kTitleMark;
}

// The keyword that names an outline document's title ("#+TITLE: User Guide"), in either case.
inline constexpr std::string_view kTitleKeyword = "#+title:";

static bool OpensWithTitleKeyword(std::string_view text) {
  return StartsWithNoCase(text, kTitleKeyword);
}

// A title's text without its heading mark or keyword ("User Guide" of "# User Guide" and of
// "#+TITLE: User Guide").
static std::string_view WithoutTitleMark(std::string_view text) {
  if (OpensWithTitleKeyword(text))
    return Trimmed(text.substr(kTitleKeyword.size()));
  return OpensWithTitleMark(text) ? Trimmed(text.substr(kTitleMark.size())) : text;
}

// How a title may end: as a title does, or also with the colon of a line that introduces the
// whole document below it ("Help on module json:").
enum class TitleEnd { Plain, Colon };

// Whether text reads as a title: it opens with a letter or digit, holds only the characters of
// titles, no run of blanks that sets columns apart, two words of letters at least (not a
// document number such as "RFC:  791"), and ends with no stop, colon or comma that a sentence
// or a label ends with (a colon where end allows it).
// The bytes of the UTF-8 character at the start of text when it is a letter of a script
// written without blanks between its words (kana, CJK ideographs); 0 for any other.
static std::size_t UnspacedLetterBytes(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() < 3 || byte(0) < 0xE3 || byte(0) > 0xE9 || (byte(1) & 0xC0) != 0x80 ||
      (byte(2) & 0xC0) != 0x80)
    return 0;
  const char32_t code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) ? 3 : 0;
}

static bool ReadsAsTitle(std::string_view text, TitleEnd end = TitleEnd::Plain) {
  if (text.empty() || !(IsAsciiLetterOrDigit(text.front()) ||
                        static_cast<unsigned char>(text.front()) >= 0x80))
    return false;
  // A title in full-width forms ends as the same title in ASCII, and its words stand apart by
  // ideographic spaces.
  const std::u32string_view endings = end == TitleEnd::Colon ? U".,;" : U".:,;";
  if (!std::all_of(text.begin(), text.end(), IsTitleCharacter) ||
      text.find(kColumnGap) != std::string_view::npos ||
      endings.find(NarrowEnd(text)) != std::u32string_view::npos)
    return false;
  // A script written without blanks between its words holds a word in about every two of its
  // letters: three of them make a title of words ("程序使用指南"), as two words apart do.
  constexpr int kUnspacedLettersOfWords = 3;
  int words = 0;
  int unspaced = 0;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool high = static_cast<unsigned char>(c) >= 0x80;
    const std::size_t blank = high ? BlankBytesAt(text, i) : 0;
    if (blank > 0) {
      inWord = false;
      i += blank - 1;
      continue;
    }
    if (high && UnspacedLetterBytes(text.substr(i)) > 0) {
      ++unspaced;
      words += inWord ? 0 : 1;
      inWord = true;
      i += 2;
      continue;
    }
    const bool letter = IsAsciiLetter(c) || high;
    words += letter && !inWord ? 1 : 0;
    inWord = letter;
  }
  return words >= 2 || unspaced >= kUnspacedLettersOfWords;
}

// Whether title, starting at indent, fits a page of the given width as a title does: shorter
// than three quarters of it (a longer line is a sentence), and set at the
// margin or about the middle, its middle within a sixth of the page's middle (a block set at
// the right, "UCSB Computer" over an address, is no title).
// A longer line is a title still when it is set in and centred, on the running text between
// its margin and its edge or on the page within a twelfth of it ("Introduction to the bug
// control and manipulation mailserver" set in by 10 on a page of 74): a sentence is not.
// Where the lines under it show a title (names alone between blank lines under it), a longer
// line at the margin is one too, up to the page's width (TitleWidth::Page).
// How long a title is, is read in its characters: a title in wide characters (a CJK title, or
// Latin letters in full-width forms) takes twice their columns and is no longer a title for
// it; where it stands (at the margin, about the middle) is read in the columns it shows.
enum class TitleWidth { Measured, Page };

static bool StandsAsTitle(const FileControl& fc, int indent, std::string_view title,
                          const CharacterSet& characters,
                          TitleWidth shown = TitleWidth::Measured) {
  constexpr int kMarginIndent = 4;
  const int pageWidth = fc.GetInt(PolicyId::PageWidth);
  const int width = ColumnsOf(title, characters);
  const int length = HoldsHighByte(title.data(), title.size()) ? characters.Count(title) : width;
  if (4 * length >= 3 * pageWidth) {
    if (shown == TitleWidth::Page && indent <= kMarginIndent && length < pageWidth)
      return true;
    const FileControl::RecognisedHeadings& measure = fc.GetRecognisedHeadings();
    return (measure.textEdge > 0 &&
            CentredOnRunningText(measure.textMargin, measure.textEdge, indent, width)) ||
           (indent > kMarginIndent && width < pageWidth &&
            12 * std::abs(2 * indent + width - pageWidth) <= pageWidth);
  }
  return indent <= kMarginIndent || std::abs(2 * indent + width - pageWidth) <= pageWidth / 3;
}

// A note saved above a document leaves the line below it its first text.
bool IsFirstTextUnderANote(const PreHTML& line) {
  const PreHTML* note = AsLine(line.GetPrevious());
  if (LineNumberOf(line.GetStartPosition()) > kTitleLines || note == nullptr ||
      !IsBlankOrMissing(note))
    return false;
  while (note != nullptr && IsBlankOrMissing(note))
    note = AsLine(note->GetPrevious());
  return note != nullptr && IsBlankOrMissing(AsLine(note->GetPrevious())) &&
         IsSentence(Trimmed(View(*note)), note->Characters()) && IsFirstText(*note);
}

// Whether the line below a line under a note stands at its indent in the same case, capitals or
// not ("CONFIG_DEVTMPFS" over "CONFIG_SIGNALFD", "R: read by the server" over "W: written by
// the client"): lines alike under a sentence are what the sentence introduces, not a title over
// its subtitle ("JPEG XR" over "Photographic Still Image File Format").
static bool HasLineAlikeBelow(const PreHTML& line) {
  const PreHTML* next = AsLine(line.GetNext());
  return !IsBlankOrMissing(next) && next->GetIndent() == line.GetIndent() &&
         IsCapitalsTitle(*next) == IsCapitalsTitle(line);
}

// Whether a line has the shape of the document's title: its first line of text (only blank
// lines above it), read as a title and set at the margin or about the middle ("GNU make NEWS",
// "X Display Manager Control Protocol", a centred "Kerberos Version 5, Release 1.20"), untyped
// so far. The user's own "no" to a first line as heading holds.
// type is the line's type as the caller reads it: a detector of a round reads a neighbour's
// type as the round has it (Proposer::TypeOf).
static bool HasTitleShape(const FileControl& fc, const PreHTML& line, int type,
                          TitleEnd end = TitleEnd::Plain,
                          TitleWidth shown = TitleWidth::Measured) {
  // Both tests of the first text take a line among the document's first kTitleLines alone:
  // most lines stand below them and are refused before anything else of theirs is read.
  if (LineNumberOf(line.GetStartPosition()) > kTitleLines)
    return false;
  if (fc.IsSet(PolicyId::UseFirstLineAsHeading) || line.HasFlag(kFlagMailHeader) ||
      line.HasFlag(kFlagUserRegion) || !(type == kTypeUntyped || type == kTagNone) ||
      !(IsFirstText(line) || (IsFirstTextUnderANote(line) && !HasLineAlikeBelow(line))))
    return false;
  const std::string_view title = WithoutTitleMark(WithoutModeLine(Trimmed(View(line))));
  return ReadsAsTitle(title, end) &&
         StandsAsTitle(fc, line.GetIndent(), title, line.Characters(), shown);
}

static bool HasTitleShape(const FileControl& fc, const PreHTML& line) {
  return HasTitleShape(fc, line, line.GetLineType());
}

// Whether a line below a title goes on with the title's block without running on from it as a
// sentence would: set in further than the title or opening with a capital ("  History of
// user-visible changes." and "  19 January 2020" below "GNU make NEWS"), and setting no
// columns apart (not the header block of a memo, "Request for Comments: 1002      March,
// 1987").
// A line centred on the title's middle goes on with it whatever it opens with ("A Guide to the
// Box Store" over "and the Keeping of Its Ledgers").
static bool GoesOnWithTitle(const PreHTML& title, const PreHTML& line) {
  constexpr int kMiddleSlack = 2;
  const std::string_view text = Trimmed(View(line));
  if (text.empty() || text.find(kColumnGap) != std::string_view::npos)
    return false;
  const int middles =
      2 * title.GetIndent() + ColumnsOf(Trimmed(View(title)), title.Characters()) -
      (2 * line.GetIndent() + ColumnsOf(text, line.Characters()));
  return line.GetIndent() > title.GetIndent() || line.GetLineView().first.IsUpper() ||
         (title.GetIndent() > 0 && line.GetIndent() > 0 && std::abs(middles) <= kMiddleSlack);
}

// The rule that makes a line of a title's shape the document's title: its heading mark or title
// keyword, when it has one, says so.
static LineRule TitleRuleOf(const PreHTML& title) {
  const std::string_view text = Trimmed(View(title));
  return OpensWithTitleMark(text) || OpensWithTitleKeyword(text) ? LineRule::MarkedTitleAtTop
                                                                 : LineRule::TitleAtTop;
}

// The verdict on a line above that becomes the document's title: a heading at the first level,
// written as one.
static constexpr Verdict TitleAbove(LineRule rule) {
  return Verdict().Heading(kTypeUnderlinedHeading1, rule);
}

// The title at the head of a block of one or two lines that ends at this blank line or page
// break: the block's end is known only once it is read, so the line that ends it proposes the
// title above it as a heading.
void LineAnalyser::TitleOverEndedBlock(const Proposer& propose) const {
  constexpr int kBlockLines = 2;
  PreHTML* below = previous_;
  for (int n = 0; n < kBlockLines && !IsBlankOrMissing(below); ++n) {
    PreHTML* title = AsLine(below->GetPrevious());
    if (title == nullptr || IsBlankOrMissing(title))
      return;
    // The round's first row: no proposal of the round stands before it.
    if (HasTitleShape(fc_, *title)) {
      for (const PreHTML* line = below; line != title; line = AsLine(line->GetPrevious())) {
        if (!GoesOnWithTitle(*title, *line))
          return Refused(propose, *title, "a title's shape, but a line of its block goes on "
                                          "with no title");
      }
      return propose(*title, TitleAbove(TitleRuleOf(*title)));
    }
    below = title;
  }
}

// The fewest digits of a year in a date line ("12 March 2003", "2003-03-12").
inline constexpr int kYearDigits = 4;

// Whether text holds a date or a version: a run of exactly four digits (a year) or a number
// with a dot between two digits ("1.4").
static bool HoldsDateOrVersion(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsAsciiDigit(text[i]))
      continue;
    std::size_t end = i;
    while (end < text.size() && IsAsciiDigit(text[end]))
      ++end;
    const bool version = end + 1 < text.size() && text[end] == '.' && IsAsciiDigit(text[end + 1]);
    if (version || end - i == kYearDigits)
      return true;
    i = end;
  }
  return false;
}

// Whether a line is one of the short lines of a manual's front matter: below half the page
// width, ending no sentence and setting no columns apart (an author, an address, a date).
static bool IsShortFrontText(const FileControl& fc, std::string_view text,
                             const CharacterSet& characters) {
  return !text.empty() && 2 * CharacterCount(text) < fc.GetInt(PolicyId::PageWidth) &&
         !EndsSentence(text, characters) && text.find(kColumnGap) == std::string_view::npos;
}

// Whether text is a row of one character that may underline: what may make the block above it
// an underlined title block.
static bool IsRowText(std::string_view text) {
  constexpr std::size_t kShortestRow = 3;
  constexpr std::string_view kRowMarks = "*=-~_";
  return text.size() >= kShortestRow && kRowMarks.find(text[0]) != std::string_view::npos &&
         text.find_first_not_of(text[0]) == std::string_view::npos;
}

// The title of a manual over its front matter: the first line of text, of a title's shape,
// over a few short lines (an author, an address), rules and blank lines, the last of which,
// this line, gives a date or a version ("  The Box Store Keeper's Guide" over "  Anna Lind,
// anna@example.org" over "  v1.4, 12 March 2003"). The front matter may run straight into
// the abstract below it, so the date line, not the end of the block, shows the title; it ends
// the front matter when a blank line or the abstract follows it. Another short line below it
// goes on with the block, and a row under it may underline the whole block as one title
// ("What's New in 3.12" over "(since 3.11)" over "Released on 2023-10-02" over "====="), which
// the underline decides. The date line proposes the title as a heading.
void LineAnalyser::DateUnderFrontMatter(const Proposer& propose) const {
  const std::string_view text = Trimmed(View(line_));
  if (!IsShortFrontText(fc_, text, line_.Characters()) || !HoldsDateOrVersion(text))
    return;
  // A message's "Date:" under another line of its header dates the message; the line above the
  // header (a mailbox's "From " line) is no title. The line itself is measured as a header
  // after this round: its name is read here.
  if (previous_ != nullptr && previous_->HasFlag(kFlagMailHeader) &&
      StartsWithNoCase(text, "Date:"))
    return Refused(propose, "a date line of a mail header, under another of its lines");
  if (next_ != nullptr && !IsBlankOrMissing(next_)) {
    const std::string_view below = Trimmed(View(*next_));
    if (IsRowText(below) || IsShortFrontText(fc_, below, next_->Characters()))
      return Refused(propose, "a date or version line, but the front matter goes on below it");
  }
  PreHTML* above = previous_;
  for (int n = 0; n < kFrontLines && above != nullptr; ++n, above = AsLine(above->GetPrevious())) {
    if (HasTitleShape(fc_, *above, propose.TypeOf(*above)))
      return propose(*above, TitleAbove(LineRule::TitleOverFrontMatter));
    if (!IsBlankOrMissing(above) && !above->HasFlag(kFlagRuleLine) &&
        !IsShortFrontText(fc_, Trimmed(View(*above)), above->Characters()))
      return Refused(propose, "a date or version line under a line of no front matter");
  }
  Refused(propose, "a date or version line with no title's shape above its front matter");
}

// Whether a line is a name alone between blank lines, as an author's stands under a title: a
// short line of two words or more, each capitalised ("Jeffrey Friedberg"), ending no sentence.
static bool IsNameApart(const FileControl& fc, const PreHTML& line) {
  const std::string_view text = Trimmed(View(line));
  return IsBlankOrMissing(AsLine(line.GetPrevious())) &&
         IsBlankOrMissing(AsLine(line.GetNext())) && IsShortFrontText(fc, text, line.Characters()) &&
         ReadsAsTitle(text) && IsTitleCaseText(text, line.Characters());
}

// The first line of text over names alone between blank lines, its authors ("Extending X for
// Double-Buffering, Multi-Buffering, and Stereo" over "Jeffrey Friedberg" over "Larry
// Seiler"): the names show the line above them to be the title, however long, up to the
// page's width. Each name proposes the title above it, until one is taken.
void LineAnalyser::NameUnderTitle(const Proposer& propose) const {
  if (IsBlankOrMissing(&line_) || !IsBlankOrMissing(next_) || !IsNameApart(fc_, line_))
    return;
  for (PreHTML* above = previous_; above != nullptr; above = AsLine(above->GetPrevious())) {
    if (IsBlankOrMissing(above))
      continue;
    if (IsFirstText(*above)) {
      if (!HasTitleShape(fc_, *above, propose.TypeOf(*above), TitleEnd::Plain, TitleWidth::Page))
        return Refused(propose, "a name apart under a first line of text of no title's shape");
      return propose(*above, TitleAbove(LineRule::TitleOverAuthors));
    }
    if (!IsNameApart(fc_, *above))
      return Refused(propose, "a name apart under a line that is no name apart");
  }
}

// A row of one character directly under the document's title at the top, from the title's
// start, or before it, to its end or beyond ("The Box Store Handbook" over forty '*'): the
// title's underline, drawn longer than the title. The title above the row is made the
// document's title (TitleAbove), and the row goes with it.
void LineAnalyser::RowUnderTitleAtTop(const Proposer& propose) const {
  constexpr std::string_view kRowMarks = "*=-~";
  PreHTML* title = previous_;
  const std::string_view row = Trimmed(View(line_));
  if (title == nullptr || row.empty() || kRowMarks.find(row.front()) == std::string_view::npos ||
      !line_.HasFlag(kFlagRuleLine))
    return;
  if (line_.GetIndent() > title->GetIndent() || line_.GetLineLength() < title->GetLineLength())
    return;
  LineRule rule = LineRule::None;
  if (HasTitleShape(fc_, *title))
    rule = TitleRuleOf(*title);
  else if (IsTitleOverRowAboveSections(*title))
    rule = LineRule::TitleOverLongerRow;
  else
    return;
  propose(*title, Verdict().Heading(kTypeUnderlinedHeading1, rule).ClearsFlags(kFlagMailHeader));
  propose(line_, Verdict().Type(kTypeHeaderNull, LineRule::RowUnderTitleAtTop));
}

// Whether title, over this line, a row longer than itself, is the document's title wherever it
// starts: no heading stands above it, a blank line or nothing is directly above it and below
// the row, and it reads as a title and stands as one ("The Box Store Handbook" over forty '='
// under a note on the file's origin, or under a long run of blank lines). A sentence or a run of
// blank lines above the title says nothing of its rank; the row drawn past its end for it
// alone, above every section, does. The title of a table's columns has its rows directly under
// its rule, and a line taken for anything else is no title.
// Whether the document opens with line, or with a note of a few lines of text above it: above
// it only blank lines, and above them at most a note of text that sets no title (a short line
// that ends no sentence), with only blank lines above the note, up to the document's first
// line. The walks are bounded: a line deeper in a document is refused at once.
static bool OpensDocumentUnderNote(const PreHTML& line) {
  constexpr int kBlankReach = 100;
  constexpr int kNoteLines = 4;
  const PreHTML* above = AsLine(line.GetPrevious());
  const PreHTML* top = &line;
  int n = 0;
  for (; above != nullptr && IsBlankOrMissing(above); ++n, above = AsLine(above->GetPrevious())) {
    if (n == kBlankReach)
      return false;
    top = above;
  }
  for (int note = 0; above != nullptr && !IsBlankOrMissing(above);
       ++note, above = AsLine(above->GetPrevious())) {
    const std::string_view text = Trimmed(View(*above));
    if (note == kNoteLines || (IsShortTitle(text) && !EndsSentence(text, above->Characters())))
      return false;
    top = above;
  }
  for (; above != nullptr; ++n, above = AsLine(above->GetPrevious())) {
    if (n == kBlankReach || !IsBlankOrMissing(above))
      return false;
    top = above;
  }
  // The walk ends at the document's first line, not at the first line the window still holds.
  return LineNumberOf(top->GetStartPosition()) == 1;
}

bool LineAnalyser::IsTitleOverRowAboveSections(const PreHTML& title) const {
  const HeadingState& state = HeadingStateOf(fc_);
  if (state.lastHeadingType != 0 || state.headingAccepted != 0 ||
      state.underlinedHeadings != 0 || !OpensDocumentUnderNote(title))
    return false;
  if (line_.GetLineLength() <= title.GetLineLength() || !IsBlankOrMissing(next_) ||
      !IsBlankOrMissing(AsLine(title.GetPrevious())) || !IsUntyped(title.GetLineType()) ||
      title.HasFlag(kFlagMailHeader) || title.HasFlag(kFlagUserRegion) ||
      fc_.IsSet(PolicyId::UseFirstLineAsHeading))
    return false;
  const std::string_view text = Trimmed(View(title));
  return ReadsAsTitle(text) &&
         StandsAsTitle(fc_, title.GetIndent(), text, title.Characters());
}

// A title centred under a rule that closes the section above it, with a blank line under the
// title ("~~~~" over "     Lesson 1.2:  LEAVING THE EDITOR" over a blank line): each section
// of a tutorial or a guide set out so opens with its title, whether in capitals, numbered in
// its words or neither: the line is proposed as a title (TitleAbove), the heading
// the state saw last. The rule stays a drawn rule, the end of the section before.
void LineAnalyser::LineUnderRule(const Proposer& propose) const {
  if (Type() != kTypeUntyped || previous_ == nullptr || previous_->GetLineType() != kTypeLine ||
      line_.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  const int pageWidth = Policy(PolicyId::PageWidth);
  // The line under the title is the cheaper test: the title's shape is tested for the note.
  if (!IsBlankOrMissing(next_)) {
    if (NotesWhy(ctx_) && IsTitleUnderRule(*previous_, line_, pageWidth))
      Refused(propose, "a title centred under a closing rule, with a line directly under it",
              LineRule::TitleUnderRule);
    return;
  }
  if (!IsTitleUnderRule(*previous_, line_, pageWidth))
    return;
  if (tracker_->Allows(Permission::UnderlinedHeadings) == 0)
    return Refused(propose, "a title under a rule where underlined headings are not allowed",
                   LineRule::TitleUnderRule);
  propose(line_, TitleAbove(LineRule::TitleUnderRule)
                     .Moves(HeadingMove::Taken, 0)
                     .ClearsFlags(kFlagMailHeader));
}

// The line is the document's title: it has a title's shape and stands over a blank line or a
// page break, or it names itself the title with the keyword of an outline document, whatever
// settings lines follow it.
void LineAnalyser::LineAtTop(const Proposer& propose) const {
  if (!HasTitleShape(fc_, line_))
    return;
  const std::string_view text = Trimmed(View(line_));
  if (IsInfoNodeHeader(text))
    return Refused(propose, "the header of a node of an Info manual", LineRule::TitleAtTop);
  if (!IsPageBreakOrBlank(next_) && !OpensWithTitleKeyword(text)) {
    // A row under the title is the underline's to weigh.
    if (!next_->GetLineView().ruleMark.IsRow())
      Refused(propose, "a title's shape at the top, over a line of text", LineRule::TitleAtTop);
    return;
  }
  propose(line_, Verdict()
                     .Heading(kTypeUnderlinedHeading1, TitleRuleOf(line_))
                     .As(HeadingRole::Title));
}

// The first line of text ending in a colon, over a blank line, is the title when the text
// below the blank line, this line, opens no running text that the line would address, as
// "Dear all:" addresses a letter: this line is set in further than the title, or is in
// capitals, or opens with no capital ("NAME" or "class Box(object)" under "Help on module
// box:"). The title of a contents list ("Table of contents:") is left to its list. This line
// proposes the title as a heading.
void LineAnalyser::TextUnderIntroduction(const Proposer& propose) const {
  PreHTML* title = AsLine(previous_->GetPrevious());
  if (title == nullptr || IsBlankOrMissing(title) || Trimmed(View(*title)).back() != ':' ||
      !HasTitleShape(fc_, *title, propose.TypeOf(*title), TitleEnd::Colon))
    return;
  if (IsContentsTitle(View(*title)))
    return Refused(propose, *title, "a title ending in a colon that a contents list goes by: "
                                    "left to its list", LineRule::TitleAtTop);
  const std::string_view text = Trimmed(View(line_));
  if (line_.GetIndent() <= title->GetIndent() && line_.GetLineView().first.IsUpper() &&
      AnyCharacter(text, line_.Characters(), [](Character c) { return c.IsLower(); }))
    return Refused(propose, *title, "a title ending in a colon over running text that it "
                                    "addresses");
  propose(*title, TitleAbove(LineRule::TitleAtTop));
}

// The text of a title line without the help-file tags at its right ("Opening a session" of
// "Opening a session\t\t*bells-open*"); nothing when it holds tags alone.
static std::string_view TitleBeforeTags(std::string_view text) {
  text = Trimmed(text);
  return Trimmed(text.substr(0, TrailingTagsStart(text)));
}

// A title directly under a rule of '=' drawn across the page, the rule set apart from the text
// above it by a blank line and the title by a blank line below it, with the tags it may carry
// set at its right ("=====" over "Opening a session\t\t*bells-open*"): the section title of a
// help file, whose rule opens the section. The title starts with a capital, holds small
// letters (titles in capitals are left to the capitals tests), reads as a title, no sentence
// nor label, and sets no columns apart.
void LineAnalyser::LineUnderRuleOfEquals(const Proposer& propose) const {
  constexpr int kShortestRule = 40;
  if (effective_ == nullptr || effective_ != previous_ || effectiveRecord_.Type() != kTypeLine ||
      !effective_->HasFlag(kFlagRuleLine) || !IsBlankOrMissing(next_) ||
      effective_->GetIndent() != line_.GetIndent() ||
      !IsBlankOrMissing(AsLine(effective_->GetPrevious())))
    return;
  const RuleMark& row = effective_->GetLineView().ruleMark;
  if (!row.IsPlainRow() || row.mark != U'=')
    return;
  if (row.run < kShortestRule)
    return Refused(propose, "a line under a rule of '=' too short to cross the page",
                   LineRule::TitleUnderRuleOfEquals);
  const std::string_view title = TitleBeforeTags(View(line_.GetTidy()));
  if (!IsShortTitle(title) || !line_.GetLineView().OpeningOf(title).IsUpper() ||
      !AnyCharacter(title, line_.Characters(), [](Character c) { return c.IsLower(); }) ||
      std::string_view(".:,;").find(title.back()) != std::string_view::npos ||
      title.find('\t') != std::string_view::npos)
    return Refused(propose, "a line under a rule of '=' that reads as no title: long, not "
                            "capitalised with small letters, or ending in a stop");
  const std::string_view word = FirstWord(title);
  TextString candidate;
  candidate.AssignBytes(word.data(), static_cast<int>(word.size()));
  constexpr int kEqualsLevelHint = 1;
  const int type = line_.UnderlinedHeadingCandidate(fc_, ctx_, candidate, kEqualsLevelHint);
  if (!IsUnderlinedHeadingType(type))
    return Refused(propose, "a title under a rule of '=' that the underlined heading test "
                            "refused");
  propose(line_, Verdict()
                     .Heading(type, LineRule::TitleUnderRuleOfEquals)
                     .As(HeadingRole::Outline)
                     .Moves(HeadingMove::Underlined, kEqualsLevelHint + 1));
}

// The words inside a line of a box drawn with mark ("*   The Harbour Notes   *"), trimmed;
// nothing when the line is no side of the box whose edge is edge: it stands at the edge's
// indent, as long as the edge, and opens and closes with the mark.
static std::optional<std::string_view> BoxedWords(const PreHTML* side, const PreHTML& edge,
                                                  char mark) {
  if (!IsBoxSide(side, edge, mark))
    return std::nullopt;
  const std::string_view text = Trimmed(View(*side));
  return Trimmed(text.substr(1, text.size() - 2));
}

// Whether the words inside a box drawn with mark read as a title: letters, no columns set
// apart, no mark of a drawing nor the box's mark between blanks (the stroke between cells),
// and no stop, colon or comma that ends a sentence or a label ("PLEASE READ THE CHANGES
// BELOW." is a notice).
static bool ReadsAsBoxedTitle(std::string_view words, char mark,
                              const CharacterSet& characters) {
  constexpr std::size_t kLongestTitle = 60;
  const char stroke[] = {' ', mark, ' '};
  return !words.empty() && words.size() <= kLongestTitle &&
         words.find(std::string_view(stroke, 3)) == std::string_view::npos &&
         AnyCharacter(words, characters, [](Character c) { return c.IsLetter(); }) &&
         words.find(kColumnGap) == std::string_view::npos &&
         words.find('|') == std::string_view::npos && !HoldsDrawingMark(words) &&
         std::string_view(".:,;").find(words.back()) == std::string_view::npos;
}

// A title inside a box drawn with '*' or '#', set apart by blank lines: a row of the mark, a
// line or a few between marks at the row's ends, the same row again ("*****" over "*  The
// Harbour Notes  *" over "*****"), the lines inside holding one or two lines of words that
// read as a title, the others blank. The box is the author's banner over a section, as an
// underline is: the line of words is a heading of the mark's kind, its second line joined
// into it, and the rows and the marks stay as typed. A box with more lines of words, columns
// or marks of a drawing inside stays a drawing. The bottom row proposes the title, when it is
// read; the user's own "no" to underlined headings holds.
void LineAnalyser::BoxBottomRow(const Proposer& propose) const {
  constexpr int kInsideLines = 4;
  constexpr int kShortestEdge = 5;
  const std::string_view edge = Trimmed(View(line_));
  if (static_cast<int>(edge.size()) < kShortestEdge || (edge[0] != '*' && edge[0] != '#') ||
      edge.find_first_not_of(edge[0]) != std::string_view::npos || !IsBlankOrMissing(next_))
    return;
  if (fc_.Switches().underlinedHeadings.RuledOut())
    return Refused(propose, "a box's bottom row, and the user expects no underlined headings");
  if (tracker_->Allows(Permission::UnderlinedHeadings) == 0)
    return Refused(propose, "a box's bottom row where underlined headings are not allowed");
  const char mark = edge[0];
  PreHTML* words[2] = {};
  int wordLines = 0;
  int inside = 0;
  PreHTML* side = previous_;
  for (; inside < kInsideLines; ++inside, side = AsLine(side->GetPrevious())) {
    const std::optional<std::string_view> text = BoxedWords(side, line_, mark);
    if (!text)
      break;
    if (text->empty())
      continue;
    if (wordLines == 2 || !ReadsAsBoxedTitle(*text, mark, line_.Characters()))
      return Refused(propose, "a box whose words are more than two lines or read as no title");
    words[wordLines++] = side;
  }
  if (wordLines == 0)
    return;
  if (side == nullptr || side->GetIndent() != line_.GetIndent() ||
      Trimmed(View(*side)) != edge || !IsBlankOrMissing(AsLine(side->GetPrevious())))
    return Refused(propose, "words between a box's marks with no like row over them set apart",
                   LineRule::BoxedTitle);
  // The lines of words were found from the bottom up.
  PreHTML& title = *words[wordLines - 1];
  const std::string_view word = FirstWord(*BoxedWords(&title, line_, mark));
  TextString candidate;
  candidate.AssignBytes(word.data(), static_cast<int>(word.size()));
  const int hint = UnderlineLevelHint(mark);
  const int type = title.UnderlinedHeadingCandidate(fc_, ctx_, candidate, hint);
  if (!IsUnderlinedHeadingType(type))
    return Refused(propose, title, "a title in a box that the underlined heading test refused");
  propose(title, Verdict()
                     .Heading(type, LineRule::BoxedTitle)
                     .Moves(HeadingMove::Underlined, hint + 1)
                     .ClearsFlags(kFlagShortLine));
  if (wordLines == 2) {
    JoinInto(title, *words[0]);
    propose(*words[0],
            Verdict().Type(kTypeNull, LineRule::BoxedTitleLine).Text(LayoutRule::Heading));
  }
}
