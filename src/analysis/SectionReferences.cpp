// Section-number cross-references: PreHTML::ConvertReferences.

#include "engine/HelpLinks.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "engine/HeadingLinks.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "text/ProtectedSpans.h"
#include "engine/SectionNumbers.h"
#include "analysis/UrlWords.h"
#include "policy/ValueConversions.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/ProductIdentity.h"
#include "text/StatementTypes.h"

static bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Reads reference as a section number: its level (depth + 1) must be one the document numbers
// its headings at, no higher than "Cross-refs at level" asks, and each of its numbers must lie
// within the range the analysis pass saw at its level. The parser's note on the heading-number
// state (a chapter form opens its level at 0) is undone: a reference is no heading.
static bool IsReferenceInRange(Context& ctx, FileControl& fc, const TextString& reference,
                               char separator) {
  std::array<int, kSectionLevels> lowest{};
  for (int i = 0; i < kSectionLevels; ++i) lowest[i] = SectionLevelState(ctx, i).lowestNumber;
  int depth = 0;
  int valid = 0;
  SectionNumberFields numbers{};
  ParseSectionNumber(ctx, fc, reference, separator, depth, valid, numbers);
  for (int i = 0; i < kSectionLevels; ++i) SectionLevelState(ctx, i).lowestNumber = lowest[i];
  if (valid == 0 || depth < 0 || depth > kMaxSectionDepth) return false;
  const int lowestLevel = fc.GetInt(PolicyId::CrossRefsAtLevel);
  if (depth + 1 < lowestLevel) return false;
  for (int i = 0; i <= depth; ++i) {
    const HeadingLevelStats& level = SectionLevelState(ctx, i);
    const int n = numbers[static_cast<std::size_t>(i)];
    if (level.lowestNumber < 0 || level.highestNumber < 0) return false;
    if (n < level.lowestNumber || n > level.highestNumber) return false;
  }
  return true;
}

// True when reference has more parts than the deepest heading numbers the analysis pass saw:
// "1.1.0" in a document numbered to "2.1" is a version or an address, not a section.
static bool HasMorePartsThanHeadings(Context& ctx, const TextString& reference, char separator) {
  int deepest = 0;  // parts of the deepest numbered level
  for (int i = 0; i < kSectionLevels; ++i)
    if (SectionLevelState(ctx, i).highestNumber >= 0) deepest = i + 1;
  return reference.CountChar(separator) + 1 > deepest;
}

// Whether a word of the line may name a section: a section number starts with a digit, so
// some dot must have a digit before it in its run of non-blank bytes. The words the walk takes
// lie within such runs, whatever spans cut them, so a line without one holds no reference.
static bool MayHoldReference(const char* text, int length) {
  int checkedTo = 0;  // the bytes before it hold no digit that any later dot could use
  for (int from = 0; from < length;) {
    const void* found = std::memchr(text + from, '.', static_cast<std::size_t>(length - from));
    if (found == nullptr) return false;
    const int dot = static_cast<int>(static_cast<const char*>(found) - text);
    for (int i = dot - 1; i >= checkedTo && !IsBlankByte(text[i]); --i)
      if (text[i] >= '0' && text[i] <= '9') return true;
    checkedTo = dot + 1;
    from = dot + 1;
  }
  return false;
}

// The word of text that starts at or after from (blanks skipped); empty at the end.
static std::string_view WordAfter(const char* text, int length, int from) {
  while (from < length && IsBlankByte(text[from])) ++from;
  int end = from;
  while (end < length && !IsBlankByte(text[end])) ++end;
  return {text + from, static_cast<std::size_t>(end - from)};
}

// The word of text that ends at or before to (blanks skipped); empty at the start.
static std::string_view WordBefore(const char* text, int to) {
  while (to > 0 && IsBlankByte(text[to - 1])) --to;
  int start = to;
  while (start > 0 && !IsBlankByte(text[start - 1])) --start;
  return {text + start, static_cast<std::size_t>(to - start)};
}

// word without the brackets that open it and the punctuation that closes it ("(see" gives
// "see", "Release:" gives "Release").
static std::string_view BareWord(std::string_view word) {
  while (!word.empty() && (word.front() == '(' || word.front() == '[')) word.remove_prefix(1);
  while (!word.empty() && std::string_view(":,;)]").find(word.back()) != std::string_view::npos)
    word.remove_suffix(1);
  return word;
}

static bool IsOneOfNoCase(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [word](std::string_view w) { return EqualsNoCase(word, w); });
}

// A word that makes the number after it a version, never a section ("versions 2.0 and 2.2",
// "Release: 7.4", "Revision 1.5").
static bool IsVersionWord(std::string_view word) {
  return IsOneOfNoCase(BareWord(word),
                       {"version", "versions", "release", "releases", "revision", "v"});
}

// A word that makes the numbers after it names of sections ("see 2.1 and 3.4", "Section 4.9",
// "question 4.23" of a FAQ).
static bool IsSectionWord(std::string_view word) {
  return IsOneOfNoCase(BareWord(word),
                       {"section", "sections", "subsection", "subsections", "chapter", "chapters",
                        "paragraph", "paragraphs", "clause", "clauses", "appendix", "part",
                        "parts", "item", "items", "step", "steps", "question", "questions",
                        "sec", "see", "cf"});
}

// The words that stand before a number in a sentence without naming what it counts: articles,
// prepositions, conjunctions, the forms of "be" and adverbs ("in 4.3", "the 4.3 there", "is
// 2.5", "3.4 and again 3.4", "4.3 through 4.5").
static bool IsFunctionWord(std::string_view word) {
  return IsOneOfNoCase(
      word, {"a",      "an",    "the",    "in",     "of",    "on",      "at",      "to",
             "from",   "by",    "under",  "per",    "into",  "within",  "with",    "without",
             "after",  "before", "above", "below",  "via",   "for",     "like",    "about",
             "than",   "between", "and",  "or",     "nor",   "but",     "as",      "also",
             "then",   "is",    "are",    "was",    "were",  "be",      "been",    "its",
             "their",  "this",  "that",   "these",  "those", "each",    "every",   "all",
             "both",   "either", "neither", "only", "not",   "until",   "since",   "up",
             "over",   "here",  "there",  "where",  "which", "when",    "it",      "we",
             "again",  "even",  "just",   "now",    "still", "once",    "already", "namely",
             "through", "thru", "versus", "vs"}) ||
         (word.size() > 3 && word.substr(word.size() - 2) == "ly");  // "especially 4.3"
}

// A name or a noun written before a number ("Debian 1.1", "(gcc 4.9", "GNU/Linux 7.4", "HTTP
// 1.1", "Figure 9.3", "the first 2.5 ms"): a word that opens with a letter, is made of letters,
// digits and '+', '-', '_' or '/', ends with no punctuation, and is no section word nor a word
// of the sentence's grammar. The number after it counts that thing (its releases, a figure, an
// amount), no section of the document; a number after a section word, a preposition, "is" or
// an adverb ("see 4.3", "in 4.3", "is 4.3") may be one.
static bool IsProductName(std::string_view word) {
  while (!word.empty() && word.front() == '(') word.remove_prefix(1);
  if (word.empty() || !IsAsciiLetter(word.front())) return false;
  for (const char c : word) {
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '_' &&
        c != '/')
      return false;
  }
  const char last = word.back();
  return last != '-' && last != '/' && !IsSectionWord(word) && !IsFunctionWord(word);
}

// A word that joins two numbers into a pair or a range ("4.9 and 6.4", "1.2 to 1.4", "2.1
// and/or 2.2").
static bool IsJoiningWord(std::string_view word) {
  return IsOneOfNoCase(word, {"and", "or", "and/or", "through", "thru", "to"});
}

// Whether word, one number of a pair, would be linked: it is a section number of a heading
// the document has.
static bool NamesAHeading(FileControl& fc, Context& ctx, std::string_view word) {
  TextString number;
  TextString bare;
  number.AssignBytes(word.data(), static_cast<int>(word.size()));
  TrimReferenceWord(number, bare);
  if (bare.IsEmpty() || bare.GetText()[0] < '0' || bare.GetText()[0] > '9') return false;
  const char separator = bare.ContainsChar('-') ? '-' : '.';
  const int kind = kTypeHeading1 + bare.CountChar(separator);
  if (bare.CountChar(separator) == 0 || kind > kTypeHeading6) return false;
  TextString filePart;
  TextString extension;
  return ctx.FindSectionReference(fc, kind, bare, filePart, extension) != 0;
}

static bool StartsWithDigit(std::string_view word) {
  word = BareWord(word);
  return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

// Whether the number that names no heading, the word from wordStart to end, is no reference
// worth a warning: it is one of a pair or a range of numbers ("4.9 and 6.4", "from 1.2 to
// 1.4", "2.6.2 through 6.5.2") that no section word leads and of which no number names a
// heading, as versions, times and values are written. A pair led by a
// section word ("see 2.1 and 3.4"), or one whose other number names a heading ("2.1 and 3.4"),
// refers to sections: a number of it that names none is a reference that went missing.
static bool IsNoReference(FileControl& fc, Context& ctx, const char* text, int length,
                          int wordStart, int end) {
  const std::string_view before = WordBefore(text, wordStart);
  std::string_view first;  // the pair's first number, and the other number
  std::string_view other;
  const std::string_view after = WordAfter(text, length, end);
  if (IsJoiningWord(after)) {
    first = {text + wordStart, static_cast<std::size_t>(end - wordStart)};
    other = WordAfter(text, length, static_cast<int>(after.data() - text + after.size()));
  } else if (IsJoiningWord(before)) {
    other = WordBefore(text, static_cast<int>(before.data() - text));
    first = other;
  }
  if (!StartsWithDigit(other)) return false;
  const std::string_view lead = WordBefore(text, static_cast<int>(first.data() - text));
  return !IsSectionWord(lead) && !NamesAHeading(fc, ctx, other);
}

// Whether the number that starts at wordStart counts the releases of a thing named before it,
// alone or as the second of a pair ("Debian 1.1", "zsh 5.0 and 5.1", "version 2.1", "Release:
// 7.4"): a version, never a section, whatever heading bears that number.
static bool CountsANamedThing(const char* text, int wordStart) {
  std::string_view before = WordBefore(text, wordStart);
  if (IsJoiningWord(before)) {
    const std::string_view first = WordBefore(text, static_cast<int>(before.data() - text));
    if (!StartsWithDigit(first)) return false;
    before = WordBefore(text, static_cast<int>(first.data() - text));
  }
  // A word in brackets of its own ("(v)") is a label before the number, no name.
  if (before.ends_with(')') || before.ends_with(']')) return false;
  return IsVersionWord(before) || IsProductName(before);
}

// Whether word is an operator of a formula standing alone between its operands ("=", "*",
// "<=", "/"). A dash is left out: alone between words it is as often a dash of the sentence.
static bool IsOperatorWord(std::string_view word) {
  return !word.empty() && word.size() <= 2 &&
         word.find_first_not_of("=+*/<>^!~") == std::string_view::npos;
}

// Whether word, the word after a number, is a unit the number measures ("2.5 ms", "1.2 GB",
// "3.2 kg,"). Units that are also words of a sentence ("in", "a", "h") are left out.
static bool IsUnitWord(std::string_view word) {
  word = BareWord(word);
  while (!word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?'))
    word.remove_suffix(1);
  static constexpr std::string_view kUnits[] = {
      "ms",     "us",      "ns",      "s",      "sec",    "secs",    "seconds", "min",
      "mins",   "minutes", "hour",    "hours",  "days",   "weeks",   "months",  "years",
      "bit",    "bits",    "byte",    "bytes",  "kb",     "kB",      "KB",      "KiB",
      "Mb",     "MB",      "MiB",     "Gb",     "GB",     "GiB",     "TB",      "TiB",
      "%",      "percent", "mm",      "cm",     "m",      "km",      "inch",    "inches",
      "ft",     "pt",      "px",      "em",     "Hz",     "kHz",     "MHz",     "GHz",
      "V",      "mV",      "mA",      "W",      "kW",     "dB",      "bar",     "kg",
      "mg",     "ml",      "times",   "Kbps",   "Mbps",   "Gbps",    "kbit",    "Mbit"};
  return std::find(std::begin(kUnits), std::end(kUnits), word) != std::end(kUnits);
}

// Whether the number from wordStart to end is a quantity or a version rather than the name of
// a section, whatever section it matches: an operand of a formula, with an operator alone
// before or after it ("q = v / 1.2", "1.2 * v"), a measure followed by its unit ("below 1.2
// bar", "2.3 m long"), or a version string that joins its parts with dots and a dash
// ("1.2.3-4").
static bool IsQuantityOrVersion(const char* text, int length, int wordStart, int end,
                                const TextString& reference) {
  const std::string_view before = WordBefore(text, wordStart);
  const std::string_view after = WordAfter(text, length, end);
  return IsOperatorWord(before) || IsOperatorWord(after) || IsUnitWord(after) ||
         (reference.ContainsChar('-') && reference.ContainsChar('.'));
}

// Whether the word from wordStart opens the line, blanks aside.
static bool OpensTheLine(const char* text, int wordStart) {
  for (int i = 0; i < wordStart; ++i)
    if (!IsBlankByte(text[i])) return false;
  return true;
}

// The first word of a heading line is the heading's own number, no reference to another.
static bool IsOwnHeadingNumber(const PreHTML& line, const char* text, int wordStart) {
  return (IsHeadingType(line.GetLineType()) || IsContentsHeadingType(line.GetLineType())) &&
         OpensTheLine(text, wordStart);
}

// A number that opens a line of another type as the number of a heading or of a numbered
// paragraph does is that line's own, though no heading was taken there: closed by a full stop
// or a colon ("5.1. The rights granted ...", "3.5.2.1: Length"), or followed by a word that
// opens with a capital ("4.9 When the -X option ..."). A number that opens a line and runs on
// as a sentence ("3.4.3 of [RFC6116].", "3.1, etch"), or stands alone on it ("5.2.3.4."), is a
// reference that a line break split from the words before it.
static bool IsNumberOfItsLine(const char* text, int length, int wordStart, int end) {
  if (!OpensTheLine(text, wordStart)) return false;
  const std::string_view next = WordAfter(text, length, end);
  if (next.empty()) return false;  // "5.2.3.4." alone ends the sentence of the line above
  const char last = text[end - 1];
  return last == '.' || last == ':' || IsAsciiUpper(next.front());
}

// The link to the heading a reference names, in the output format; false when the format
// keeps the reference as it is.
static bool BuildReferenceLink(FileControl& fc, Context& ctx, int format, int kind,
                               const TextString& reference, const TextString& filePart,
                               const TextString& extension, TextString& markup) {
  TextString anchor;
  GetHeadingLinkName(reference, kind, fc, ctx, 0, anchor);
  switch (format) {
    case kOutputHtml:
      markup.Assign("<A HREF=\"");
      if (!filePart.Equals(ctx.CurrentOutputFileName)) {
        markup.Append(filePart);
        markup.Append(extension);
      }
      markup.AppendChar('#');
      markup.Append(anchor);
      markup.Append("\">");
      markup.Append(reference);
      markup.Append("</A>");
      return true;
    case kOutputRtf:
      if (fc.GetInt(PolicyId::MakeWindowsHelpSourceFile) != 0)
        BuildHelpLink(fc, 1, false, anchor, reference, markup);
      else
        BuildHyperlinkField(fc, 1, anchor, reference, markup);
      return true;
    default: return false;
  }
}

int PreHTML::ConvertReferences(FileControl& fc, Context& ctx) {
  if (!fc.Switches().numberedHeadings.on || ctx.OutputPass == 0) return 0;
  const int format = ctx.GetOutputType();
  if (format < kOutputHtml || format > kOutputTextMarkersDropped) {
    fc.ReportMessage("UNSUPPORTED CASE: Output Format in ConvertReferences", 10);
    return 0;
  }
  if (format == kOutputPlainText || !MayHoldReference(GetText(), GetLength())) return 0;

  UrlWorkTexts& work = WordObjectOf(ctx).UrlWork();
  TextString& word = work.candidate;
  TextString& reference = work.linkText;
  TextString& out = work.lineOut;
  out.SetEmpty();
  ProtectedSpanFinder spans(*this, fc.GetText(PolicyId::StartTagDelimiter),
                            fc.GetText(PolicyId::EndTagDelimiter));
  const int length = GetLength();
  int spanStart = length;
  int spanEnd = length;
  if (!MayHoldProtectedSpan(*this, fc.GetText(PolicyId::StartTagDelimiter)) ||
      !spans.Next(0, spanStart, spanEnd))
    spanStart = length;
  int copied = 0;
  int links = 0;
  for (int pos = 0; pos < length;) {
    if (pos >= spanStart) {
      // Words inside in-line tags, anchors and fields are never references.
      pos = spanEnd > pos ? spanEnd : pos + 1;
      if (!spans.Next(pos, spanStart, spanEnd)) spanStart = spanEnd = length;
      continue;
    }
    if (IsBlankByte(CharAt(pos))) {
      ++pos;
      continue;
    }
    // Only a word with a dot can name a section: the walk goes straight to the word that
    // holds the next dot before the span.
    const char* const text = GetText();
    const int limit = std::min(length, spanStart);
    const void* dot = std::memchr(text + pos, '.', static_cast<std::size_t>(limit - pos));
    if (dot == nullptr) {
      pos = limit;
      continue;
    }
    const int dotAt = static_cast<int>(static_cast<const char*>(dot) - text);
    int wordStart = dotAt;
    while (wordStart > pos && !IsBlankByte(text[wordStart - 1])) --wordStart;
    int end = dotAt;
    while (end < limit && !IsBlankByte(text[end])) ++end;
    pos = end;
    // A section number starts with a digit once its opening brackets are trimmed away.
    int first = wordStart;
    while (first < end && (text[first] == '(' || text[first] == '{' || text[first] == '['))
      ++first;
    if (first == end || text[first] < '0' || text[first] > '9') continue;
    word.AssignBytes(text + wordStart, end - wordStart);
    TrimReferenceWord(word, reference);
    if (reference.IsEmpty()) continue;
    const char separator = reference.ContainsChar('-') ? '-' : '.';
    if (CountsANamedThing(text, wordStart) ||
        HasMorePartsThanHeadings(ctx, reference, separator))
      continue;
    if (!IsReferenceInRange(ctx, fc, reference, separator)) continue;
    if (IsOwnHeadingNumber(*this, text, wordStart) ||
        IsQuantityOrVersion(text, length, wordStart, end, reference))
      continue;

    const int kind = kTypeHeading1 + reference.CountChar(separator);
    if (kind > kTypeHeading6) continue;
    if (ctx.FindSectionReference(fc, kind, reference, work.localPart, work.domainPart) == 0) {
      if (IsNoReference(fc, ctx, text, length, wordStart, end) ||
          IsNumberOfItsLine(text, length, wordStart, end))
        continue;
      work.message.Assign("WARNING: Can't find section for possible hyperlink \"");
      work.message.Append(reference);
      work.message.AppendChar('"');
      fc.ReportMessage(work.message.GetText(), 10);
      continue;
    }
    if (!BuildReferenceLink(fc, ctx, format, kind, reference, work.localPart, work.domainPart,
                            work.linkMarkup))
      continue;
    int at = -1;
    if (!word.Find(0, reference.GetText(), &at, 1, 0) || at < 0) continue;
    work.rewritten.AssignBytes(GetText() + copied, wordStart + at - copied);
    out.Append(work.rewritten);
    out.Append(work.linkMarkup);
    copied = wordStart + at + reference.GetLength();
    ++links;
  }
  if (links == 0) return 0;
  work.rewritten.Assign(GetText() + copied);
  out.Append(work.rewritten);
  Assign(out);
  return links;
}
