#include "analysis/BulletWords.h"

#include <array>
#include <cassert>
#include <string_view>

#include "analysis/TagRecognition.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/RuleSets.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"
#include "text/WordScans.h"

static bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
static bool IsRomanLetter(char c) {
  return c == 'i' || c == 'v' || c == 'x' || c == 'I' || c == 'V' || c == 'X';
}
static bool IsOpeningMark(char c) { return c == '(' || c == '[' || c == '{'; }
static bool IsClosingMark(char c) {
  return c == ')' || c == '.' || c == '/' || c == ']' || c == '}';
}

// out is text without its in-line tags: each span from the start delimiter through the next
// end delimiter (case ignored) is removed, with every later copy of the same tag text; an end
// delimiter met before a start delimiter is passed over. A span that names no tag of the line
// ("[[:alpha:]]") stays: the line keeps it as text, so it is a word of the line like any other.
static void RemoveInlineTags(const FileControl& fc, const TextString& text, TextString& out) {
  out = text;
  const TextString& opener = fc.GetText(PolicyId::StartTagDelimiter);
  const TextString& closer = fc.GetText(PolicyId::EndTagDelimiter);
  if (opener.IsEmpty() || closer.IsEmpty() || !out.ContainsChar(opener.CharAt(0)))
    return;
  TextString tag;
  int from = 0;
  for (;;) {
    int open = -1;
    int close = -1;
    if (!out.Find(from, opener.GetText(), &open, 0, 0) ||
        !out.Find(from, closer.GetText(), &close, 0, 0))
      return;
    if (close < open) {
      from = close + 1;
      continue;
    }
    const int innerStart = open + opener.GetLength();
    if (close < innerStart ||
        !IsTagOfLine(std::string_view(out.GetText() + innerStart,
                                      static_cast<std::size_t>(close - innerStart)))) {
      from = close + closer.GetLength();
      continue;
    }
    tag.AssignSubstring(out.GetText(), open, close + closer.GetLength() - open);
    (void)out.ReplaceFrom(from, tag.GetText(), "", 0, 0, nullptr, nullptr, 0);
  }
}

// Offset of the first byte of text that is neither a blank nor a tab (the size when none
// is).
static std::size_t SkipBlanks(std::string_view text) {
  return LeadingBlanks(text.data(), text.size());
}

// The first word of text, leading blanks skipped.
static std::string_view FirstWord(std::string_view text) {
  const std::size_t start = SkipBlanks(text);
  std::size_t end = start;
  while (end < text.size() && !IsBlankOrTab(text[end]))
    ++end;
  return text.substr(start, end - start);
}

// The first word of a text as SplitBulletWord takes it, with the marks it looks for in it.
struct FirstWordScan {
  std::string_view word;
  bool markup = false;  // a '<'
  bool entity = false;  // a '&'
  bool mark = false;    // the byte given to ScanFirstWord
};

// The bits of a byte that ScanFirstWord notes: markup, entity and the end of a word.
enum WordByte : unsigned char { kMarkupByte = 1, kEntityByte = 2, kWordEnd = 4 };
static constexpr std::array<unsigned char, 256> kWordBytes = [] {
  std::array<unsigned char, 256> bytes{};
  bytes[static_cast<unsigned char>('<')] = kMarkupByte;
  bytes[static_cast<unsigned char>('&')] = kEntityByte;
  bytes[static_cast<unsigned char>(' ')] = kWordEnd;
  bytes[static_cast<unsigned char>('\t')] = kWordEnd;
  return bytes;
}();

// FirstWord in one pass that also notes whether the word holds '<', '&' or mark.
static FirstWordScan ScanFirstWord(std::string_view text, char mark) {
  const std::size_t start = SkipBlanks(text);
  unsigned seen = 0;
  bool marked = false;
  std::size_t end = start;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    const unsigned bits = kWordBytes[static_cast<unsigned char>(c)];
    if (bits & kWordEnd)
      break;
    seen |= bits;
    marked |= c == mark;
  }
  FirstWordScan scan;
  scan.word = text.substr(start, end - start);
  scan.markup = (seen & kMarkupByte) != 0;
  scan.entity = (seen & kEntityByte) != 0;
  scan.mark = marked;
  return scan;
}

static std::string_view View(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

// True when text may hold an in-line tag for RemoveInlineTags to take out.
static bool MayHoldInlineTags(const FileControl& fc, const TextString& text) {
  const TextString& opener = fc.GetText(PolicyId::StartTagDelimiter);
  const TextString& closer = fc.GetText(PolicyId::EndTagDelimiter);
  return !opener.IsEmpty() && !closer.IsEmpty() && text.ContainsChar(opener.CharAt(0));
}

// The bullet word of text (a line without in-line tags) before its SUP and SUB tags are
// removed: the line's first word, whole. A bullet is followed by a blank: "(*)ElNotValid",
// "[W]ith" and "1)Text" are words of the text, not bullets before it. Only a closing
// superscript or subscript tag ends the word early ("<SUP>1</SUP>Text" gives its bullet
// alone), and "&nbsp;" counts as a blank. The word is cut out of a rewritten copy of the line
// that word itself holds, so text must not lie in word.
static void SplitBulletWord(std::string_view text, const FirstWordScan& scan, TextString& word) {
  const std::string_view first = scan.word;
  if (!scan.markup && !scan.entity) {
    word.AssignBytes(first.data(), static_cast<int>(first.size()));
    return;
  }
  const std::size_t wordStart = static_cast<std::size_t>(first.data() - text.data());
  std::size_t tagEnd = first.find("</SUP>");
  if (tagEnd == std::string_view::npos)
    tagEnd = first.find("</SUB>");
  TextString& split = word;
  split.AssignBytes(text.data(), static_cast<int>(wordStart));
  if (tagEnd != std::string_view::npos) {
    tagEnd += 6;
    split.AppendBytes(first.data(), static_cast<int>(tagEnd));
    split.AppendChar(' ');
    split.AppendBytes(first.data() + tagEnd, static_cast<int>(first.size() - tagEnd));
  } else {
    split.AppendBytes(first.data(), static_cast<int>(first.size()));
  }
  // The rest of the line is left out: it starts with a blank (or is empty), and neither the
  // blank put in above nor a "&nbsp;" taken out can carry the first word past that blank.
  if (split.ContainsChar('&'))
    (void)split.ReplaceAll("&nbsp;", " ", 0, 1);
  // FirstWord passes over the leading blanks and tabs, and the trailing ones never reach
  // the first word: the text needs no trimming.
  const std::string_view bullet = FirstWord(View(split));
  word.AssignBytes(bullet.data(), static_cast<int>(bullet.size()));
}

// The bullet word of line before its SUP and SUB tags are removed; word must not be line.
// Returns whether the word may hold a '<'.
static bool ExtractBulletWord(const FileControl& fc, const TextString& line, TextString& word) {
  assert(&word != &line && "the bullet word is built apart from its line");
  const TextString& opener = fc.GetText(PolicyId::StartTagDelimiter);
  const char tagStart = opener.CharAt(0);
  const FirstWordScan scan = ScanFirstWord(View(line), tagStart);
  // The line's own bytes serve unless in-line tags have to be taken out first. Every tag
  // taken out starts where its delimiter's first byte stands; after the first word that is
  // past the blank that ends the word, so the word stays as it is. A delimiter that starts
  // with a blank or a letter (whose other case a tag search also matches) is looked for over
  // the whole line.
  const bool wordDecides = tagStart != ' ' && tagStart != '\t' && !IsAsciiLetter(tagStart);
  const bool tagged = wordDecides ? scan.mark && MayHoldInlineTags(fc, line)
                                  : MayHoldInlineTags(fc, line);
  if (!tagged) {
    SplitBulletWord(View(line), scan, word);
    return scan.markup;
  }
  TextString untagged;
  RemoveInlineTags(fc, line, untagged);
  const FirstWordScan untaggedScan = ScanFirstWord(View(untagged), '\0');
  SplitBulletWord(View(untagged), untaggedScan, word);
  return untaggedScan.markup;
}

// Puts a bullet word that follows leading markup at the front of the line.
static void MoveBulletWordToFront(FileControl& fc, TextString& line, const TextString& word) {
  if (word.IsEmpty())
    return;
  // Mostly the word already stands first: the line is not copied to find that out.
  const std::string_view text = View(line);
  std::size_t begin = 0;
  while (begin < text.size() && IsBlankOrTab(text[begin]))
    ++begin;
  if (text.substr(begin).starts_with(View(word)))
    return;
  TextString trimmed(line);
  trimmed.Trim();
  int at = -1;
  if (!trimmed.Find(0, word.GetText(), &at, 1, 0) || at <= 0)
    return;
  fc.ReportMessage("INFO: Re-ordering tags on bullet line", 1);
  int inLine = -1;
  if (!line.Find(0, word.GetText(), &inLine, 1, 0))
    return;
  TextString reordered(word);
  reordered.AppendChar(' ');
  TextString rest(line);
  (void)rest.ReplaceSpan(inLine, word.GetLength(), "");
  reordered.Append(rest);
  reordered.CollapseBlanks();
  line = reordered;
}

// The kind of a word: optional opening marks, letters or digits, a closing run.
static int ClassifyBulletWord(std::string_view word, int allowNumbered, int allowRoman,
                              int allowAlphabetic) {
  std::size_t start = 0;
  while (start < word.size() && IsOpeningMark(word[start]))
    ++start;
  std::size_t end = word.size();
  while (end > start && IsClosingMark(word[end - 1]))
    --end;
  if (end == word.size() || end == start)
    return kTypeUntyped;
  const std::string_view body = word.substr(start, end - start);
  bool allDigits = true;
  bool allRoman = true;
  bool allUpper = true;
  for (const char c : body) {
    if (!IsAsciiLetterOrDigit(c))
      return kTypeUntyped;
    allDigits = allDigits && IsAsciiDigit(c);
    allRoman = allRoman && IsRomanLetter(c);
    allUpper = allUpper && IsAsciiUpper(c);
  }
  if (allDigits && body.size() <= 2 && allowNumbered)
    return kTypeNumberedBullet;
  if (!allDigits && allRoman && allowRoman)
    return allUpper ? kTypeUpperRomanBullet : kTypeLowerRomanBullet;
  if (body.size() == 1 && !allDigits && allowAlphabetic)
    return allUpper ? kTypeUpperAlphaBullet : kTypeLowerAlphaBullet;
  return kTypeUntyped;
}

// The entities of bullet characters: bullets, dots, squares, circles, diamonds and arrows,
// by name and by number. Any other entity ("&#125;" for "}", "&eacute;") is a character of
// the text, and "&rfc.2629;" is no entity at all.
static constexpr std::string_view kBulletEntities[] = {
    "&bull;",    "&bullet;",  "&middot;",  "&centerdot;", "&diams;",   "&loz;",
    "&squf;",    "&square;",  "&cir;",     "&rarr;",      "&raquo;",   "&#149;",
    "&#183;",    "&#187;",    "&#8226;",   "&#8227;",     "&#8259;",   "&#8594;",
    "&#9632;",   "&#9642;",   "&#9643;",   "&#9675;",     "&#9679;",   "&#9702;",
    "&#9830;",   "&#x95;",    "&#xb7;",    "&#xbb;",      "&#x2022;",  "&#x2023;",
    "&#x2043;",  "&#x2192;",  "&#x25a0;",  "&#x25aa;",    "&#x25ab;",  "&#x25cb;",
    "&#x25cf;",  "&#x25e6;",  "&#x2666;",
};

// An entity of a bullet character (case ignored), the whole bullet word.
static bool IsEntityBullet(const TextString& word) {
  if (word.CharAt(0) != '&')
    return false;
  for (const std::string_view entity : kBulletEntities) {
    if (static_cast<int>(entity.size()) == word.GetLength() &&
        CompareChars(entity.data(), word.GetText(), word.GetLength(), 1) == 0)
      return true;
  }
  return false;
}

static void ReportQuoted(FileControl& fc, const char* before, const TextString& word,
                         const char* after, int level) {
  TextString message(before);
  message.AppendChar('"');
  message.Append(word);
  message.AppendChar('"');
  message.Append(after);
  fc.ReportMessage(message.GetText(), level);
}

bool MayOpenWithBulletWord(const FileControl& fc, const TextString& line) {
  if (IsForcingRuleSet(fc.GetRuleSet()))
    return true;
  // As in ExtractBulletWord: with a delimiter that starts with a blank or a letter, a tag
  // anywhere in the line may change the first word.
  const char tagStart = fc.GetText(PolicyId::StartTagDelimiter).CharAt(0);
  if (tagStart == ' ' || tagStart == '\t' || IsAsciiLetter(tagStart))
    return true;
  const FirstWordScan scan = ScanFirstWord(View(line), tagStart);
  if (scan.markup || scan.entity || scan.mark)
    return true;
  // The word is then the bullet word as it stands, first in its line: ClassifyBulletWord
  // finds a kind only for a word that ends in a closing mark ("(*)" among them).
  return !scan.word.empty() && IsClosingMark(scan.word.back());
}

int TidyBulletLine(FileControl& fc, Context& ctx, TextString& line, int allowNumbered,
                   int allowRoman, int allowAlphabetic, TextString& bulletWord) {
  bulletWord.SetEmpty();
  const Tracker& tracker = ctx.GetPassTracker(ctx.CodeLocation);
  allowNumbered = allowNumbered && tracker.Allows(Permission::NumberedLists);
  allowRoman = allowRoman && tracker.Allows(Permission::RomanLists);
  allowAlphabetic = allowAlphabetic && tracker.Allows(Permission::AlphabeticLists);
  if (!allowNumbered && !allowRoman && !allowAlphabetic)
    return kTypeUntyped;

  const bool markup = ExtractBulletWord(fc, line, bulletWord);
  if (ctx.OutputPass && fc.GetInt(PolicyId::ListMarkupCode) == 0)
    MoveBulletWordToFront(fc, line, bulletWord);
  if (markup && bulletWord.ContainsChar('<')) {
    for (const char* tag : {"<SUP>", "</SUP>", "<SUB>", "</SUB>"})
      (void)bulletWord.ReplaceAll(tag, "", 0, 1);
  }

  int type = ClassifyBulletWord(View(bulletWord), allowNumbered, allowRoman, allowAlphabetic);
  const bool ruleSet = IsForcingRuleSet(fc.GetRuleSet());
  if (type == kTypeUntyped && ruleSet && bulletWord.GetLength() == 1)
    type = kTypeBullet;
  if (type == kTypeUntyped && View(bulletWord) == "(*)")
    type = kTypeBullet;
  if (type == kTypeUntyped && IsEntityBullet(bulletWord)) {
    type = kTypeBullet;
    if (!bulletWord.Compare("&#149;", 1, 0))
      ReportQuoted(fc, "INFO: Treating entity ", bulletWord, " as unordered bullet", 10);
  }
  if (type == kTypeUntyped && ruleSet && ctx.OutputPass)
    ReportQuoted(fc, "WARNING: Unable to determine bullet type from : ", bulletWord, "", 7);
  return type;
}
