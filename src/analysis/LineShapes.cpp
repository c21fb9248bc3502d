#include "analysis/LineShapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/BulletWords.h"
#include "analysis/DrawingMarks.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "policy/ErrorHandler.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"
#include "text/WordScans.h"

// ---- Type codes ----

bool IsTaggedType(LogErrorHandler* handler, int type) {
  if (type == kTypeContentsList || IsDirectiveTagType(type))
    return true;
  if (type < kFirstTagType)
    return false;
  if (handler != nullptr)
    handler->Report("UNSUPPORTED CASE: Probably tagged type in IsTaggedType", 10);
  return true;
}

// ---- Definitions ----

// Whether a definition may follow a line of previousType.
static bool MayFollowAsDefinition(const FileControl& fc, int previousType) {
  const RunningTextReading& marks = fc.RunningText();
  const bool strong = marks.dashAlone || marks.colonAlone;
  if (previousType == kTypeBlank || previousType == kTypeDefinition || IsHeadingType(previousType))
    return true;
  if (previousType == kTypeUntyped)
    return strong && !fc.Switches().blankLinesBetweenParas.on;
  return strong;
}

// The earliest separator within the first 40 bytes: its column and which it is ('-', ':',
// '='), or column -1.
struct DefinitionSeparator {
  int column = -1;
  char kind = 0;
};

static DefinitionSeparator FindDefinitionSeparator(const FileControl& fc, std::string_view text) {
  constexpr std::size_t kSearchSpan = 40;
  const RunningTextReading& marks = fc.RunningText();
  const std::string_view head = text.substr(0, std::min(kSearchSpan, text.size()));
  DefinitionSeparator found;
  auto consider = [&](std::string_view separator, char kind) {
    const std::size_t at = head.find(separator);
    if (at == std::string_view::npos)
      return;
    if (found.column < 0 || static_cast<int>(at) < found.column)
      found = {static_cast<int>(at), kind};
  };
  if (marks.dashMarksDefinitions)
    consider(" - ", '-');
  if (marks.colonMarksDefinitions)
    consider(": ", ':');
  consider("= ", '=');
  return found;
}

int TestDefinitionLine(FileControl& fc, const PreHTML& line, int previousType, bool* candidate,
                       const char** refusal) {
  if (line.GetLineType() != kTypeUntyped || fc.GetInt(PolicyId::SearchForDefinitions) == 0)
    return kNotClassified;
  if (!MayFollowAsDefinition(fc, previousType))
    return kNotClassified;
  const std::string_view text = View(line.GetPlain());
  const DefinitionSeparator separator = FindDefinitionSeparator(fc, text);
  if (separator.column < 0)
    return kNotClassified;

  const auto refuse = [refusal](const char* check) {
    if (refusal != nullptr)
      *refusal = check;
    return kNotClassified;
  };
  bool found = true;
  if (separator.kind != '=') {
    if (text.empty() || !IsAsciiLetterOrDigit(text[0]))
      return refuse("a separator after a term that opens with no letter or digit");
    const RunningTextReading& marks = fc.RunningText();
    const bool dash = separator.kind == '-';
    const bool strong = dash ? marks.dashAlone : marks.colonAlone;
    const int column = separator.column;
    const int width = fc.GetInt(PolicyId::PageWidth);
    found = (4 * column < width && column <= 40) || (strong && 2 * column < width && column <= 50);
    Context* ctx = fc.pGetContext();
    if (ctx != nullptr && ctx->AnalysisPass) {
      CalculationStatistics named(ctx->Statistics);
      ++(dash ? named.dashInText : named.colonInText);
      if (found)
        ++(dash ? named.dashInDefinitions : named.colonInDefinitions);
    }
  }
  if (!found)
    return refuse("a term before its separator too long for the page's width");
  if (candidate != nullptr)
    *candidate = true;
  if (line.HasFlag(kFlagUserRegion) && fc.GetInt(PolicyId::AllowDefinitionsInsidePRE) == 0)
    return refuse("a term and its separator in a user's region, where definitions are not "
                  "allowed");
  return kTypeDefinition;
}

// ---- Sentences ----

// The stops that end a sentence.
static bool IsSentenceStop(char32_t c) {
  return c == '.' || c == ':' || c == '?' || c == '!';
}

// A text that ends in a character beyond ASCII ends a sentence written in wide characters when
// that is the full-width or ideographic form of a stop ("．", "。", "！", "？", "："), after a
// small letter of any script or a letter of a script without case.
static bool EndsWideSentence(std::string_view text) {
  const Character stop = kUnknownCharacters.Before(text, text.size());
  const char32_t narrow = NarrowForm(stop.codePoint);
  if (narrow == stop.codePoint || !IsSentenceStop(narrow) || text.size() <= stop.bytes)
    return false;
  const Character before = kUnknownCharacters.Before(text, text.size() - stop.bytes);
  return before.IsLower() || before.kind == CharClass::Letter;
}

bool EndsSentence(std::string_view text, const CharacterSet& characters) {
  if (text.size() < 2)
    return false;
  if (static_cast<unsigned char>(text.back()) >= 0x80)
    return EndsWideSentence(text);
  return IsSentenceStop(static_cast<unsigned char>(text.back())) &&
         characters.Before(text, text.size() - 1).IsLower();
}

// ---- Blank alignment ----

// The bits set in bits. Where the build targets no popcount instruction std::popcount is a
// library call; summed over pairs, nibbles and bytes it is a dozen instructions in line, and
// every line's layout score counts the bits of two words for each 64 bytes it compares.
static int CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

void BlankAlignmentRatio(const char* a, const char* b, double& ratio, int& runs) {
  runs = 0;
  ratio = 0.0;
  if (a == nullptr || b == nullptr)
    return;
  // The texts are compared up to the end of the shorter, in blocks of 64 bytes whose blanks
  // are words of bits. Adding a run's blanks that meet a blank of b to the run's own carries
  // out of the run into the bit after it, which is no blank of a: such bits count the runs
  // that meet b. A carry out of a block goes into the next.
  const std::size_t size = std::min(std::strlen(a), std::strlen(b));
  int aligned = 0;
  int count = 0;  // a local: runs may alias the texts' bytes
  std::uint64_t carry = 0;
  std::uint64_t lastBlank = 0;  // the last byte of the block before is a blank of a
  for (std::size_t at = 0; at < size; at += 64) {
    const std::uint64_t blanks = ByteBlock(a + at, size - at).Equal(' ');
    const std::uint64_t met = blanks & ByteBlock(b + at, size - at).Equal(' ');
    count += CountBits(blanks & ~((blanks << 1) | lastBlank));
    const std::uint64_t sum = blanks + met;
    const std::uint64_t total = sum + carry;
    aligned += CountBits(total & ~blanks);
    carry = (sum < blanks || total < sum) ? 1 : 0;
    lastBlank = blanks >> 63;
  }
  aligned += static_cast<int>(carry);
  runs = count;
  if (count > 0)
    ratio = static_cast<double>(aligned) / count;
}

// ---- Bullets ----

// The bullet character a line opens with under the list permission, or 0. text is the line
// without its leading blanks.
static char LeadingBulletChar(const FileControl& fc, std::string_view text,
                              std::string_view tidy, bool analysisPass) {
  // "- -" near the start makes a rule or a pair of dashes, whichever rule asks.
  if (text.starts_with("- "))
    return ContainsWithin(text, "- -", 40) ? 0 : '-';
  if (text.starts_with("o "))
    return 'o';
  if (tidy.starts_with("\xB7 "))
    return '\xB7';
  if (text.size() >= 2 && text[1] == ' ') {
    const std::string_view chars = View(fc.GetText(PolicyId::BulletPointCharacters));
    if (Contains(chars, text[0]))
      return text[0];
    // The characters the analysis pass found opening items often enough open an item in the
    // later passes too, whatever its length: otherwise only items that run on into a second
    // line became bullets (by their hanging indentation) and one-line items of the same list
    // stayed prose. As there, a character that recurs in the line is no bullet: it pairs with
    // the other ("* replace import * with ...") as emphasis marks.
    if (!analysisPass && fc.IsBulletChar(text[0]) &&
        std::count(text.begin(), text.end(), text[0]) == 1)
      return text[0];
  }
  if (!analysisPass || text.empty() || (text.size() > 1 && !IsBlank(text[1])))
    return 0;
  const char c = text[0];
  if (!fc.IsBulletChar(c))
    return 0;
  // A character that recurs in the line is punctuation rather than a bullet, '-' aside.
  if (c != '-' && std::count(text.begin(), text.end(), c) > 1)
    return 0;
  return std::any_of(text.begin(), text.end(), [](char x) { return IsAsciiLetterOrDigit(x); })
             ? c
             : 0;
}

int PreHTML::DetectBullet(FileControl& fc, AnalysisStatistics& statistics) {
  Context* ctx = fc.pGetContext();
  if (ctx == nullptr || fc.GetInt(PolicyId::LookForBullets) == 0 || !fc.AreBulletsActive())
    return 0;
  const bool analysisPass = ctx->AnalysisPass != 0;
  const int lastPosition = fc.RunningText().indentPositions.last;
  if (!analysisPass && lastPosition >= 0 && indent_ > lastPosition + 6)
    return 0;
  const Tracker& tracker = ctx->GetPassTracker(ctx->CodeLocation);
  const bool listsAllowed = tracker.Allows(Permission::Lists) != 0;
  const char bullet =
      listsAllowed
          ? LeadingBulletChar(fc, LeftTrimmed(View(*this)), GetLineView().trimmed, analysisPass)
          : 0;
  // Most lines open with neither a bullet character nor a word to classify: they are no item
  // whether or not they are drawn, and the drawing marks are not looked for.
  if (bullet == 0 && !MayOpenWithBulletWord(fc, *this))
    return 0;
  // A line of a drawing opens with a stroke ("-   |     +------->+"), not a list mark.
  if (HoldsDrawingMark(View(*this)))
    return 0;

  if (bullet != 0) {
    if (analysisPass) {
      CalculationStatistics named(statistics);
      named.bulletChars.Add(static_cast<unsigned char>(bullet));
      if (bullet == '-')
        ++named.dashBullets;
      else if (bullet == 'o')
        ++named.oBullets;
    }
    return kTypeBullet;
  }

  TextString& word = analysisWork_.bulletWord;
  const int type =
      TidyBulletLine(fc, *ctx, *this, fc.Switches().numberedBullets.on,
                     fc.Switches().romanNumeralBullets.on, fc.Switches().alphabeticBullets.on,
                     word);
  if (type == kTypeBullet && !listsAllowed)
    return 0;
  // Most lines are no bullet: the named counters are reached only for one to count.
  if (analysisPass && type != kTypeUntyped) {
    CalculationStatistics named(statistics);
    if (type == kTypeNumberedBullet)
      ++named.numberBullets;
    else if (type == kTypeLowerAlphaBullet || type == kTypeUpperAlphaBullet)
      ++named.alphaBullets;
    else if (type == kTypeLowerRomanBullet || type == kTypeUpperRomanBullet)
      ++named.romanBullets;
  }
  return type;
}

void ProposeBulletBlankLines(const Proposer& propose, int bulletType, PreHTML& bulletLine) {
  if (!IsMarkedBulletType(bulletType))
    return;
  constexpr int kMaxBlankLines = 3;
  LineSpan blanks = LineSpan::Under(bulletLine);
  int above = 0;
  const PreHTML* reached = AsLine(bulletLine.GetPrevious());
  while (reached != nullptr && propose.TypeOf(*reached) == kTypeBlank && above < kMaxBlankLines) {
    blanks.Add(++above);
    reached = AsLine(reached->GetPrevious());
  }
  if (!blanks.Empty() && reached != nullptr && IsAnyBulletType(propose.TypeOf(*reached)))
    propose(blanks, Verdict().Type(kTypeBulletBlank, LineRule::BlankBetweenBullets));
}
