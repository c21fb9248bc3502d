#include "analysis/CodeListings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "analysis/CodeLine.h"
#include "analysis/LineAnalyser.h"
#include "analysis/LineShapes.h"
#include "analysis/SourceShapes.h"
#include "analysis/TextViews.h"
#include "analysis/measure/RuleMark.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"

// ---- Steps 30-41: code, listings, command lines and examples ----

// Blank lines a piece of program source left open may hold in a row.
static constexpr int kBlankLinesInCode = 3;

// Whether this pass marks lines of code.
bool LineAnalyser::LooksForCode() const {
  return tracker_->Allows(Permission::CodeSamples) != 0 && detectors_.codeSamples &&
         !analysisPass_ && fc_.Switches().codeSamples.on;
}

// Whether a line with text belongs to the program source left open above it: it stands
// deeper than the line that opened it, or, at that line's column, is source itself (a closing
// '}') or goes on with a comment ("*/", "* text"). Prose at the opening column stays prose: a
// block whose '}' the text never shows leaves the text after it alone.
bool LineAnalyser::ContinuesCode(const CodeNesting& open) const {
  const int indent = current_.Indent();
  if (indent != open.indent)
    return indent > open.indent;
  if (open.inComment && View(work_.leftTrimmed).starts_with('*'))
    return true;
  return LooksLikeSourceCode(line_.GetTidy(), false);
}

LineSpan LineAnalyser::BlankLinesAbove(int count) const {
  LineSpan blanks = LineSpan::Under(line_);
  PreHTML* blank = previous_;
  for (int above = 1; above <= count && blank != nullptr && blank->GetLineType() == kTypeBlank;
       ++above, blank = AsLine(blank->GetPrevious()))
    blanks.Add(above);
  return blanks;
}

// The verdict on a blank line inside a piece of program source: kept with its lines.
static constexpr Verdict kBlankInCode =
    Verdict().Kept(LayoutStrength::Code, LayoutRule::BlankInCode);

static bool IsFormFeedLine(const PreHTML* line) { return line != nullptr && View(*line) == "\f"; }

// A piece of program source whose "/*" comment or '{' block is still open goes on over
// blank lines, over a page break (the page's last line, the form feed and the next page's
// first line) and over the prose of its comments: such a line is code whatever it looks like,
// and the analysis of a line with text ends here. A blank line and a line of the page break
// only carry the nesting on; the blank lines after a page break stay with the page's head.
// More than kBlankLinesInCode blank lines in a row end the source, unless a page break
// follows them: a page that ends inside the source fills its foot with blank lines.
// The line taken as code is proposed as such, and the blank lines above it inside the source
// are proposed as kept with it, one span.
void LineAnalyser::OpenSource(const Proposer& propose) const {
  if (!LooksForCode() || line_.GetTaggedType() != kTagNone || InUserRegion())
    return;
  CodeNesting nesting = previous_->GetCodeNesting();
  if (HoldsBlanksAlone(View(line_))) {
    ++nesting.blanks;
    line_.SetCodeNesting(nesting);
    return;
  }
  if (IsFormFeedLine(&line_) || IsFormFeedLine(next_) || IsFormFeedLine(previous_)) {
    nesting.blanks = 0;
    nesting.pageBreak = true;
    line_.SetCodeNesting(nesting);
    return;
  }
  if (nesting.blanks > kBlankLinesInCode || !ContinuesCode(nesting))
    return Refused(propose, "under program source left open, a line that goes on with no "
                            "code of it, or after too many blank lines");
  propose(line_, Verdict()
                     .Type(kTypeUntyped, LineRule::OpenCode)
                     .Proposed(LayoutStrength::Code, LayoutRule::OpenCode)
                     .SetsFlags(kFlagSampleCode));
  if (!nesting.pageBreak) {
    if (const LineSpan blanks = BlankLinesAbove(nesting.blanks); !blanks.Empty())
      propose(blanks, kBlankInCode);
  }
  FollowCodeNesting(nesting, View(line_.GetTidy()));
  nesting.blanks = 0;
  nesting.pageBreak = false;
  if (nesting.braces > 0 || nesting.inComment)
    line_.SetCodeNesting(nesting);
}

// The lines a fenced listing may hold: a listing, its fences and the blank line above it
// stay inside the window while the closing fence is analysed.
static constexpr int kFencedListingReach = 30;

// The character a fence of a listing is drawn with, when the line's rule mark is a row of ten
// or more of one mark alone; else 0. Rows of '*' and '#' are left out: they are the edges of
// the boxes and banners drawn round text and titles, the frame of a comment in a script.
static char32_t FenceCharacter(const RuleMark& rule) {
  constexpr int kShortestFence = 10;
  if (!rule.IsPlainRow() || rule.run < kShortestFence || rule.mark == U'*' || rule.mark == U'#')
    return 0;
  return rule.mark;
}

// Whether a line holds text the analysis kept whole: no line joined into another, no
// directive, nothing the user marked as a region of their own.
static bool HoldsKeptText(const PreHTML& line) {
  const int type = line.GetLineType();
  return type != kTypeNull && type != kTypeIgnored && line.GetTaggedType() == kTagNone &&
         !line.HasFlag(kFlagUserRegion | kFlagUserHtml);
}

// Whether a line between two fences of a rule may be a line of a listing: it holds text the
// analysis kept whole and no run of two blanks inside its text, which would set the columns of
// a table or the parts of a drawing apart.
static bool MayBeListingLine(const PreHTML& line) {
  return HoldsKeptText(line) && line.GetLineView().trimmed.find("  ") == std::string_view::npos;
}

// What a line above a closing fence is to the listing the fence may close.
enum class ListingLine { Inside, Opening, Breaks };

// The lines of a listing: those between the fences from the bottom up, then the opening fence.
using ListingLines = std::array<PreHTML*, kFencedListingReach + 1>;

// Walks up from the line above closing, the candidate closing fence, while isLine calls each
// line Inside, to the line it calls Opening. Returns the number of lines between the fences
// (listing holds them, then the opening fence at listing[count]); 0 when a line Breaks the
// listing, the window runs out before an opening fence, no line stands between the fences, or
// the opening fence lies farther up than kFencedListingReach lines (a bound that keeps the
// walk short on every line that looks like a fence).
template <typename IsListingLine>
static int GatherListing(const PreHTML& closing, ListingLines& listing, IsListingLine isLine) {
  int count = 0;
  for (PreHTML* above = AsLine(closing.GetPrevious()); above != nullptr && count < kFencedListingReach;
       above = AsLine(above->GetPrevious())) {
    switch (isLine(std::as_const(*above))) {
      case ListingLine::Inside:
        listing[count++] = above;
        continue;
      case ListingLine::Opening:
        if (count == 0)
          return 0;
        listing[count] = above;
        return count;
      case ListingLine::Breaks:
        return 0;
    }
  }
  return 0;
}

// Makes the gathered lines of a listing, its opening fence and its closing fence one block of
// program text, each line as written; blank lines between the fences stay blank lines. The
// lines above the closing fence are proposed as two runs, those with text and the blank ones,
// then the closing fence, noted as one that closed a listing where closes is set: a round of
// the listing's own, named name, settled at once, as the steps after the line read what it
// decided.
static void MarkListing(FileControl& fc, Context& ctx, const ListingLines& listing, int count,
                        PreHTML& closing, const char* name, LineRule lineRule,
                        LayoutRule layoutRule, bool closes) {
  LineSpan text = LineSpan::Under(closing);
  LineSpan blank = LineSpan::Under(closing);
  for (int i = 0; i <= count; ++i) {
    // The listing's lines lie directly over one another, the nearest first.
    (listing[i]->GetLineType() == kTypeBlank ? blank : text).Add(i + 1);
  }
  // Each line of the listing, its fences among them, is code, and neither a rule nor an
  // underlined title.
  const unsigned noTitle = kFlagRuleLine | kFlagUnderlined;
  const Verdict codeLine = CodeLine(lineRule, layoutRule).ClearsFlags(noTitle);
  DecideAtOnce(text, fc, ctx, name, [&](const Proposer& propose) {
    propose(text, codeLine);
    if (!blank.Empty())
      propose(blank, Verdict()
                         .Kept(LayoutStrength::Code, layoutRule)
                         .ClearsFlags(noTitle)
                         .SetsFlags(kFlagSampleCode));
    propose(closing, codeLine);
    if (closes)
      propose(closing, Verdict().Fact(&LineFacts::closesListing));
  });
}

// A listing set between two fences of the same rule ("-----" over and under a diff, a
// configuration, a command), the upper one after a blank line: when this line is the lower
// fence, the fences and every line between them become one block of program text, each line
// as typed. The lines between are taken back from whatever they were taken for (a heading
// that the lower fence seemed to underline, a paragraph a line). A single line between counts
// when it shows a sign of code: a title between an overline and an underline is a heading.
// The analysis pass counts the lines as they read, so the policies it calculates stay those
// the document gave before. Returns true when the line closed a listing.
bool LineAnalyser::FenceUnderListing() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return false;
  const std::string_view fence = line_.GetLineView().trimmed;
  const char32_t mark = FenceCharacter(line_.GetLineView().ruleMark);
  if (mark == 0)
    return false;
  ListingLines listing;
  const int count = GatherListing(line_, listing, [&](const PreHTML& above) {
    const std::string_view text = above.GetLineView().trimmed;
    if (text.empty())
      return ListingLine::Breaks;
    if (FenceCharacter(above.GetLineView().ruleMark) == mark && text.size() == fence.size() &&
        above.GetIndent() == current_.Indent())
      return ListingLine::Opening;
    return MayBeListingLine(above) ? ListingLine::Inside : ListingLine::Breaks;
  });
  if (count == 0)
    return false;
  const PreHTML* above = AsLine(listing[count]->GetPrevious());
  if (above != nullptr && !HoldsBlanksAlone(View(*above)))
    return false;
  // Between rows of a mark that draws no fence elsewhere ('-', '=' and '~' do), one line is
  // a title framed by them whatever it holds.
  if (count == 1 && (!IsAsciiFenceChar(mark) || !ShowsCodeSign(View(listing[0]->GetTidy()))))
    return false;
  MarkListing(fc_, ctx_, listing, count, line_, "FencedListing", LineRule::FencedListing,
              LayoutRule::FencedListing, false);
  return true;
}

// The fence of a listing drawn with backticks: a run of three or more at the start of text
// (trimmed), alone ("```") or followed by the name of the listing's language ("```sh").
// Returns the run's length, 0 when text is no such fence; bare tells whether the run stands
// alone, as a closing fence does. Runs of tildes are left to the fences of rules: a row of
// them separates the parts of many a text. A bare run longer than a fence is drawn (authors
// lengthen a fence by a tick or two to nest one listing in another) is a rule drawn with
// backticks, as a row of any other mark is: the top of a box, the frame of a title.
static int TickedFenceLength(std::string_view text, bool& bare) {
  constexpr std::size_t kShortestTickedFence = 3;
  constexpr std::size_t kLongestBareFence = 8;
  bare = false;
  if (text.empty() || text[0] != '`')
    return 0;
  const std::size_t run = std::min(text.find_first_not_of(text[0]), text.size());
  if (run < kShortestTickedFence || (run == text.size() && run > kLongestBareFence))
    return 0;
  const std::string_view rest = text.substr(run);
  // A language name is one word without the fence's character ("```sh", "~~~ python").
  const std::string_view name = Trimmed(rest);
  if (name.find(' ') != std::string_view::npos || name.find(text[0]) != std::string_view::npos)
    return 0;
  bare = name.empty();
  return static_cast<int>(run);
}

// A listing between two fences of backticks ("```sh" over commands, "```" under
// them), the fences at one indent: when this line is the closing fence (the run alone, at
// least as long as the opening's), the fences and every line between them, blank lines
// included, are one block of program text, each line as written. The author drew the fences
// round it, so neither the lines' shape nor the indent of the text around it matters: a
// command ends its line instead of running into the closing fence. A fence that closed a
// listing above opens none. The analysis pass counts the lines as they read. Returns true
// when the line closed a listing.
bool LineAnalyser::TickedFenceUnderListing() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return false;
  const std::string_view fence = line_.GetLineView().trimmed;
  bool bare = false;
  const int length = TickedFenceLength(fence, bare);
  if (length == 0 || !bare)
    return false;
  ListingLines listing;
  const int count = GatherListing(line_, listing, [&](const PreHTML& above) {
    const std::string_view text = above.GetLineView().trimmed;
    bool openingBare = false;
    const int openingLength = TickedFenceLength(text, openingBare);
    if (openingLength > 0 && text[0] == fence[0] && above.GetIndent() == current_.Indent()) {
      if (above.GetFacts().closesListing || openingLength > length)
        return ListingLine::Breaks;
      return ListingLine::Opening;
    }
    return HoldsKeptText(above) ? ListingLine::Inside : ListingLine::Breaks;
  });
  if (count == 0)
    return false;
  MarkListing(fc_, ctx_, listing, count, line_, "TickedListing", LineRule::TickedListing,
              LayoutRule::TickedListing, true);
  return true;
}

// The column of the '*' margin that a line of a comment left open above a line sets: one
// right of the "/*" that opens it ("/*" over " * text"), or that of the margin line above it;
// -1 when above is no such line, or the comment closes on it.
static int CommentMarginColumn(const PreHTML* above) {
  if (above == nullptr)
    return -1;
  const std::string_view text = LeftTrimmed(View(above->GetTidy()));
  const int indent = above->GetIndent();
  CodeNesting nesting;
  int column = -1;
  if (StartsWithComment(text)) {
    column = indent + 1;
  } else if (above->GetFacts().commentMargin && text.starts_with('*')) {
    nesting.inComment = true;
    column = indent;
  } else {
    return -1;
  }
  FollowCodeNesting(nesting, text);
  return nesting.inComment ? column : -1;
}

static void ProposeCommentLine(const Proposer& propose, PreHTML& line) {
  propose(line, CodeLine(LineRule::CommentMargin, LayoutRule::CommentMargin)
                    .Fact(&LineFacts::commentMargin));
}

// A line whose first character is the '*' margin of a comment opened above it ("/*" over
// " * To create a decoder class", " */") is a line of program source, whatever the policies
// say of code: its '*' is no bullet, and the comment keeps its lines as written. The line
// that opens the comment joins it. The analysis pass counts the lines as they read.
// Returns true when the line was taken as a line of the comment.
bool LineAnalyser::StarAtCommentMargin() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0 || !View(work_.leftTrimmed).starts_with('*'))
    return false;
  const int column = CommentMarginColumn(previous_);
  if (column < 0 || column != current_.Indent())
    return false;
  const bool takesAbove =
      previous_->GetLineType() == kTypeUntyped && !previous_->HasFlag(kFlagSampleCode);
  DecideAtOnce(takesAbove ? *previous_ : line_, fc_, ctx_, "CommentMargin",
               [&](const Proposer& propose) {
                 if (takesAbove)
                   ProposeCommentLine(propose, *previous_);
                 ProposeCommentLine(propose, line_);
               });
  return true;
}

// The forms of a line of typesetting requests: text (trimmed) starts with the control
// character '.'. A request whose name follows the '.' directly (".de bp", ".if n \{\") and an
// escape (".\" comment", ".\}") read as markup by themselves (Own); a '.' set apart from its
// request by blanks (".  nr x 1", ".  \" note", ".  .") reads as the bullet of an item as much
// (Apart); a '.' alone or doubled ("..", the end of a definition) reads as the dots of an
// elided piece of code as much (Bare).
enum class RequestForm { None, Own, Apart, Bare };

// Whether text starts with the name of a request or a macro ("de", "nr", "TH", "de1",
// "sgr@dummy") that ends at a blank or at the end of text, and does not name the target of a
// make rule (".SUFFIXES : .c .o").
static bool StartsWithRequestName(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0]))
    return false;
  std::size_t end = 1;
  while (end < text.size() && (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) ||
                               text[end] == '@' || text[end] == '_'))
    ++end;
  return end == text.size() ||
         (text[end] == ' ' && !LeftTrimmed(text.substr(end)).starts_with(':'));
}

// Whether text starts with an escape of the requests ('\"' a comment, '\}' the end of a
// block), its backslash doubled or not once the line is escaped for the output.
static bool StartsWithRequestEscape(std::string_view text) { return text.starts_with('\\'); }

static RequestForm FormOfRequest(std::string_view text) {
  if (!text.starts_with('.'))
    return RequestForm::None;
  const std::string_view rest = text.substr(1);
  if (StartsWithRequestEscape(rest) || StartsWithRequestName(rest))
    return RequestForm::Own;
  if (rest.empty() || rest == ".")
    return RequestForm::Bare;
  const std::string_view apart = LeftTrimmed(rest);
  if (apart.size() == rest.size())
    return RequestForm::None;
  if (apart == "." || StartsWithRequestEscape(apart) || StartsWithRequestName(apart))
    return RequestForm::Apart;
  return RequestForm::None;
}

static void ProposeRequestLine(const Proposer& propose, PreHTML& line) {
  propose(line, CodeLine(LineRule::RequestLines, LayoutRule::RequestLines));
}

// Lines of typesetting requests under one another at one indent (".de bp" over ".  tm before
// bp", ".  \" a comment", "..") are markup: the '.' of a request set apart from its name is no
// bullet, and the lines keep their lines as written, as code. A request set apart takes the
// request above it and starts a run; the run goes on through the requests of every form under
// a request set apart or a '.' alone. Requests of their own form under one another, and a '.'
// alone under them, are left to the rules of code and of laid-out text. Returns true when the
// line was taken as a request.
bool LineAnalyser::RequestUnderRequest() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples || previous_ == nullptr ||
      tracker_->Allows(Permission::CodeSamples) == 0 ||
      previous_->GetIndent() != current_.Indent() ||
      previous_->HasFlag(kFlagUserRegion | kFlagUserHtml))
    return false;
  const RequestForm form = FormOfRequest(View(work_.leftTrimmed));
  const RequestForm above = FormOfRequest(previous_->GetLineView().trimmed);
  if (form == RequestForm::None || above == RequestForm::None)
    return false;
  const bool aboveTaken = previous_->HasFlag(kFlagSampleCode);
  const bool starts = form == RequestForm::Apart && (above == RequestForm::Own || aboveTaken);
  const bool goesOn = above != RequestForm::Own && aboveTaken;
  if (!starts && !goesOn)
    return false;
  const bool takesAbove = previous_->GetLineType() == kTypeUntyped && !aboveTaken;
  DecideAtOnce(takesAbove ? *previous_ : line_, fc_, ctx_, "RequestLines",
               [&](const Proposer& propose) {
                 if (takesAbove)
                   ProposeRequestLine(propose, *previous_);
                 ProposeRequestLine(propose, line_);
               });
  return true;
}

// ---- Listings of differences between files ----

// Reads the number text starts with and drops it from text; -1 when text starts with none.
static int TakeNumber(std::string_view& text) {
  std::size_t end = 0;
  int value = 0;
  while (end < text.size() && IsAsciiDigit(text[end]) && value < 100000000)
    value = value * 10 + (text[end++] - '0');
  if (end == 0)
    return -1;
  text.remove_prefix(end);
  return value;
}

// The lines of one side of a unified hunk, text from its sign ("-12,6" six, "+12" one); -1
// when text starts with no such range. Drops the range from text.
static int TakeUnifiedRange(std::string_view& text, char sign) {
  if (!text.starts_with(sign))
    return -1;
  text.remove_prefix(1);
  if (TakeNumber(text) < 0)
    return -1;
  if (!text.starts_with(','))
    return 1;
  text.remove_prefix(1);
  return TakeNumber(text);
}

// The lines a unified hunk's header ("@@ -12,6 +12,8 @@", a function's name may follow)
// calls for below it, a line of both sides counted twice; -1 when text (trimmed) is no header.
static int UnifiedHunkLines(std::string_view text) {
  if (!text.starts_with("@@ "))
    return -1;
  text.remove_prefix(3);
  const int old = TakeUnifiedRange(text, '-');
  if (old < 0 || !text.starts_with(' '))
    return -1;
  text.remove_prefix(1);
  const int added = TakeUnifiedRange(text, '+');
  if (added < 0 || !text.starts_with(" @@"))
    return -1;
  return old + added;
}

// The lines one side of a context hunk calls for below its range line ("*** 12,17 ****" six,
// "--- 12 ----" one, "*** 0 ****" none), with mark '*' or '-'; -1 when text (trimmed) is no such
// line. A side the diff leaves out has its range line alone.
static int ContextRangeLines(std::string_view text, char mark) {
  const char opener[] = {mark, mark, mark, ' ', '\0'};
  const char closer[] = {' ', mark, mark, mark, mark, '\0'};
  if (!text.starts_with(opener) || !text.ends_with(closer))
    return -1;
  text.remove_prefix(4);
  text.remove_suffix(5);
  const int first = TakeNumber(text);
  if (first < 0)
    return -1;
  if (text.empty())
    return first == 0 ? 0 : 1;
  if (!text.starts_with(','))
    return -1;
  text.remove_prefix(1);
  const int last = TakeNumber(text);
  return last >= first && text.empty() ? last - first + 1 : -1;
}

// Whether text (trimmed) is the row of '*' that opens a hunk of a context diff, over the range
// line of the hunk's old side (below, trimmed).
static bool IsContextHunkSeparator(std::string_view text, std::string_view below) {
  return text.size() >= 7 && text.find_first_not_of('*') == std::string_view::npos &&
         ContextRangeLines(below, '*') >= 0;
}

// The marks a line of a hunk opens with in each form: what both sides hold (' '), what the
// old side alone holds ('-'), what the new side alone holds ('+'), and in a context diff a
// line changed between them ('!'); a unified diff notes a side without a final newline ('\').
static bool IsHunkMark(char form, char c) {
  return c == ' ' || c == '-' || c == '+' || (form == 'c' ? c == '!' : c == '\\');
}

// How many lines of the hunk a line with mark c stands for: a unified line both sides hold
// counts for each, a note none.
static int HunkWeight(char form, char c) {
  if (form == 'c')
    return 1;
  return c == ' ' ? 2 : c == '\\' ? 0 : 1;
}

static void ProposeDiffLine(const Proposer& propose, PreHTML& line,
                            const PreHTML::DiffPlace& place) {
  line.SetDiffPlace(place);
  propose(line, CodeLine(LineRule::DiffLines, LayoutRule::DiffLines));
}

// The file lines over the first hunk of a file ("--- a/x" over "+++ b/x", "*** x.orig" over
// "--- x"), above first at its column, join the listing.
static void ProposeFileLines(const Proposer& propose, const PreHTML& first,
                             const PreHTML::DiffPlace& place, char oldMark, char newMark) {
  PreHTML* newFile = AsLine(first.GetPrevious());
  PreHTML* oldFile = newFile != nullptr ? AsLine(newFile->GetPrevious()) : nullptr;
  if (oldFile == nullptr || newFile->GetIndent() != place.column ||
      oldFile->GetIndent() != place.column || newFile->GetLineType() != kTypeUntyped ||
      oldFile->GetLineType() != kTypeUntyped ||
      (newFile->HasFlag(kFlagUserRegion | kFlagUserHtml)) ||
      oldFile->HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  const char oldOpener[] = {oldMark, oldMark, oldMark, ' ', '\0'};
  const char newOpener[] = {newMark, newMark, newMark, ' ', '\0'};
  if (!LeftTrimmed(View(oldFile->GetTidy())).starts_with(oldOpener) ||
      !LeftTrimmed(View(newFile->GetTidy())).starts_with(newOpener))
    return;
  const PreHTML::DiffPlace done{place.column, place.form, 0};
  ProposeDiffLine(propose, *oldFile, done);
  ProposeDiffLine(propose, *newFile, done);
}

// A listing of the differences between two versions of a file is one listing, each line as
// written: a hunk's header ("@@ -12,6 +12,8 @@"; a context diff's row of '*' over "*** 12,17
// ****") opens it, with the file lines over the first hunk, and the lines under it go on with
// it as long as its ranges call for lines and each opens with a mark of the hunk at the
// header's column ('+', '-', ' ', and in a context diff '!' and the range line of the new
// side). A blank line the ranges call for is a line both sides hold whose blank was dropped.
// A row of '*' is no drawn rule here, and a '-' or a '!' no bullet or quotation mark. Returns
// true when the line was taken as a line of the listing.
bool LineAnalyser::DiffLines() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return false;
  const std::string_view trimmed = line_.GetLineView().trimmed;
  const int column = current_.Indent();
  // The hunk line above, directly or across one blank line; the blank line is one of the hunk
  // when the hunk calls for a line both sides hold.
  PreHTML* blank = nullptr;
  const PreHTML* above = previous_;
  if (above != nullptr && above->GetLineType() == kTypeBlank && twoBack_ != nullptr &&
      !above->HasFlag(kFlagRollOut)) {
    blank = previous_;
    above = twoBack_;
  }
  PreHTML::DiffPlace place;
  if (above != nullptr && !above->HasFlag(kFlagUserRegion | kFlagUserHtml))
    place = above->GetDiffPlace();
  const int blankWeight = blank != nullptr ? HunkWeight(place.form, ' ') : 0;
  const bool blankDue = place.column >= 0 && place.due >= blankWeight;
  // Takes the line at its place in the listing: the blank line above first where it joins
  // the hunk, then the line, then the file lines over the first hunk where the marks of the
  // old and the new file are given.
  const auto take = [&](const PreHTML::DiffPlace& at, bool joinsBlank, char oldMark,
                        char newMark) {
    PreHTML* const top = joinsBlank && blank != nullptr ? blank : &line_;
    DecideAtOnce(*top, fc_, ctx_, "DiffLines", [&](const Proposer& propose) {
      if (top != &line_)
        propose(*top, Verdict().Kept(LayoutStrength::Code, LayoutRule::DiffLines));
      ProposeDiffLine(propose, line_, at);
      if (oldMark != 0)
        ProposeFileLines(propose, line_, at, oldMark, newMark);
    });
    return true;
  };
  if (const int due = UnifiedHunkLines(trimmed); due >= 0)
    return take({column, 'u', due}, false, '-', '+');
  if (next_ != nullptr && next_->GetIndent() == column &&
      IsContextHunkSeparator(trimmed, next_->GetLineView().trimmed))
    return take({column, 'c', 0}, blankDue && place.form == 'c' && place.column == column, '*',
                '-');
  if (place.column < 0 || (blank != nullptr && !blankDue))
    return false;
  if (place.form == 'c' && column == place.column) {
    const int due = std::max(ContextRangeLines(trimmed, '*'), ContextRangeLines(trimmed, '-'));
    if (due >= 0)
      return take({column, 'c', due}, true, 0, 0);
  }
  const std::string_view tidy = View(line_.GetTidy());
  const auto at = static_cast<std::size_t>(place.column);
  const char mark = at < tidy.size() ? tidy[at] : '\0';
  // A context diff sets its marks apart: "! text", "+ text", "  text".
  const bool apart = place.form != 'c' || at + 1 >= tidy.size() || tidy[at + 1] == ' ';
  const int weight = HunkWeight(place.form, mark);
  if (column < place.column || !IsHunkMark(place.form, mark) || !apart ||
      place.due < blankWeight + weight)
    return false;
  place.due -= blankWeight + weight;
  return take(place, true, 0, 0);
}

void LineAnalyser::CodeSample(const Proposer& propose) const {
  if (tracker_->Allows(Permission::CodeSamples) == 0 || !detectors_.codeSamples)
    return;
  if (Type() != kTypeUntyped && Type() != kTypeQuoted)
    return;
  if (!fc_.Switches().codeSamples.on && !analysisPass_) {
    if (NotesWhy(ctx_) && LooksLikeSourceCode(line_.GetTidy(), false))
      Refused(propose, "a line of program source, and the document expects no code samples");
    return;
  }
  if (!LooksLikeSourceCode(line_.GetTidy(), false))
    return;
  if (analysisPass_) {
    ++Statistics().codeLines;
    return;
  }
  // Written at once, not proposed: the line's type stays open in its round, and a later
  // detector of the round (CommentLine) reads the mark before the round settles.
  line_.SetFlag(kFlagSampleCode, true);
  const Verdict source = Verdict().Proposed(LayoutStrength::Code, LayoutRule::SourceLine);
  // A '>' at the start of a line of code (the end of a tag) quotes nothing; as a quoted line
  // it would lose its mark and split its block.
  propose(line_,
          Type() == kTypeQuoted ? source.Type(kTypeUntyped, LineRule::CodeNotQuoted) : source);
  // A line of code deeper than the document's text that leaves a comment or a '{' block open
  // opens a piece of program source that goes on below it (OpenCode). So does a line that
  // opens a comment at its start ("/*", "/**"), at whatever depth: the lines of the comment
  // below it ("* To create ...") are source, not the items of a list.
  const bool deeper = current_.Indent() > fc_.RunningText().indentPositions.columns[0];
  if (!deeper && !StartsWithComment(View(work_.leftTrimmed)))
    return;
  CodeNesting nesting;
  FollowCodeNesting(nesting, View(line_.GetTidy()));
  if (!nesting.inComment && (nesting.braces == 0 || !deeper))
    return;
  nesting.indent = current_.Indent();
  line_.SetCodeNesting(nesting);
}

// Where the text of line starts: after the mark of an item or the label of a hanging
// paragraph, whose lines go on there; else at its indent.
static int TextColumn(const PreHTML& line) {
  const int type = line.GetLineType();
  if (!IsMarkedBulletType(type) && type != kTypeHangingParagraph)
    return line.GetIndent();
  const LineWords words = WordsOf(View(line));
  return words.secondColumn < 0 ? line.GetIndent() : line.GetIndent() + words.secondColumn;
}

// The line that introduces an example starting at line: the line with text above it, directly
// or across one blank line, when that line ends with ':' or '>' and its text stands less deep
// than line; null otherwise. A line of code or of a pre-formatted block introduces nothing:
// what stands under it belongs to its own block.
static const PreHTML* ExampleIntroduction(const PreHTML& line) {
  bool acrossBlank = false;
  const PreHTML* above = LineAbove(line, acrossBlank);
  if (above == nullptr || TextColumn(*above) >= line.GetIndent() ||
      above->HasFlag(kFlagPreformatted | kFlagRollOut | kFlagSampleCode | kFlagUserRegion))
    return nullptr;
  const std::string_view text = Trimmed(View(*above));
  return !text.empty() && (text.back() == ':' || text.back() == '>') ? above : nullptr;
}

// Whether the line directly below line, at its indent, shows a sign of code: the lines of
// command output under a first line of plain words ("total 12" over a long file listing). A
// rule under the line ("----- ------") underlines the heads of a table's columns instead.
static bool SignedLineBelow(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetIndent() != line.GetIndent())
    return false;
  const std::string_view text = next->GetLineView().trimmed;
  const bool rule =
      HoldsStrokesAlone(text, [](char c) { return IsAsciiRuleChar(c) || c == '*'; });
  return !rule && ShowsCodeSign(text);
}

// Whether line opens a paragraph: the line below it goes on at its indent, or at the column of
// its second word as the lines of a hanging paragraph do, and reads as prose.
static bool OpensParagraph(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || HoldsBlanksAlone(View(*next)))
    return false;
  const LineWords words = WordsOf(View(line));
  const int indent = next->GetIndent();
  return (indent == line.GetIndent() ||
          (words.secondColumn >= 0 && indent == line.GetIndent() + words.secondColumn)) &&
         ReadsAsProse(View(next->GetTidy()));
}

// The line of an example that the lines below it may go on with: the nearest line with text
// above line, over as many as kBlankLinesInCode blank lines (counted into blanks), when it
// belongs to an example; null otherwise.
static const PreHTML* ExampleAbove(const PreHTML& line, int& blanks) {
  blanks = 0;
  const PreHTML* above = AsLine(line.GetPrevious());
  while (above != nullptr && above->GetLineType() == kTypeBlank && blanks < kBlankLinesInCode) {
    above = AsLine(above->GetPrevious());
    ++blanks;
  }
  return above != nullptr && above->GetExampleIndent() >= 0 ? above : nullptr;
}

// An example set under the sentence that introduces it ("... type:", "for example>"), deeper
// than that sentence: commands, a session, code or its output. Its lines stay as typed, one
// pre-formatted block of program text, instead of being joined into the sentence or set as a
// paragraph each. A line that starts with a mark of code ("# comment", "% command") or that
// neither reads as prose nor opens a paragraph is a line of the example; the example starts
// with such a line that shows a sign of code, or whose line directly below does, and goes on
// with such lines deeper than the sentence, across blank lines. A first line that the pre-formatted test marked already
// starts no example: a table introduced by its sentence stays a table.
void LineAnalyser::IntroducedExample(const Proposer& propose) const {
  if (!hasText_ || !Untyped() || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return;
  // Only a line under an example or under its introduction can be a line of one: the lines
  // around are looked at before the line's own words, which most lines never need.
  int blanks = 0;
  const PreHTML* above = ExampleAbove(line_, blanks);
  const bool goesOn = above != nullptr && current_.Indent() > above->GetExampleIndent();
  const PreHTML* intro = goesOn ? nullptr : ExampleIntroduction(line_);
  if (!goesOn && (intro == nullptr || line_.HasFlag(kFlagPreformatted)))
    return;
  const std::string_view text = line_.GetLineView().trimmed;
  if (!StartsWithCodeMark(text) && (ReadsAsProse(text) || OpensParagraph(line_, next_)))
    return Refused(propose, "under an example or its introduction, a line that reads as prose "
                            "or opens a paragraph");
  int introIndent = -1;
  if (goesOn) {
    introIndent = above->GetExampleIndent();
  } else if (ShowsCodeSign(text) || SignedLineBelow(line_, next_)) {
    introIndent = TextColumn(*intro);
    blanks = 0;
  } else {
    return Refused(propose, "under an example's introduction, a line that shows no sign of "
                            "code, nor does the line under it");
  }
  line_.SetExampleIndent(introIndent);
  // The analysis pass counts the lines as they read; the example shapes the later passes.
  if (analysisPass_)
    return;
  // The blank lines between the line and the example above it are kept with the example.
  if (const LineSpan between = BlankLinesAbove(blanks); !between.Empty())
    propose(between, kBlankInCode);
  // Written at once, not proposed: the line's type stays open in its round, and the hanging
  // test asked after it in the round (IndentedUnderAbove) reads the mark before it settles.
  line_.SetFlag(kFlagSampleCode, true);
  propose(line_, Verdict().Proposed(LayoutStrength::Code, LayoutRule::Example));
}

// ---- A piece of code over several lines ----

// How far above a code line the review looks for the rest of its piece of code.
static constexpr int kCodeBlockReach = 4;

// The indented lines between a code line and the blank line or code line above it (a statement
// run over several lines, the attributes of an element) are part of the same piece of code.
void JoinCodeAbove(const Proposer& propose, const PreHTML& code) {
  PreHTML* between[kCodeBlockReach] = {};
  int count = 0;
  for (PreHTML* above = AsLine(code.GetPrevious());; above = AsLine(above->GetPrevious())) {
    if (above == nullptr)
      return;
    if (above->GetLineType() == kTypeBlank || above->HasFlag(kFlagSampleCode))
      break;
    if (count == kCodeBlockReach || above->GetIndent() <= 0 ||
        !IsLayoutType(above->GetLineType()))
      return;
    between[count++] = above;
  }
  for (int i = 0; i < count; ++i) {
    propose(*between[i], Verdict()
                             .Type(kTypeUntyped, LineRule::CodeJoinsAbove)
                             .Kept(LayoutStrength::Code, LayoutRule::CodeJoinsAbove)
                             .SetsFlags(kFlagSampleCode));
  }
}

// ---- Listings fenced by rules ----

// Whether a line lies within the columns of a rule: it starts no further left and ends no
// further right.
static bool LiesWithin(const PreHTML& line, const PreHTML& rule) {
  return line.GetIndent() >= rule.GetIndent() && line.GetLineLength() <= rule.GetLineLength();
}

PreHTML* FindOpeningFence(PreHTML& last, std::string_view fence) {
  constexpr int kFenceReach = 30;
  PreHTML* opening = AsLine(last.GetPrevious());
  for (int n = 0; n < kFenceReach && opening != nullptr; ++n) {
    if (IsBlankOrFormFeed(opening))
      return nullptr;
    if (opening->HasFlag(kFlagRuleLine) && opening->GetLineView().trimmed == fence)
      return opening;
    opening = AsLine(opening->GetPrevious());
  }
  return nullptr;
}

void KeepFencedListing(FileControl& fc, PreHTML& last, std::string_view fence) {
  PreHTML* opening = FindOpeningFence(last, fence);
  if (opening == nullptr)
    return;
  for (PreHTML* inside = &last; inside != opening; inside = AsLine(inside->GetPrevious())) {
    if (!LiesWithin(*inside, *opening))
      return;
  }
  LineSpan untyped = LineSpan::Under(last);
  int above = 0;
  for (PreHTML* inside = &last; inside != opening; inside = AsLine(inside->GetPrevious())) {
    if (IsUntyped(inside->GetLineType()))
      untyped.Add(above);
    ++above;
  }
  // A round notes its proposals in the run's Context: a line tested without one keeps its mark.
  Context* ctx = fc.pGetContext();
  if (untyped.Empty() || ctx == nullptr)
    return;
  DecideAtOnce(untyped, fc, *ctx, "FencedByRules", [&](const Proposer& propose) {
    propose(untyped, Verdict().Kept(LayoutStrength::Code, LayoutRule::FencedByRules));
  });
}
