#include "analysis/CommentTitles.h"

#include <algorithm>
#include <string_view>

#include "analysis/CapitalsTitles.h"
#include "analysis/CodeLine.h"
#include "analysis/LineAnalyser.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "analysis/WhyNotes.h"
#include "analysis/measure/LineShape.h"
#include "analysis/measure/LineText.h"
#include "policy/AnalysisStatistics.h"
#include "policy/FileControl.h"
#include "text/CharacterClasses.h"
#include "text/StatementTypes.h"

// A document that stands behind a comment mark (a configuration file explained by its
// comments) reads the mark as its margin: the text behind it is what the author wrote, the
// lines without it are the settings. Its titles stand behind the mark too: inside a rule
// ("#=== Global Settings ==="), between two rows behind the mark, or in capitals between bare
// marks. Its comment lines keep their lines: joined, a mark would stand mid-line.

int CommentMarkAt(std::string_view text) {
  for (int index = 0; index < kCommentMarkKinds; ++index) {
    const std::string_view mark = kCommentMarks[index];
    if (!text.starts_with(mark))
      continue;
    if (text.size() == mark.size())
      return index;
    const char after = text[mark.size()];
    if (IsBlank(after))
      return index;
    // A mark of a configuration file may open any text ("#=====", "#!", ";[share]"); the other
    // marks open a comment only before a blank or a row of their own character ("//////",
    // "%%%"), so that a rule of dashes is no comment and "--option" none either.
    if (mark == "#" || mark == ";" || (mark != "--" && after == mark.back()))
      return index;
  }
  return -1;
}

// The title between blanks in text, which has a letter and is short enough for a title: at
// most 60 columns, no sentence stop at its end. Empty where there is none.
static std::string_view TitleIn(std::string_view text, const CharacterSet& characters) {
  constexpr int kLongestTitle = 60;
  const std::string_view title = Trimmed(text);
  if (title.empty() || title.back() == '.' || ColumnsOf(title, characters) > kLongestTitle ||
      !AnyCharacter(title, characters, [](Character c) { return c.IsLetter(); }))
    return {};
  return title;
}

// The key of a banner ("#=== Global Settings ===", "### Main ###"): a row of one punctuation
// character of at least 3, a blank, the title, a blank and a row of the same character of at
// least 3, behind the mark. 0 where text is none.
static int BannerKey(std::string_view rest, const CharacterSet& characters) {
  constexpr std::size_t kShortestRow = 3;
  rest = LeftTrimmed(rest);
  if (rest.empty())
    return 0;
  const Character first = characters.At(rest, 0);
  if (first.kind != CharClass::Punctuation || !first.IsAscii())
    return 0;
  const char stroke = rest[0];
  const std::size_t opening = std::min(rest.find_first_not_of(stroke), rest.size());
  const std::size_t closing = rest.size() - 1 - std::min(rest.find_last_not_of(stroke),
                                                          rest.size() - 1);
  if (opening < kShortestRow || closing < kShortestRow || opening + closing >= rest.size())
    return 0;
  const std::string_view middle = rest.substr(opening, rest.size() - opening - closing);
  if (!IsBlank(middle.front()) || !IsBlank(middle.back()) ||
      TitleIn(middle, characters).empty())
    return 0;
  return kBannerKind | static_cast<unsigned char>(stroke);
}

// The stroke of a row behind mark that frames a title ("# -----", "#######"): 0 where line is
// none.
static char32_t FrameStroke(const PreHTML* line, std::string_view mark) {
  constexpr int kShortestRow = 3;
  if (line == nullptr || line->GetIndent() != 0)
    return 0;
  const RuleMark& row = line->GetLineView().ruleMark;
  if (!row.IsRow() || row.spaced)
    return 0;
  if (row.comment == mark && row.run >= kShortestRow)
    return row.mark;
  // A row of the mark's own character: the mark and a row of at least 3 behind it.
  const bool ownRow = row.comment.empty() && mark.size() == 1 &&
                      row.mark == static_cast<unsigned char>(mark[0]);
  return ownRow && row.run > kShortestRow ? row.mark : 0;
}

int CommentTitleKey(const PreHTML& line, std::string_view mark) {
  const std::string_view text = line.GetLineView().trimmed;
  const std::string_view rest = text.substr(mark.size());
  const CharacterSet& characters = line.Characters();
  if (const int banner = BannerKey(rest, characters); banner != 0)
    return banner;
  // The title of a frame or in capitals stands after a blank behind the mark.
  if (rest.empty() || !IsBlank(rest.front()))
    return 0;
  const std::string_view title = TitleIn(rest, characters);
  if (title.empty())
    return 0;
  const PreHTML* above = AsLine(line.GetPrevious());
  const PreHTML* below = AsLine(line.GetNext());
  if (const char32_t stroke = FrameStroke(above, mark);
      stroke != 0 && stroke < 0x80 && FrameStroke(below, mark) == stroke)
    return kFramedKind | static_cast<int>(stroke);
  const auto bare = [&](const PreHTML* around) {
    return around != nullptr && around->GetIndent() == 0 && around->GetLineView().trimmed == mark;
  };
  if (bare(above) && bare(below) && InCapitals(title, characters))
    return kCapitalsKind;
  return 0;
}

void LineAnalyser::CommentTitle(const Proposer& propose) const {
  if (line_.GetIndent() != 0 || !Untyped() || InUserRegion())
    return;
  const int mark = CommentMarkAt(line_.GetLineView().trimmed);
  if (mark < 0)
    return;
  const int key = CommentTitleKey(line_, kCommentMarks[mark]);
  if (key == 0)
    return;
  if (analysisPass_) {
    // The kinds in the order the document first uses them: their levels.
    auto& kinds = ctx_.Statistics.commentTitleKinds;
    const auto free = std::find(kinds.begin(), kinds.end(), 0);
    if (std::find(kinds.begin(), free, key) == free && free != kinds.end())
      *free = key;
    return;
  }
  const auto& kinds = fc_.GetRecognisedHeadings().commentTitleKinds;
  if (fc_.GetRecognisedHeadings().commentMargin != mark + 1)
    return Refused(propose, "a title behind a comment mark, in a document that does not stand "
                            "behind that mark", LineRule::CommentTitle);
  const auto at = std::find(kinds.begin(), kinds.end(), key);
  if (at == kinds.end())
    return Refused(propose, "a title behind a comment mark of a kind past the heading levels",
                   LineRule::CommentTitle);
  propose(line_, Verdict()
                     .Heading(kTypeKeyPhraseHeading1 + static_cast<int>(at - kinds.begin()),
                              LineRule::CommentTitle)
                     .As(HeadingRole::Outline));
}

void LineAnalyser::CommentLine(const Proposer& propose) const {
  const int margin = fc_.GetRecognisedHeadings().commentMargin;
  // A line of sample code is code already.
  if (analysisPass_ || margin == 0 || !Untyped() || line_.HasFlag(kFlagSampleCode))
    return;
  // A line set in or in a user's region is refused, where it opens with the document's mark:
  // the mark is looked for only for the note.
  if (line_.GetIndent() != 0 || InUserRegion()) {
    if (NotesWhy(ctx_) && CommentMarkAt(line_.GetLineView().trimmed) == margin - 1)
      Refused(propose,
              InUserRegion() ? "a line behind the document's comment mark, in a user's region"
                             : "a line behind the document's comment mark, set in from the "
                               "margin",
              LineRule::CommentLine);
    return;
  }
  if (CommentMarkAt(line_.GetLineView().trimmed) != margin - 1)
    return;
  // Code, as the code detectors mark theirs (CodeLine marks it sample code): the region it
  // stands in is a listing, never the columns of a table that the mark and the text would make.
  propose(line_, CodeLine(LineRule::CommentLine, LayoutRule::CommentLine));
}
