#include "analysis/UnderlineShapes.h"

#include <string_view>

#include "analysis/HeadingState.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/TextString.h"

// ---- Underlined headings ----

// The judgement of the title over a rule as an underlined heading (TryUnderlinedHeading): the
// level its underline hints, a title the document's opening or its numbered headings make a
// heading where underlined headings are not expected, and the lines a heading takes in with
// it (the top of its frame, the block of its title above it).

// The heading level hint of an underline character for the heading-candidate test.
int UnderlineLevelHint(char c) {
  switch (c) {
    case '*': return 0;
    case '-':
    case '_':
    case '~': return 2;
    case '.': return 3;
    default: return 1;
  }
}

// The rule directly over a framed title; null when there is none.
static PreHTML* FrameTop(const WindowLine& beforePrevious, const PreHTML& heading) {
  PreHTML* rule = beforePrevious.Line();
  if (rule == nullptr || rule != heading.GetPrevious() || !rule->HasFlag(kFlagRuleLine))
    return nullptr;
  return rule;
}

static void PrependJoined(TextString& into, const TextString& text) {
  TextString joined(text);
  joined.Trim();
  joined.AppendChar(' ');
  // The line's own indent stands before its text, not between the words of the title.
  const std::string_view rest = LeftTrimmed(View(into));
  joined.AppendBytes(rest.data(), static_cast<int>(rest.size()));
  into.Assign(joined);
}

// The heading takes in the lines of its title block, in order: one heading paragraph holds the
// whole title, and the lines above it are left empty (their raw copies stay, as for the lines
// a heading takes in below it) and are proposed as joined.
// lines is the block's count of lines above the heading (TitleBlockAbove, or ItemBlockAbove as
// it was before the heading was typed).
static void JoinTitleBlock(PreHTML& heading, int lines, const Proposer& propose) {
  PreHTML* above = &heading;
  for (int n = lines; n > 0; --n) {
    above = AsLine(above->GetPrevious());
    PrependJoined(heading, *above);
    PrependJoined(heading.GetMarkup(), above->GetMarkup());
    PrependJoined(heading.GetTidy(), above->GetTidy());
    PrependJoined(heading.GetPlain(), above->GetPlain());
    PrependJoined(heading.GetRawCopy(), above->GetRawCopy());
    above->SetEmpty();
    above->GetMarkup().SetEmpty();
    above->GetTidy().SetEmpty();
    above->GetPlain().SetEmpty();
    above->ForgetView();
    heading.ForgetView();
    propose(*above, Verdict().Type(kTypeNull, LineRule::TitleBlockJoined));
  }
}

// The pre-formatted score of the next line as the heading test weighs it: a line inside a user
// region does not count against a heading outside one.
static int NextLineScore(FileControl& fc, const WindowLine& current, const WindowLine& next) {
  if (next.Line() == nullptr || (next.InUserRegion() && !current.InUserRegion()))
    return 0;
  return next.Line()->PreformattedScore(fc, nullptr, 0);
}

// The document's first line of text underlined with '=': its title, a heading even where the
// document sets too few underlined headings for them to be expected ("The .xz File Format"
// over "===================" above a numbered specification). Only blank lines stand above it,
// and it stands within the first lines, which the window holds whole while they are analysed.
static bool IsDoubleUnderlinedTitle(const PreHTML& heading, char mark) {
  constexpr int kTitleLines = 10;
  const TextPosition& position = heading.GetStartPosition();
  if (mark != '=' || !position.IsSet() || position.GetColumn() > kTitleLines)
    return false;
  for (const PreHTML* above = AsLine(heading.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    if (!HoldsBlanksAlone(View(*above)))
      return false;
  }
  return true;
}

// The fewest numbered headings underlined with one character that make it the document's
// underline of headings.
constexpr int kNumberedUnderlines = 2;

// The level hint for an underlined line where underlined headings are not expected: a line
// underlined whole with the character that underlines the document's numbered headings is a
// heading at their level ("Exhibit A - Source Code Form License Notice" over dashes, as
// "10. Versions of the License" is); -1 for any other.
static int NumberedUnderlineHint(const FileControl& fc, char mark, bool repeated) {
  const HeadingState& state = HeadingStateOf(fc);
  if (!repeated || mark != state.numberedUnderline ||
      state.numberedUnderlines < kNumberedUnderlines)
    return -1;
  return state.numberedUnderlineLevel;
}

// A line opening with a star or a dash and a blank, taken for a bullet, that a row of one
// character underlines or frames from the mark on ("* MOVING ABOUT" over "--------------", "*
// BUILDING" between two rows of '*'): the mark is the author's decoration of a title, as the
// row is, and no item of a list is underlined. The mark stays in the title's text.
static bool IsMarkedTitle(const PreHTML& heading, const WindowLine& current) {
  // The line as read: a bullet's mark is taken out of its text while it is analysed.
  const std::string_view trimmed = Trimmed(View(heading.GetRawCopy()));
  return heading.GetLineType() == kTypeBullet && current.Line() != nullptr &&
         heading.GetIndent() == current.Indent() && trimmed.size() > 2 &&
         (trimmed[0] == '*' || trimmed[0] == '-') && trimmed[1] == ' ';
}

// Tries to make the effective previous line an underlined heading. When it was given to the
// heading-candidate test, proposes the type the test decided (0 when it refused) with the rule
// of the heading's shape, and returns that type; kNotClassified when it was not given.
int TryUnderlinedHeading(FileControl& fc, AnalysisStatistics& statistics,
                         const WindowLine& beforePrevious, const WindowLine& previous,
                         const WindowLine& current, const WindowLine& next, char mark,
                         bool repeated, bool close, LineRule headingRule,
                         const Proposer& propose) {
  Context* ctx = fc.pGetContext();
  PreHTML* heading = previous.Line();
  if (ctx == nullptr || heading == nullptr || !close)
    return kNotClassified;
  const bool wrappedItem = repeated && previous.Type() == kTypeBulletContinuation &&
                           UnderlinesItemBlock(*heading, current);
  if (!IsUntyped(previous.Type()) && previous.Type() != kTypeDefinition &&
      !(repeated && IsLabelledItemType(previous.Type())) && !wrappedItem &&
      !(repeated && IsMarkedTitle(*heading, current)))
    return kNotClassified;
  if (!ctx->GetPassTracker(ctx->CodeLocation).Allows(Permission::UnderlinedHeadings))
    return kNotClassified;
  int hint = UnderlineLevelHint(mark);
  const ReadingSwitch expected = fc.Switches().underlinedHeadings;
  if (!expected.on && !IsDoubleUnderlinedTitle(*heading, mark)) {
    const int numberedHint = NumberedUnderlineHint(fc, mark, repeated);
    // The user who said underlined headings are not expected is taken at his word.
    const UnderlineScene scene{fc, beforePrevious, previous, current, next, mark, repeated};
    const bool exact = repeated && !expected.set &&
                       FittingTitleShape(scene, true) != nullptr;
    if (numberedHint < 0 && !exact)
      return kNotClassified;
    if (numberedHint >= 0)
      hint = numberedHint;
  }
  if (heading->PreformattedScore(fc, nullptr, 0) >= 9 || NextLineScore(fc, current, next) >= 9)
    return kNotClassified;
  // A row of a box ("| Type | Length |" above "+------+--------+") is no heading, nor is a
  // sentence set between rules ("Refer to NEWS2x.txt ... on earlier releases.").
  if (!heading->ContainsNoneOf("|") || IsSentence(Trimmed(View(*heading)), heading->Characters()))
    return kNotClassified;

  const std::string_view word = FirstWord(LeftTrimmed(View(*heading)));
  TextString candidate;
  candidate.AssignBytes(word.data(), static_cast<int>(word.size()));
  // The lines of a wrapped item are counted while the heading line is still its continuation.
  const int itemLines = wrappedItem ? ItemBlockAbove(*heading) : 0;
  const int type = heading->UnderlinedHeadingCandidate(fc, *ctx, candidate, hint);
  const bool underlined = IsUnderlinedHeadingType(type);
  // A title in a frame of like rows is framed whatever it ends with: the rule over it goes with
  // it, and its kind is that of the framed titles.
  const bool framed = IsFramedTitle(*heading, current) || IsFramedInColumns(*heading, current);
  Verdict verdict = Verdict().Type(type, framed        ? LineRule::FramedTitle
                                         : wrappedItem ? LineRule::UnderlinedWrappedItem
                                                       : headingRule);
  // A heading is written as one, not kept line for line with roll-out lines above it.
  if (underlined)
    verdict = verdict.Text(LayoutRule::Heading).Moves(HeadingMove::Underlined, hint + 1);
  if (framed && underlined)
    verdict = verdict.Fact(&LineFacts::framedTitle);
  propose(*heading, verdict);
  // The rule over a framed title belongs to it, as an overline does, whatever the rule's own
  // test made of it: kept as laid out, it would stand over the heading as a row of its
  // characters.
  PreHTML* frameTop = framed && underlined ? FrameTop(beforePrevious, *heading) : nullptr;
  if (frameTop != nullptr)
    propose(*frameTop, Verdict()
                           .Type(kTypeHeaderNull, LineRule::OverlineOfHeading)
                           .Text(LayoutRule::Heading));
  // A frame's top taken into the heading stands between it and any block of lines above.
  if (ctx->AnalysisPass == 0 && underlined)
    JoinTitleBlock(*heading,
                   wrappedItem ? itemLines
                   : frameTop != nullptr ? 0
                                         : UntypedTitleBlockAbove(*heading),
                   propose);
  if (ctx->AnalysisPass)
    ++CalculationStatistics(statistics).underlinedHeadings;
  if (frameTop == nullptr)
    AbsorbOverline(beforePrevious, propose);
  propose(*heading, Verdict().SetsFlags(kFlagUnderlined));
  if (ctx->AnalysisPass && fc.GetInt(PolicyId::UseFirstHeadingAsTitle) != 0 &&
      ctx->FirstHeadingText.IsEmpty()) {
    ctx->FirstHeadingText.Assign(*heading);
    ctx->FirstHeadingText.Trim();
  }
  return type;
}
