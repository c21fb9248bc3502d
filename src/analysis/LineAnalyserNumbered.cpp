#include "analysis/LineAnalyser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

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
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"

// ---- Step 23: numbered headings ----

// Whether word holds one of the English words "Chapter", "Subject" or "Section".
static bool HoldsSectionName(std::string_view word) {
  // One walk for the three words, each seven letters long, looked for where their first
  // letter stands.
  constexpr std::size_t kNameLength = 7;
  for (std::size_t i = 0; i + kNameLength <= word.size(); ++i) {
    const char first = FoldCase(word[i]);
    if (first != 'c' && first != 's')
      continue;
    const std::string_view rest = word.substr(i + 1, kNameLength - 1);
    if (first == 'c' ? EqualsNoCase(rest, "hapter")
                     : EqualsNoCase(rest, "ubject") || EqualsNoCase(rest, "ection"))
      return true;
  }
  return false;
}

// Words that announce a heading number after them ("Chapter 3", "Section 2.1", "Kapitel 4.",
// "Anhang A.", "Article 5", "§ 3", "第 3 章"): the English words wherever they stand in the
// word, and the chapter words of every interface language and the words of articles as whole
// words.
static bool NamesASection(std::string_view word) {
  return HoldsSectionName(word) || IntroducesSectionNumber(word);
}

// The number a word gives as the heading test reads it: the word itself, or the ASCII digits
// of a number written between CJK section marks, after a section sign or in full-width digits
// ("3" of "第3章", of "§3" and of "３"), held in buffer.
static std::string_view NumberOfWord(std::string_view word,
                                     std::array<char, kLongestSectionNumber>& buffer) {
  const std::size_t size = SectionNumberText(word, buffer);
  return size == 0 ? word : std::string_view(buffer.data(), size);
}

// Whether a number written in another form than ASCII digits alone stands in word, the text
// after it holding a letter of any script: a section whose number is set between the CJK
// marks of a section ("第1章 总则") or after the section sign ("§1 Name"), its title in any
// script.
static bool IsMarkedSectionNumber(std::string_view word, std::string_view rest,
                                  const CharacterSet& characters) {
  std::array<char, kLongestSectionNumber> buffer{};
  if (SectionNumberText(word, buffer) == 0)
    return false;
  for (std::size_t i = 0; i < rest.size();) {
    const Character c = characters.At(rest, i);
    if (c.IsLetter())
      return true;
    i += std::max<std::size_t>(c.bytes, 1);
  }
  return false;
}

// A word that opens a bracket ("(Section 5.8.1.2)") begins a cross-reference in running text,
// not a heading: the number after it names another section.
static bool OpensBracket(std::string_view word) {
  return !word.empty() && (word.front() == '(' || word.front() == '[');
}

// Whether word is one of the enabled numbering words of the six heading levels.
static bool IsNumberingWord(const FileControl& fc, std::string_view word) {
  for (const HeadDetails& level : fc.GetRecognisedHeadings().headings) {
    for (int k = 0; k < 2; ++k) {
      if (level.numberingWordEnabled[k] != 0 &&
          EqualsNoCase(word, View(level.numberingWords[k])))
        return true;
    }
  }
  return false;
}

bool LineAnalyser::HasTitleAfterFirstWord() const {
  if (words_.secondColumn < 0)
    return false;
  const std::string_view rest = View(work_.leftTrimmed).substr(
      std::min(static_cast<std::size_t>(words_.secondColumn),
               static_cast<std::size_t>(work_.leftTrimmed.GetLength())));
  // Most titles open in ASCII: a letter met before any byte beyond ASCII settles it unread.
  for (const char c : rest) {
    if (IsAsciiLetter(c))
      return true;
    if (static_cast<unsigned char>(c) >= 0x80)
      break;
  }
  return AnyCharacter(rest, line_.Characters(), [](Character c) { return c.IsLetter(); }) ||
         IsMarkedSectionNumber(words_.first, rest, line_.Characters());
}

// Whether the word, as its copy reads, holds an ASCII digit. The heading number test of a word
// without one finds no number: the bytes it trims off the word's ends are no digits, and a
// number must start with one.
static bool MayHoldSectionNumber(std::string_view word) {
  for (const char c : word) {
    if (c == '\0')
      return false;
    if (IsAsciiDigit(c))
      return true;
  }
  return false;
}

// TestHeadingCandidate of the word (as a numbered heading, with the heading word as its work
// text): its verdict goes to verdict, and its type is returned. A word that holds no number
// is no heading, at once: verdict stays the one of the word tested before it. A word whose
// number failed its checks leaves verdict ambiguous, whatever the words after it give.
[[gnu::always_inline]] inline int LineAnalyser::TestNumberedWord(std::string_view word, int wordIndex, int breakBefore,
                                   HeadingVerdict& verdict) const {
  std::array<char, kLongestSectionNumber> buffer{};
  word = NumberOfWord(word, buffer);
  if (!MayHoldSectionNumber(word))
    return 0;
  AssignText(work_.headingWord, word);
  const bool ambiguous = verdict.ambiguous;
  verdict = line_.TestHeadingCandidate(fc_, ctx_, work_.headingWord, wordIndex, -1, breakBefore);
  verdict.ambiguous |= ambiguous;
  return verdict.type;
}

// The line follows two lines of text, with no blank line above it: a chapter number on it is
// embedded in running text unless the line is set apart otherwise.
bool LineAnalyser::FollowsRunningText() const {
  return effectiveRecord_.TypeAsFound() == kTypeUntyped &&
         beforeEffectiveRecord_.TypeAsFound() == kTypeUntyped && !analysisPass_ &&
         fc_.Switches().blankLinesBetweenParas.on;
}

void LineAnalyser::NumberedHeading(const Proposer& propose) const {
  // A manual page numbers the steps of its lists at its text's column, and a subsection's
  // name set in over its text is the subsection's, a level below the page's sections, its
  // number part of the name.
  if (AtManualTextColumn() || NamesManualSubsection()) {
    if (NotesWhy(ctx_) && HasTitleAfterFirstWord() && MayHoldSectionNumber(words_.first))
      NoteWhy(ctx_, line_, "NumberedHeading", WhyKind::Refuses, LineRule::None,
              "a manual page's step at its text's column or its subsection's name");
    return;
  }
  HeadingVerdict verdict;
  const int breakBefore = FollowsRunningText() && !SetOutOverBlank() ? 0 : 1;
  // The words that may hold the number, tested in order until one is taken.
  const auto testWords = [&] {
    // A number without a title after it ("1." alone above a paragraph, "6 */") is no heading.
    if (HasTitleAfterFirstWord() && TestNumberedWord(words_.first, 1, breakBefore, verdict) != 0)
      return;
    if (NotesWhy(ctx_) && !HasTitleAfterFirstWord() && MayHoldSectionNumber(words_.first))
      Refused(propose, "a number with no title after it: no letter follows the first word");
    if (Type() != kTypeUntyped && Type() != kTypeDefinition)
      return;
    if (!analysisPass_ && !fc_.Switches().secondWordHeadings.on) {
      if (NotesWhy(ctx_) && MayHoldSectionNumber(words_.second))
        NoteWhy(ctx_, line_, "NumberedHeading", WhyKind::Refuses, LineRule::None,
                "a number after the first word, and numbers after a word are off");
      return;
    }
    // Neither later word holds a number: no word before it need be looked up.
    std::array<char, kLongestSectionNumber> second{};
    std::array<char, kLongestSectionNumber> third{};
    if (!MayHoldSectionNumber(NumberOfWord(words_.second, second)) &&
        !MayHoldSectionNumber(NumberOfWord(words_.third, third)))
      return;
    const std::string_view first = words_.first;
    if (!NamesASection(first) && !IsNumberingWord(fc_, first))
      return;
    if (OpensBracket(first))
      return Refused(propose, "a number after a section's word that opens a bracket: a "
                              "reference in running text", LineRule::NumberedHeading);
    if (TestNumberedWord(words_.second, 2, breakBefore, verdict) != 0 ||
        !NamesASection(words_.second))
      return;
    (void)TestNumberedWord(words_.third, 3, breakBefore, verdict);
  };
  testWords();
  if (verdict.ambiguous)
    propose(line_, Verdict().SetsFlags(kFlagAmbiguous));
  if (verdict.stepOfList)
    return propose.Refuse(line_, verdict.rule);
  if (verdict.type == 0)
    return;
  // A chapter in sequence is set out from the running text above it.
  if (verdict.type == kTypeHeading1 && verdict.inSequence && FollowsRunningText())
    verdict.rule = LineRule::NumberedTitleSetOut;
  propose(line_, Verdict().Heading(verdict.type, verdict.rule).As(HeadingRole::Outline));
}

// The depth of a lettered section label ("A" 0, "A.1" 1, "B.2.3." 2): -1 when label is not an
// ASCII capital followed by dot-separated numbers, with a trailing '.' or ':' allowed. A bare
// letter is a label only when named (after "Appendix") or followed by '.'.
static int LetteredLabelDepth(std::string_view label, bool named) {
  if (!label.empty() && (label.back() == '.' || label.back() == ':')) {
    if (!named && label.size() == 2 && label.back() == ':')
      return -1;
    label.remove_suffix(1);
  } else if (!named && label.size() == 1) {
    return -1;
  }
  if (label.empty() || label[0] < 'A' || label[0] > 'Z')
    return -1;
  int depth = 0;
  for (std::size_t i = 1; i < label.size(); ++i) {
    if (label[i] != '.' || i + 1 == label.size() || !IsAsciiDigit(label[i + 1]))
      return -1;
    ++depth;
    while (i + 1 < label.size() && IsAsciiDigit(label[i + 1]))
      ++i;
  }
  return depth;
}

// A line of marks alone, no letter or digit ("└───", "-----", "* * *"): a rule or the edge of a
// box, which sets the line under it apart as a blank line would.
static bool IsLineOfMarksAlone(const PreHTML* line) {
  if (line == nullptr) return false;
  const std::string_view text = Trimmed(View(*line));
  // Most lines open with a letter or a digit: those are left at their first byte.
  if (text.empty() || IsAsciiLetterOrDigit(text[0]))
    return false;
  return EveryCharacter(text, line->Characters(), [](const Character& c) {
    return c.kind == CharClass::Punctuation || c.kind == CharClass::Space;
  });
}

void LineAnalyser::AppendixHeading(const Proposer& propose) const {
  // Appendices follow a document's numbered chapters: a lettered label is looked for only
  // once numbered headings are recognised and one has been accepted, and only at the margin
  // or at the chapters' column ("  A.1.  What's new" under "  22.  Regular Expressions")
  // after a break, with a capitalised title, outside the contents list. The letters must run
  // in order unless the line names the appendix, as lettered list items would not. A line
  // that names its appendix and stands alone above a blank line ("Appendix A. Data Format")
  // is a heading without an accepted chapter before it: the chapters of a document may be
  // unnumbered titles.
  const HeadingState& state = HeadingStateOf(fc_);
  if (analysisPass_ || fc_.GetRecognisedHeadings().count == 0 || state.inContentsList != 0)
    return;
  // Most lines stand at another indent than the chapters', or go on with the text above:
  // they are left before the tracker is asked and the line above is read for marks.
  if ((line_.GetIndent() != 0 && line_.GetIndent() != state.lastChapterIndent) ||
      InUserRegion())
    return;
  const bool underMarks =
      effectiveRecord_.Type() == kTypeUntyped && IsLineOfMarksAlone(effective_);
  if (effectiveRecord_.Type() == kTypeUntyped && !underMarks)
    return;
  const Tracker* tracker = ctx_.pGetTracker();
  if (tracker->inContents != 0 || tracker->Allows(Permission::NumberedHeadings) == 0 ||
      EndsInDotLeaderPageNumber(View(line_)))
    return;
  const LineWords words = WordsOf(View(work_.leftTrimmed));
  const bool named = ChapterWordKindOf(words.first) == ChapterWordKind::Appendix;
  const std::string_view label = named ? words.second : words.first;
  const int titleColumn = named ? words.thirdColumn : words.secondColumn;
  const int depth = LetteredLabelDepth(label, named);
  if (titleColumn < 0 || depth < 0)
    return;
  if (depth > kTypeHeading6 - kTypeHeading1)
    return Refused(propose, "a lettered label deeper than the heading levels",
                   LineRule::AppendixHeading);
  const bool alone = next_ == nullptr || HoldsBlanksAlone(View(*next_));
  if (state.headingAccepted == 0 && !(named && alone))
    return Refused(propose, "a lettered label before any numbered chapter was taken, neither "
                            "naming its appendix nor alone over a blank line",
                   LineRule::AppendixHeading);
  // A title opens with a capital, or with a letter of a script without case ("附录 A 表格").
  const Character title = line_.Characters().At(View(work_.leftTrimmed),
                                                static_cast<std::size_t>(titleColumn));
  if (!title.IsUpper() && title.kind != CharClass::Letter)
    return Refused(propose, "a lettered label whose title opens with no capital");
  const char letter = label[0];
  const char last = state.lastAppendixLetter;
  const bool inOrder = last == 0 ? letter == 'A' : letter == last || letter == last + 1;
  if (!named && !inOrder)
    return Refused(propose, "a lettered label out of the order of the appendices, and no word "
                            "names it an appendix");
  propose(line_, Verdict()
                     .Heading(kTypeHeading1 + depth, underMarks ? LineRule::AppendixUnderMarks
                                                                : LineRule::AppendixHeading)
                     .As(HeadingRole::Outline)
                     .Moves(HeadingMove::Appendix, 0, letter));
}
