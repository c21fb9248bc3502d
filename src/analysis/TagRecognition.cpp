/*
 * Recognises a document's tags. RecogniseTag strips the policy's start and end delimiters, or a
 * directive mark, from a tag's text, cuts out its keyword and checks it against the known-tag and
 * extra keyword lists. It then fills in arguments and, on failure, a message with a level.
 * IsTagOfLine and NamesLineTag also accept the names a line handles itself. DescribeKeptTag words
 * the note for a tag kept as text, and IsUnknownKeywordMessage spots messages that open with the
 * unknown-keyword text.
 */
#include "analysis/TagRecognition.h"

#include <iterator>
#include <span>
#include <string_view>

#include "analysis/TagServices.h"
#include "policy/FileControl.h"
#include "text/CharacterUtils.h"

// ---- Recognition ----

// The known tags, in the order the interpreter has always listed them.
static constexpr std::string_view kKnownTagNames[] = {
    "BEGIN_USER_TABLE",
    "BOOKMARK_URL",
    "BR",
    "CHANGE_INDENT",
    "COLOR",
    "COLOUR",
    "DEFINE_VARIABLE",
    "EMBED_BLOCK",
    "ENTITY",
    "END_HEADING",
    "FILENAME",
    "FO",
    "FONT",
    "FRACTION",
    "GOTO",
    "HEADING",
    "HEADING_KEYPHRASES",
    "HTML",
    "HTML_COMMENT",
    "HYPERLINK",
    "INSERT_BLOCK",
    "INSERT_FRAGMENT",
    "IGNORE_THIS",
    "IMAGE",
    "LINERULE",
    "LINKPOINT",
    "NB",
    "META_TAG",
    "NEW_PAGE",
    "PAGE",
    "NEW_ROW",
    "NEW_CELL",
    "COLUMN_DETAILS",
    "PAGE_MARKER",
    "POPUP",
    "RESTORE_CONTEXT",
    "RULESET",
    "SAVE_CONTEXT",
    "SHORTCUT_ICON",
    "SPACES",
    "SOURCE_FILE",
    "STUB_INDENT",
    "STYLE",
    "SUPER",
    "SUB",
    "TABLE_LAYOUT",
    "TEXT",
    "TABLE_COLUMN_ALIGNMENTS",
    "TABLE_COLUMN_FORMATS",
    "TABLE_COLUMN_HEADERS",
    "TABLE_COLUMN_WIDTHS",
    "TABLE_SHOW_COLUMNS",
    "TIMESTAMP",
    "VARIABLE",
    "VERSION",
};
// The count makes any name added to or dropped from the list fail to compile until the number is
// changed with it.
static_assert(std::size(kKnownTagNames) == 55, "the known-tag list has 55 names");

// Keywords accepted besides the known tags.
static constexpr std::string_view kExtraTagKeywords[] = {
    "CONTENTS_LIST", "NAVIGATION_BAR", "TOC", "OT", "CT", "DEBUG",
};

// Names a line acts on itself (it replaces or drops the tag) that are no known tags.
static constexpr std::string_view kLineOnlyTagNames[] = {"CAD", "FOLIO", "QUAD"};

std::span<const std::string_view> KnownTagNames() { return kKnownTagNames; }

// Lengths are checked first, so CompareChars runs only over equal lengths and "FO" never matches
// as a prefix of "FONT".
static bool EqualsNoCase(std::string_view a, const TextString& b) {
  if (static_cast<int>(a.size()) != b.GetLength())
    return false;
  return CompareChars(a.data(), b.GetText(), b.GetLength(), 1) == 0;
}

// Only the known tags and the extra keywords count here; the line-only names are added by
// NamesLineTag.
bool IsKnownTag(const TextString& keyword) {
  for (const std::string_view name : kKnownTagNames) {
    if (EqualsNoCase(name, keyword))
      return true;
  }
  for (const std::string_view name : kExtraTagKeywords) {
    if (EqualsNoCase(name, keyword))
      return true;
  }
  return false;
}

bool NamesLineTag(const TextString& keyword) {
  if (IsKnownTag(keyword))
    return true;
  for (const std::string_view name : kLineOnlyTagNames) {
    if (EqualsNoCase(name, keyword))
      return true;
  }
  return false;
}

static bool IsKeywordEnd(char c) { return c == ' ' || c == '\t' || c == ',' || c == '='; }

// The keyword ends at the first blank, "," or "=" after the first character.
static int KeywordEnd(const TextString& text) {
  // The search starts at 1, so a keyword is at least one byte even when its first byte is a blank,
  // ',' or '='; an empty text gives 0.
  for (int i = 1; i < text.GetLength(); ++i) {
    if (IsKeywordEnd(text.CharAt(i)))
      return i;
  }
  return text.GetLength();
}

// A keyword reads as a name when it is a letter followed by letters, digits or underscores; "X_1"
// passes, "1X" and "a-b" do not.
static bool IsNameKeyword(const TextString& keyword) {
  const std::string_view text(keyword.GetText(), static_cast<std::size_t>(keyword.GetLength()));
  if (text.empty() || !IsAsciiLetter(text[0]))
    return false;
  for (const char c : text) {
    if (!IsAsciiLetterOrDigit(c) && c != '_')
      return false;
  }
  return true;
}

static constexpr std::string_view kUnknownKeyword = "Unrecognised tag \"";

// A name-like keyword is reported as an error at level 10, anything else as a note at level 4;
// both messages end with the tag's whole text.
void DescribeKeptTag(const TextString& keyword, const TextString& tagText, TextString& message,
                     int& level) {
  if (IsNameKeyword(keyword)) {
    message.Assign("TAG ERROR: ");
    message.AppendBytes(kUnknownKeyword.data(), static_cast<int>(kUnknownKeyword.size()));
    message.Append(keyword);
    message.Append("\", kept as text: ");
    level = 10;
  } else {
    message.Assign("INFO: Not a tag, kept as text: ");
    level = 4;
  }
  message.Append(tagText);
}

// DescribeKeptTag's messages open with "TAG ERROR: ", so only RecogniseTag's unknown-keyword
// message matches here.
bool IsUnknownKeywordMessage(const TextString& message) {
  const std::string_view text(message.GetText(), static_cast<std::size_t>(message.GetLength()));
  return text.substr(0, kUnknownKeyword.size()) == kUnknownKeyword;
}

bool IsTagOfLine(std::string_view inner) {
  std::size_t start = 0;
  while (start < inner.size() && (inner[start] == ' ' || inner[start] == '\t'))
    ++start;
  std::size_t end = start + 1;
  while (end < inner.size() && !IsKeywordEnd(inner[end]))
    ++end;
  // The all-blank case is checked only after end is set; the keyword is never built from it.
  if (start >= inner.size())
    return false;
  TextString keyword;
  keyword.AssignBytes(inner.data() + start, static_cast<int>(end - start));
  return NamesLineTag(keyword);
}


// Returns 1 for a known keyword and 0 for a nested or unknown one; level stays -1 when no message
// is set.
int RecogniseTag(FileControl& fc, Context& /*ctx*/, const TextString& tagText,
                 TextString& keyword, TextString& arguments, TextString& message, int& level) {
  keyword.SetEmpty();
  arguments.SetEmpty();
  message.SetEmpty();
  level = -1;
  TextString copy(tagText);
  copy.CollapseBlanks();

  const TextString& start = fc.GetText(PolicyId::StartTagDelimiter);
  const TextString& end = fc.GetText(PolicyId::EndTagDelimiter);
  const TextString& directive = fc.GetText(PolicyId::DirectiveDelimiter);
  int at = -1;
  if (!start.IsEmpty() && copy.Find(0, start.GetText(), &at, 1, 0)) {
    // A second search that finds the start delimiter again stops recognition with a level 10
    // message and an empty keyword.
    if (copy.Find(1, start.GetText(), &at, 1, 0)) {
      message.Assign("Incomplete tag, or nested tag - \"");
      message.Append(tagText);
      message.AppendChar('"');
      level = 10;
      return 0;
    }
    // Delimiters are stripped only when the text is longer than both together; with start "[#" and
    // end "]", the text "[#]" (3 bytes, not more than 3) is kept whole.
    if (copy.GetLength() > start.GetLength() + end.GetLength()) {
      copy.KeepFrom(start.GetLength());
      if (!end.IsEmpty() && copy.EndsWith(end.GetText(), 1))
        copy.Truncate(copy.GetLength() - end.GetLength());
    }
  } else if (!directive.IsEmpty() && copy.StartsWith(directive.GetText(), 1)) {
    copy.KeepFrom(directive.GetLength());
  }
  copy.Trim();
  keyword.AssignSubstring(copy.GetText(), 0, KeywordEnd(copy));

  const bool found = IsKnownTag(keyword);
  // This branch takes the text one byte past the keyword as the arguments, unsplit; the other
  // branch splits the whole copy with ParseTagArguments.
  if (keyword.Compare("HTML", 0, 0) || keyword.Compare("HTML_COMMENT", 0, 0)) {
    arguments.AssignSubstring(copy.GetText(), keyword.GetLength() + 1, -1);
  } else {
    arguments = copy;
    // A list that cannot be split has been reported; the handlers then see no fields.
    if (!ParseTagArguments(fc, arguments, keyword.GetText()))
      arguments.SetEmpty();
  }
  // Arguments are filled in even for an unknown keyword; its message opens with kUnknownKeyword,
  // so IsUnknownKeywordMessage matches it.
  if (!found) {
    message.AssignBytes(kUnknownKeyword.data(), static_cast<int>(kUnknownKeyword.size()));
    message.Append(keyword);
    message.Append("\" : ");
    message.Append(tagText);
    level = 10;
    return 0;
  }
  return 1;
}
