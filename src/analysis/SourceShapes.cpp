#include "analysis/SourceShapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "text/CharacterUtils.h"
#include "text/TextString.h"

// ---- Text views ----

// The last blank-separated word of a text that ends with no blank.
static std::string_view LastWord(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && !IsBlank(text[start - 1]))
    --start;
  return text.substr(start);
}

static bool IsAnyOfNoCase(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [word](std::string_view w) { return EqualsNoCase(word, w); });
}

// ---- Program source ----

// An entity such as "&lt;" or "&amp;" closes the text: its ';' ends no statement.
static bool EndsWithEntity(std::string_view text) {
  const std::size_t n = text.size();
  return (n >= 4 && text[n - 4] == '&') || (n >= 5 && text[n - 5] == '&');
}

// A line ending in ';' (not that of an entity) that reads as a statement or declaration.
static bool IsStatementLine(std::string_view text, bool strict) {
  if (text.ends_with("++;") || text.ends_with(");") || Contains(text, '='))
    return true;
  for (const std::string_view start : {"int ", "char ", "static ", "extern ", "struct ", "this->",
                                       "void ", "long ", "delete ", "this.", "return"}) {
    if (StartsWithNoCase(text, start))
      return true;
  }
  if (!strict)
    return false;
  return StartsWithNoCase(text, "class ") || StartsWithNoCase(text, "switch ") ||
         StartsWithNoCase(text, "break");
}

// The words that open and close a control line in the common block languages.
static bool IsControlLine(std::string_view text, char last) {
  const std::string_view first = FirstWord(text);
  // The last word closes a control line only after one of these first words: the line's end
  // is not walked for any other.
  if (IsAnyOfNoCase(first, {"if", "case", "until", "break", "else", "begin", "end"})) {
    const std::string_view final = LastWord(text);
    if ((EqualsNoCase(first, "if") && EqualsNoCase(final, "then")) ||
        (EqualsNoCase(first, "case") && EqualsNoCase(final, "of")) ||
        (EqualsNoCase(first, "until") && EqualsNoCase(final, "or")))
      return true;
    if (final == "*/" && IsAnyOfNoCase(first, {"break", "else", "begin", "end", "case"}))
      return true;
  }
  if (last == ')' && IsAnyOfNoCase(first, {"procedure", "function", "routine"}))
    return true;
  return IsAnyOfNoCase(text, {"else", "begin", "end", "break", "repeat"});
}

static bool IsPreprocessorLine(std::string_view text) {
  if (text.empty() || text[0] != '#')
    return false;
  if (text.ends_with('"') || text.ends_with('>') || text.ends_with("&gt;"))
    return true;
  for (const std::string_view word :
       {"ifdef ", "undef", "endif", "else", "ifndef ", "define ", "include "}) {
    if (Contains(text, word))
      return true;
  }
  return Contains(text, "while") && Contains(text, '(');
}

// A "//" comment within the first 80 bytes; one after ':' belongs to a web address.
static bool HasLineComment(std::string_view text) {
  constexpr std::size_t kSpan = 80;
  for (std::size_t at = text.find("//"); at != std::string_view::npos && at + 2 <= kSpan;
       at = text.find("//", at + 1)) {
    if (at == 0 || text[at - 1] != ':')
      return true;
  }
  return false;
}

static bool HasComparisonOrComment(std::string_view text) {
  // The bracket is looked for first: the search for the whole text stops at every 'i' of a
  // line of prose.
  if (Contains(text, '(') && Contains(text, "if ("))
    return true;
  if (Contains(text, '=') && ContainsWithin(text, "==", 80) && !Contains(text, "==="))
    return true;
  if (Contains(text, '/') && HasLineComment(text))
    return true;
  return Contains(text, '*') && (Contains(text, "/*") || Contains(text, "*/"));
}

// The weaker signs that only the strict test takes.
static bool HasWeakSourceSigns(std::string_view text, char last, bool entityEnd) {
  if (last == ')' || last == '}' || (last == ';' && !entityEnd))
    return true;
  if (Contains(text, "public ") || Contains(text, "private ") || Contains(text, "const "))
    return true;
  if (Contains(text, '&') && (Contains(text, "-&gt;") || Contains(text, "&amp;&amp;")))
    return true;
  if (Contains(text, '*') && Contains(text, " *"))
    return true;
  if (Contains(text, '=') &&
      (Contains(text, "!=") || Contains(text, ">=") || Contains(text, "<=")))
    return true;
  return Contains(text, "::");
}

// text without the opening mark when it opens with '<' (or its entity), else empty.
static std::string_view AfterOpeningAngle(std::string_view text) {
  for (const std::string_view open : {std::string_view("<"), std::string_view("&lt;")}) {
    if (text.starts_with(open))
      return text.substr(open.size());
  }
  return {};
}

// text without the closing mark when it closes with '>' (or its entity), else empty.
static std::string_view BeforeClosingAngle(std::string_view text) {
  for (const std::string_view close : {std::string_view(">"), std::string_view("&gt;")}) {
    if (text.size() > close.size() && text.ends_with(close))
      return text.substr(0, text.size() - close.size());
  }
  return {};
}

static bool IsMarkupNameChar(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == ':' || c == '_' || c == '.' || c == '-';
}

// True for a trimmed line that opens with a tag and closes with '>': a declaration or comment
// ("<?xml ...?>", "<!-- ... -->"), a closing tag, or an element whose name is followed by its
// attributes, its content up to a closing tag, "/" or nothing. A web or mail address in angle
// brackets ("<http://host/>", "<joe@example.com>") is no markup.
static bool IsMarkupLine(std::string_view text) {
  // The closing '>' of an element set on the line of its next tag.
  if (text.size() > 1 && text[0] == '>' && text[1] == '<')
    text.remove_prefix(1);
  // The last attribute of an element, on a line of its own: 'sel="index"/>'.
  if (std::size_t name = 0; !text.empty() && IsAsciiLetter(text[0])) {
    while (name < text.size() && IsMarkupNameChar(text[name]))
      ++name;
    if (text.substr(name).starts_with("=\"") && !BeforeClosingAngle(text).empty())
      return true;
  }
  const std::string_view body = BeforeClosingAngle(AfterOpeningAngle(text));
  if (body.empty())
    return false;
  if (body[0] == '?' || body[0] == '!')
    return true;
  const bool closing = body[0] == '/';
  std::size_t end = closing ? 1 : 0;
  if (end >= body.size() || !IsAsciiLetter(body[end]))
    return false;
  while (end < body.size() && IsMarkupNameChar(body[end]))
    ++end;
  if (body[end - 1] == ':')
    return false;
  const std::string_view rest = body.substr(end);
  if (rest.empty() || rest == "/")
    return true;
  if (rest[0] == '>')
    return rest.find('<') != std::string_view::npos;
  return !closing && rest[0] == ' ' &&
         (rest.find('=') != std::string_view::npos || rest.back() == '/');
}

// Whether the "/*" at text[at] opens a comment: it starts a word and is followed by a blank,
// the line's end, or what opens a documentation comment ("/**", "/*!", "/*\brief"). Inside
// a word it is a path or a pattern ("text/*", "~~/*/service").
static bool OpensComment(std::string_view text, std::size_t at) {
  if (at > 0 && !IsBlank(text[at - 1]))
    return false;
  return at + 2 >= text.size() || IsBlank(text[at + 2]) ||
         std::string_view("*!\\").find(text[at + 2]) != std::string_view::npos;
}

bool StartsWithComment(std::string_view text) {
  return text.starts_with("/*") && OpensComment(text, 0);
}

void FollowCodeNesting(CodeNesting& nesting, std::string_view text) {
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char after = i + 1 < text.size() ? text[i + 1] : '\0';
    if (nesting.inComment) {
      if (c == '*' && after == '/') {
        nesting.inComment = false;
        ++i;
      }
      continue;
    }
    if (quote != 0) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '/' && after == '*' && OpensComment(text, i)) {
      nesting.inComment = true;
      ++i;
    } else if (c == '/' && after == '/' && (i == 0 || text[i - 1] != ':')) {
      return;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      ++nesting.braces;
    } else if (c == '}' && nesting.braces > 0) {
      --nesting.braces;
    }
  }
}

bool LooksLikeSourceCode(const TextString& source, bool strict) {
  const std::string_view text = Trimmed(View(source));
  if (text.empty())
    return false;
  if (IsMarkupLine(text))
    return true;
  const char last = text.back();
  const bool entityEnd = EndsWithEntity(text);
  if (last == ';' && !entityEnd && IsStatementLine(text, strict))
    return true;
  if (last == '{' || last == '}')
    return true;
  if (last == ':' && ContainsWithin(text, "case ", 50))
    return true;
  if (IsControlLine(text, last) || IsPreprocessorLine(text) || HasComparisonOrComment(text))
    return true;
  return strict && HasWeakSourceSigns(text, last, entityEnd);
}

// ---- Examples ----

// Marks that start a line of code, a command, a session or a grammar.
static constexpr std::string_view kCodeStartMarks = "./-+%$#\\<>*|~!@{";
// Characters of code, paths and grammars that running prose hardly holds (an '@' stands in
// the addresses of lists of people as well).
static constexpr std::string_view kCodeInnerMarks = "/\\|<>={}[];$%#_^~`";

bool EndsSentenceWord(std::string_view word) {
  if (word.size() < 2 || std::string_view(".?!").find(word.back()) == std::string_view::npos)
    return false;
  word.remove_suffix(1);
  const char last = word.back();
  return (IsAsciiLetter(last) || last == ')' || last == '"' || last == '\'') &&
         word.find('.') == std::string_view::npos;
}

bool StartsWithCodeMark(std::string_view text) {
  text = LeftTrimmed(text);
  if (text.empty() || kCodeStartMarks.find(text[0]) == std::string_view::npos)
    return false;
  // A dash, a star, a plus or a dot before a blank marks an item of a list.
  const bool itemMark = std::string_view("-*+.").find(text[0]) != std::string_view::npos;
  return !(itemMark && text.size() > 1 && IsBlank(text[1]));
}

bool ShowsCodeSign(std::string_view text) {
  text = Trimmed(text);
  if (text.empty())
    return false;
  if (StartsWithCodeMark(text))
    return true;
  std::size_t wordStart = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (kCodeInnerMarks.find(c) != std::string_view::npos)
      return true;
    const bool last = i + 1 == text.size();
    if (c == '-' && text[i - 1] == ' ' && !last &&
        (IsAsciiLetter(text[i + 1]) || text[i + 1] == '-'))
      return true;
    if (c != ' ' || text[i - 1] == ' ')
      continue;
    // Two blanks after a word set columns apart, unless the word ends a sentence or a
    // clause, or is the mark of an item.
    const std::string_view word = LeftTrimmed(text.substr(wordStart, i - wordStart));
    wordStart = i + 1;
    if (last || text[i + 1] != ' ')
      continue;
    const char end = word.back();
    if (!EndsSentenceWord(word) && end != ',' && end != ':' && end != ';' && word.size() > 1)
      return true;
  }
  return false;
}

// What a byte adds to the prose test's counts of a word: 1 in the low half when it cannot
// stand inside a plain word (anything but a letter, '\'' and '-'), 1 in the high half for a
// '.'. A word is summed with one look-up a byte.
struct ProseByteTable {
  std::uint64_t add[256] = {};
  constexpr ProseByteTable() {
    for (int c = 0; c < 256; ++c) {
      if (!IsAsciiLetter(c) && c != '\'' && c != '-')
        add[c] = 1;
    }
    add[static_cast<unsigned char>('.')] += std::uint64_t{1} << 32;
  }
};
static constexpr ProseByteTable kProseBytes;

// What the prose test needs of a word (a run of non-blank bytes).
struct ProseWord {
  bool endsSentence = false;  // as EndsSentenceWord
  // Letters, with one mark of punctuation at its end at most ("word", "word,", "it's") and one
  // '(' or '"' before them.
  bool plain = false;
};

static bool IsWordCloser(char c) {
  switch (c) {
    case '.': case ',': case ';': case ':': case '?': case '!': case ')': case '"': case '\'':
      return true;
    default:
      return false;
  }
}

// word: size bytes; sum: the sum of kProseBytes over them.
static ProseWord MeasureProseWord(const char* word, std::size_t size, std::uint64_t sum) {
  int oddBytes = static_cast<int>(sum & 0xFFFFFFFFu);
  int dots = static_cast<int>(sum >> 32);
  const char last = word[size - 1];
  ProseWord result;
  // The word less one closing mark at its end, then less one opening mark at its start.
  const bool closes = IsWordCloser(last);
  const std::size_t coreEnd = closes ? size - 1 : size;
  const bool opens = coreEnd > 0 && (word[0] == '(' || word[0] == '"');
  if (closes && last != '\'')
    --oddBytes;
  if (opens)
    --oddBytes;  // '(' and '"' are no bytes of a plain word
  result.plain = (opens ? 1u : 0u) < coreEnd && oddBytes == 0;
  if (last == '.')
    --dots;
  const bool sentenceEnd = last == '.' || last == '?' || last == '!';
  if (sentenceEnd && size >= 2 && dots == 0) {
    const char before = word[size - 2];
    result.endsSentence =
        IsAsciiLetter(before) || before == ')' || before == '"' || before == '\'';
  }
  return result;
}

bool ReadsAsProse(std::string_view text) {
  text = Trimmed(text);
  if (text.size() < 2)
    return false;
  if (text.back() == ',')
    return true;
  int words = 0;
  int others = 0;
  int single = 0;  // words of one byte: a letter or a mark standing alone
  const std::size_t size = text.size();
  const char* bytes = text.data();
  std::size_t at = 0;
  while (at < size) {
    if (bytes[at] == ' ') {
      ++at;
      continue;
    }
    std::uint64_t sum = kProseBytes.add[static_cast<unsigned char>(bytes[at])];
    std::size_t end = at + 1;
    for (; end < size && bytes[end] != ' '; ++end)
      sum += kProseBytes.add[static_cast<unsigned char>(bytes[end])];
    const ProseWord word = MeasureProseWord(bytes + at, end - at, sum);
    // The last word ends the line's sentence; one inside, followed by a capital, ends
    // a sentence that another follows ("initialization. This includes").
    const bool last = end == size;
    if (word.endsSentence && (last || (end + 1 < size && IsAsciiUpper(bytes[end + 1]))))
      return true;
    ++words;
    others += word.plain ? 0 : 1;
    single += end - at == 1 ? 1 : 0;
    at = end + 1;
  }
  // A run of letters and marks standing alone ("A  |  Y  Y  n  n", a row of a table of
  // letters) is no sentence, however many of them there are.
  return words >= 6 && 4 * others <= words && 2 * single < words;
}
