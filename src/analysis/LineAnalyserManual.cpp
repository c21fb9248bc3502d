#include "analysis/LineAnalyser.h"

#include "analysis/HeadingState.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "analysis/UnderlinesAndTitles.h"
#include "analysis/Verdict.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

// A name alone at the margin, a blank line above it (or the document's start), over a blank
// line and a block set in below it, that names the block: a command's help naming its parts
// ("Options" over its options set in, "Files" over the files, "Exit Status"), a README naming
// its steps. A name in capitals or in title case that ends no sentence and introduces nothing
// with a colon. The block's first line shows it two lines up; the analysis pass counts these
// names for the calculation, which takes them for the document's section names where they make
// a good share of its paragraphs at the margin ("Sections named ... at the margin"), as it
// takes names in capitals over their text.
void LineAnalyser::NameOverSetInBlock(const Proposer& propose) const {
  PreHTML* const name = AsLine(previous_->GetPrevious());
  if (name == nullptr || name->GetIndent() != 0 || IsBlankOrMissing(name) ||
      !IsBlankOrMissing(AsLine(name->GetPrevious())) || !IsUntyped(propose.TypeOf(*name)) ||
      name->HasFlag(kFlagUserRegion | kFlagMailHeader))
    return;
  const LineShape& shape = name->GetLineView();
  if (!shape.first.IsUpper() || shape.trimmed.back() == ':' || !ReadsAsManualName(*name))
    return;
  if (analysisPass_) {
    ++ctx_.Statistics.marginNamesOverBlocks;
    return;
  }
  if (fc_.GetRecognisedHeadings().sectionsAtMargin == 0)
    return Refused(propose, *name, "a name at the margin over a block set in, and the document "
                                   "names too few of its sections so", LineRule::NameOverBlock);
  propose(*name, Verdict()
                     .Heading(kTypeCapitalisedHeading, LineRule::NameOverBlock)
                     .As(HeadingRole::Outline));
}

bool ReadsAsManualName(const PreHTML& name) {
  if (IsCapitalsTitle(name))
    return true;
  const std::string_view text = Trimmed(View(name));
  return IsShortTitle(text) && !EndsSentence(text, name.Characters()) && name.ContainsNoneOf("|") &&
         !name.HasFlag(kFlagUserHtml | kFlagRollOut);
}

// A subsection's name set in a little over its text set in further ("   VALID NAMES" or
// "   Simple Commands" over "       Historically, ..."). The formatters set the name 3 columns
// in, between the section names at the margin and the text at 5 or 7, where the tags of an
// indented list stand ("       ADD_EXTRA_GROUPS" over its text at 14): a line at that column
// names a subsection whatever its case.
static constexpr int kDeepestName = 3;
static bool IsSubsectionNameOverBody(const PreHTML& name, const PreHTML* body) {
  constexpr int kTextStep = 2;
  const int indent = name.GetIndent();
  return indent > 0 && indent <= kDeepestName && ReadsAsManualName(name) && body != nullptr &&
         body->GetLineLength() > 0 && body->GetIndent() >= indent + kTextStep &&
         !body->HasNoLowerCase();
}

// A manual page names its sections at the margin and its subsections at most kDeepestName
// columns in; every line set in further stands in its text, whether at the text's own column
// or at a list's (a tag "       WARN_VBV_UNDERFLOW" at 7 over its text at 14, where most of
// the page is such lists and the commonest indent is 14) or set in as an example under a
// sentence ("           PARALLEL" between lines at 7).
bool LineAnalyser::AtManualTextColumn() const {
  return !analysisPass_ && fc_.GetRecognisedHeadings().opensAsManualPage != 0 &&
         line_.GetIndent() > kDeepestName;
}

bool LineAnalyser::NamesManualSubsection() const {
  return !analysisPass_ && fc_.GetRecognisedHeadings().opensAsManualPage != 0 &&
         IsSubsectionNameOverBody(line_, next_);
}

// A section's name at the margin, set apart above, directly over its first subsection's name
// ("DESCRIPTION" over "   STARTING"): no body stood under it when it was looked at, so the
// subsection's name below makes it the section's.
static bool IsSectionNameOverSubsection(const PreHTML* name) {
  return name != nullptr && name->GetLineType() == kTypeUntyped && name->GetIndent() == 0 &&
         IsBlankOrMissing(AsLine(name->GetPrevious())) && IsCapitalsTitle(*name);
}

// A manual page names its subsections set in a little, less than their text, after a blank line or directly under the section's name ("NOTES" over "   VALID NAMES" over
// "       Historically, ..."): a level below its sections. Only in a document that opened as a
// manual page (its sections at the top level), or that names its sections so all the same
// (the calculation's verdict; its sections are headings in capitals, at the second level); the
// user's own "no" to headings in capitals holds. The analysis pass counts them and proposes
// none.
void LineAnalyser::ManualSubsectionName(const Proposer& propose) const {
  // The analysis pass counts the names after a blank line for the calculation: a page that
  // names subsections so is an outline of two levels, whose titles at the margin are its
  // sections whatever their case.
  if (analysisPass_) {
    if (effectiveRecord_.Type() == kTypeBlank && IsSubsectionNameOverBody(line_, next_))
      ++ctx_.Statistics.subsectionNames;
    return;
  }
  const bool manualPage = fc_.GetRecognisedHeadings().opensAsManualPage != 0;
  if ((!manualPage && fc_.GetRecognisedHeadings().sectionsAtMargin == 0) ||
      tracker_->Allows(Permission::CapitalisedHeadings) == 0 ||
      !IsSubsectionNameOverBody(line_, next_) ||
      fc_.Switches().capitalisedHeadings.RuledOut())
    return;
  const int sectionType = manualPage ? kTypeKeyPhraseHeading1 : kTypeCapitalisedHeading;
  const bool directlyBelow = previous_ != nullptr && previous_ == effective_;
  // The section's name directly above, in capitals at the margin, names the section this
  // one opens.
  const bool namesSection = directlyBelow && IsSectionNameOverSubsection(previous_);
  // Directly under a line it is the first subsection of the section named there.
  if (effectiveRecord_.TypeAsFound() != kTypeBlank &&
      !(directlyBelow && (namesSection || previous_->GetLineType() == sectionType)))
    return Refused(propose, "a subsection's name under a line of text that names no section");
  if (namesSection) {
    propose(*previous_, Verdict()
                            .Heading(sectionType, LineRule::ManualSectionName)
                            .ClearsFlags(kFlagShortLine));
  }
  propose(line_, Verdict()
                     .Heading(manualPage ? kTypeKeyPhraseHeading2 : kTypeKeyPhraseHeading3,
                              LineRule::ManualSubsectionName)
                     .As(HeadingRole::Outline));
}
