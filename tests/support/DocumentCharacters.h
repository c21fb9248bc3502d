#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>


// Whether every printable character of a text arrives in the text a reader gets of its RTF,
// in order. Not counted are characters that a conversion turns into form rather than text:
// the strokes and joints of a grid table made a table, rule and underline lines, emphasis
// marks around words the RTF sets in bold, italic, underline or strike-through, underscores
// struck over characters by a backspace where the RTF sets those characters so, and the
// leading mark of a list item where the reader's text shows a list label instead.

// ---- Decoding ----------------------------------------------------------------------------

inline bool ValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes.size())
      return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

// UTF-8 bytes as code points (the bytes are valid UTF-8).
inline std::u32string FromUtf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    char32_t point = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    out += point;
    i += length;
  }
  return out;
}

// The code points of Windows-1252 bytes 0x80-0x9F (0 where the code page has none).
inline constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A document's text as code points: UTF-16 LE after its byte-order mark, UTF-8 when the bytes
// are valid UTF-8, else Windows-1252.
inline std::u32string DecodeDocument(std::string_view bytes) {
  std::u32string out;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      out += static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
  }
  if (ValidUtf8(bytes))
    return FromUtf8(bytes);
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const unsigned char c = static_cast<unsigned char>(b);
    out += c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : static_cast<char32_t>(c);
  }
  return out;
}

// Blanks of any width, which a conversion may add, drop or change freely.
inline bool IsBlankPoint(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
         c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x3000 || c == 0xFEFF;
}

// A character a reader sees: not a blank, not a control character, not a replacement for an
// undecodable byte.
inline bool IsSeenPoint(char32_t c) {
  return c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !IsBlankPoint(c) && c != 0xFFFD;
}

// An ASCII letter or digit.
inline bool IsWordPoint(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ---- The characters of each side ---------------------------------------------------------

struct InputCharacter {
  std::size_t line = 0;    // 0-based
  std::size_t column = 0;  // 0-based, in code points of the line
};

// The seen characters of the input in order, with where each stands.
struct InputCharacters {
  std::u32string chars;
  std::vector<InputCharacter> places;
  std::vector<std::u32string> lines;
};

// A line drawn with one repeated character ("-----", "=====", "- - - -") or two alternating
// ones ("=-=-=-"): a rule or an underline.
inline bool IsRuleText(std::u32string_view line) {
  char32_t previous = 0;
  char32_t marks[2] = {0, 0};
  std::size_t count = 0;
  bool repeats = false;  // a character follows itself
  for (const char32_t c : line) {
    if (IsBlankPoint(c))
      continue;
    if (std::u32string_view(U"-=_*~#.+").find(c) == std::u32string_view::npos)
      return false;
    if (marks[0] == 0 || marks[0] == c)
      marks[0] = c;
    else if (marks[1] == 0 || marks[1] == c)
      marks[1] = c;
    else
      return false;
    repeats = repeats || c == previous;
    previous = c;
    ++count;
  }
  return count >= 3 && (marks[1] == 0 || !repeats);
}

inline std::vector<std::u32string> SplitLines(const std::u32string& text) {
  std::vector<std::u32string> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = from;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
      ++end;
    lines.emplace_back(text, from, end - from);
    if (end == text.size())
      break;
    from = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The seen characters of a document; bytes are the document as stored. Characters that may
// become form stay in, so that the search through the reader's text meets them where they
// did not; they are let off when lost (see CompareCharacters).
inline InputCharacters CountedCharacters(std::string_view bytes) {
  InputCharacters input;
  input.lines = SplitLines(DecodeDocument(bytes));
  for (std::size_t line = 0; line < input.lines.size(); ++line) {
    const std::u32string& text = input.lines[line];
    for (std::size_t column = 0; column < text.size(); ++column) {
      const char32_t c = text[column];
      if (c == 0x1B && column + 1 < text.size() && text[column + 1] == U'[') {
        // A terminal control sequence (ESC [ parameters final byte), the bold or underline
        // of terminal output: no character of the text.
        column += 2;
        while (column < text.size() && text[column] >= 0x20 && text[column] <= 0x3F)
          ++column;
        continue;
      }
      if (!IsSeenPoint(c))
        continue;
      input.chars += c;
      input.places.push_back({line, column});
    }
  }
  return input;
}

// The reader's text, read from the HTML that LibreOffice writes of an RTF: its seen
// characters, and for each whether it stands in columns (a table cell, or a paragraph with a
// tab after text), in bold, italic, underlined or struck-through text, and
// whether it is the first character after a list label (a short mark and a tab at the start
// of a paragraph, as LibreOffice writes the label of a list item).
struct OutputCharacters {
  std::u32string chars;
  std::vector<bool> inColumns;
  std::vector<bool> emphasised;
  std::vector<bool> afterLabel;
  std::vector<std::size_t> cell;  // the table cell it stands in, counted from 1; 0 outside
};

// The character of an HTML entity (the text between '&' and ';'), or 0 when unknown.
inline char32_t HtmlEntity(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    char32_t value = 0;
    for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i) {
      const char c = name[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
      if (digit < 0)
        return 0;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return value;
  }
  struct Entity { std::string_view name; char32_t c; };
  static constexpr Entity kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const Entity& entity : kEntities) {
    if (entity.name == name)
      return entity.c;
  }
  return 0;
}

inline OutputCharacters ReaderCharacters(std::string_view html) {
  constexpr std::size_t kLongestLabel = 6;
  OutputCharacters output;
  int tableDepth = 0;
  std::size_t cells = 0;  // table cells opened so far
  int emphasisDepth = 0;
  // Where the paragraph stands: at its start (0), in a possible label (1), after the label's
  // tab (2), or in its text (3).
  int labelState = 3;
  std::size_t labelLength = 0;
  std::size_t blockStart = 0;  // index of the paragraph's first character
  bool tabbed = false;         // the paragraph sets columns apart by tabs
  auto blockStarts = [&] {
    labelState = 0;
    labelLength = 0;
    blockStart = output.chars.size();
    tabbed = false;
  };
  auto add = [&](char32_t c) {
    // A tab after text sets columns apart; after a short text at the paragraph's start it
    // may end a list label as well.
    if (c == '\t' && labelState == 1)
      labelState = 2;
    if (c == '\t' && labelState != 0 && !tabbed) {
      tabbed = true;
      std::fill(output.inColumns.begin() + static_cast<std::ptrdiff_t>(blockStart),
                output.inColumns.end(), true);
    }
    if (IsBlankPoint(c)) {
      if (labelState == 1 && c != '\t')
        labelState = 3;
      return;
    }
    if (!IsSeenPoint(c))
      return;
    const bool firstAfterLabel = labelState == 2;
    if (labelState == 0)
      labelState = 1;
    if (labelState == 1 && ++labelLength > kLongestLabel)
      labelState = 3;
    if (labelState == 2)
      labelState = 3;
    output.chars += c;
    output.inColumns.push_back(tableDepth > 0 || tabbed);
    output.emphasised.push_back(emphasisDepth > 0);
    output.afterLabel.push_back(firstAfterLabel);
    output.cell.push_back(tableDepth > 0 ? cells : 0);
  };
  const std::u32string text = FromUtf8(html);
  const std::size_t body = html.find("<body");
  std::size_t i = 0;
  // Skips the head: the code points before "<body" are as many as its bytes are not, so
  // count them.
  if (body != std::string_view::npos)
    i = FromUtf8(html.substr(0, body)).size();
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == '<') {
      if (text.compare(i, 4, U"<!--") == 0) {
        const std::size_t end = text.find(U"-->", i + 4);
        i = end == std::u32string::npos ? text.size() : end + 3;
        continue;
      }
      const std::size_t end = text.find(U'>', i);
      if (end == std::u32string::npos)
        break;
      std::size_t nameStart = i + 1;
      const bool closing = nameStart < end && text[nameStart] == '/';
      if (closing)
        ++nameStart;
      std::size_t nameEnd = nameStart;
      std::string name;
      while (nameEnd < end && IsWordPoint(text[nameEnd]))
        name += static_cast<char>(std::tolower(static_cast<int>(text[nameEnd++])));
      const bool emphasis = name == "b" || name == "strong" || name == "i" || name == "em" ||
                            name == "u" || name == "s" || name == "strike" || name == "del";
      if (name == "td" || name == "th") {
        tableDepth += closing ? -1 : 1;
        cells += closing ? 0 : 1;
      }
      else if (emphasis)
        emphasisDepth += closing ? -1 : 1;
      if (name == "p" || name == "br" || name == "td" || name == "th" || name == "li" ||
          name == "div" || name == "pre" || name == "hr" ||
          (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'))
        blockStarts();
      tableDepth = std::max(tableDepth, 0);
      emphasisDepth = std::max(emphasisDepth, 0);
      i = end + 1;
      continue;
    }
    if (c == '&') {
      const std::size_t end = text.find(U';', i);
      if (end != std::u32string::npos && end - i <= 10) {
        std::string name;
        for (std::size_t k = i + 1; k < end; ++k)
          name += static_cast<char>(text[k] < 0x80 ? text[k] : '?');
        if (const char32_t entity = HtmlEntity(name); entity != 0) {
          add(entity);
          i = end + 1;
          continue;
        }
      }
    }
    // Line ends of the HTML source are blanks; a paragraph's text is not broken there.
    add(c == '\n' || c == '\r' ? U' ' : c);
    ++i;
  }
  return output;
}

// ---- Following the input through the output ----------------------------------------------

// Whether the next count letters and digits of input from from (whatever stands between
// them) stand in output from at on, in order, between other characters at most. Where the
// input's next span characters hold fewer, those must, and at least a few.
inline bool WordPointsGoOn(const std::u32string& input, std::size_t from,
                           const std::u32string& output, std::size_t at, std::size_t count,
                           std::size_t span) {
  std::size_t q = at;
  const std::size_t inputEnd = std::min(input.size(), from + span);
  const std::size_t outputEnd = std::min(output.size(), at + span);
  std::size_t matched = 0;
  for (std::size_t k = from; k < inputEnd && matched < count; ++k) {
    if (!IsWordPoint(input[k]))
      continue;
    while (q < outputEnd && !IsWordPoint(output[q]))
      ++q;
    if (q == outputEnd || output[q] != input[k])
      return false;
    ++q;
    ++matched;
  }
  constexpr std::size_t kFewest = 6;
  return matched >= std::min(count, kFewest);
}

// Whether the next words of input after from go on in output from one of the near positions
// after at.
inline bool WordsGoOnAt(const std::u32string& input, std::size_t from, const std::u32string& output,
                        std::size_t at, std::size_t near) {
  constexpr std::size_t kWordPoints = 8;
  constexpr std::size_t kSpan = 200;
  for (std::size_t p = at; p < std::min(output.size(), at + near); ++p) {
    if (IsWordPoint(output[p]) && WordPointsGoOn(input, from, output, p, kWordPoints, kSpan))
      return true;
  }
  return false;
}

// For each input character, the index of the output character it was found at, or npos.
// The search walks both texts once: a character is found where the output goes on with it
// (a few of its successors matching) a few characters on; a character whose successors, or
// the next words after it, go on there instead is lost; else the output may have added text of its own, and the character is
// found where a long run of it and its successors, letters and digits among them, stands
// further on. A lost character leaves
// the place in the output where it was, so one loss costs one character. Every step looks at
// a bounded stretch, so the work grows with the lengths of the texts.
// A line marked in rule (a rule, an underline or a ruler drawn with border characters alone;
// rule holds its line number + 1, 0 elsewhere) arrives whole or not at all: found where the
// output goes on with all of it right away, else lost together,
// so that its strokes never take the '-', '=' or '*' of the text that follows it.
inline std::vector<std::size_t> FollowCharacters(const std::u32string& input,
                                                 const std::u32string& output,
                                                 const std::vector<std::size_t>& rule = {}) {
  constexpr std::size_t kNear = 8;      // output characters the output may add unnoticed
  constexpr std::size_t kRun = 4;       // successors that confirm a near match
  constexpr std::size_t kDeleted = 8;   // input characters a loss may span
  constexpr std::size_t kLongRun = 16;  // successors that confirm a match further on
  constexpr std::size_t kFar = 4000;    // how far the output may run ahead with text of its own
  constexpr std::size_t kRunWords = 6;  // letters and digits that a run found far on holds
  constexpr std::size_t kLongestRun = 200;
  constexpr std::size_t kConfirmingWords = 40;  // letters and digits that confirm a run far on
  constexpr std::size_t kConfirmingSpan = 400;
  const std::size_t npos = std::u32string::npos;
  auto runAt = [&](std::size_t i, std::size_t p, std::size_t length) {
    length = std::min(length, input.size() - i);
    return p + length <= output.size() && output.compare(p, length, input, i, length) == 0;
  };
  auto findRun = [&](std::size_t i, std::size_t from, std::size_t span, std::size_t length) {
    const std::size_t end = std::min(output.size(), from + span);
    for (std::size_t p = from; p < end; ++p) {
      if (output[p] == input[i] && runAt(i, p, length))
        return p;
    }
    return npos;
  };
  auto ruleOf = [&](std::size_t i) { return i < rule.size() ? rule[i] : std::size_t{0}; };
  std::vector<std::size_t> found(input.size(), npos);
  std::size_t at = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (ruleOf(i) != 0) {
      std::size_t end = i;
      while (ruleOf(end) == ruleOf(i))
        ++end;
      // Right at the place reached: a rule found a few characters on would step over a
      // character of the text that the output shows there.
      const std::size_t p = findRun(i, at, 1, end - i);
      for (std::size_t k = 0; p != npos && k < end - i; ++k)
        found[i + k] = p + k;
      if (p != npos)
        at = p + (end - i);
      i = end - 1;
      continue;
    }
    std::size_t p = findRun(i, at, kNear, kRun);
    if (p == npos && at < output.size() && output[at] == input[i])
      p = at;
    if (p == npos) {
      bool successorsGoOn = false;
      for (std::size_t j = i + 1; j < std::min(input.size(), i + 1 + kDeleted) && !successorsGoOn; ++j)
        successorsGoOn = findRun(j, at, kNear, 3) != npos;
      if (successorsGoOn)
        continue;
      // A lost rule or stroke: the words after it go on here.
      if (WordsGoOnAt(input, i + 1, output, at, kNear))
        continue;
      // Rules and strokes repeat through a document: a run found far on must hold words.
      std::size_t length = kLongRun;
      std::size_t wordPoints = 0;
      for (std::size_t k = i; k < input.size() && k - i < kLongestRun && (k - i < kLongRun || wordPoints < kRunWords); ++k) {
        wordPoints += IsWordPoint(input[k]) ? 1 : 0;
        length = k - i + 1;
      }
      // A run may stand again further on (a figure repeated, a running header): the words
      // after it must go on there too.
      for (p = findRun(i, at, kFar, length); p != npos;
           p = findRun(i, p + 1, at + kFar - std::min(at + kFar, p + 1), length)) {
        if (WordPointsGoOn(input, i, output, p, kConfirmingWords, kConfirmingSpan))
          break;
      }
    }
    if (p == npos)
      continue;
    found[i] = p;
    at = p + 1;
  }
  return found;
}

// ---- Marks that become form --------------------------------------------------------------

inline bool IsEmphasisMarkPoint(char32_t c) { return c == '*' || c == '_'; }

// Where an emphasis mark ('*' or '_', alone or in a run of such marks) hugs a word: +1 when
// the word follows it, -1 when the word precedes it, 0 when it hugs none.
inline int EmphasisMarkSide(std::u32string_view line, std::size_t column) {
  if (!IsEmphasisMarkPoint(line[column]))
    return 0;
  std::size_t before = column;
  while (before > 0 && IsEmphasisMarkPoint(line[before - 1]))
    --before;
  std::size_t after = column;
  while (after < line.size() && IsEmphasisMarkPoint(line[after]))
    ++after;
  const bool wordAfter = after < line.size() && IsWordPoint(line[after]);
  const bool wordBefore = before > 0 && IsWordPoint(line[before - 1]);
  if (wordAfter && !wordBefore)
    return 1;
  if (wordBefore && !wordAfter)
    return -1;
  return 0;
}

// Where the underscore at column is struck over a character by a backspace ("_<BS>x" or
// "x<BS>_"), the underline of that character: +1 when the character follows, -1 when it
// precedes, 0 when the underscore stands alone or column holds no underscore.
inline int OverstrikeUnderlineSide(std::u32string_view line, std::size_t column) {
  if (line[column] != '_')
    return 0;
  if (column + 2 < line.size() && line[column + 1] == 0x08 && IsSeenPoint(line[column + 2]))
    return 1;
  if (column >= 2 && line[column - 1] == 0x08 && IsSeenPoint(line[column - 2]))
    return -1;
  return 0;
}

inline bool IsBorderPoint(char32_t c) {
  return c == '-' || c == '|' || c == '+' || c == '=' || c == '~';
}

// A stroke or joint of a table's border ('-', '|', '+', '=', '~' beside a blank, the line's
// edge or another such character), not a character inside a word ("foo|bar"); a '|' that
// touches text on both sides may still stand between two cells (see IsStrokeBetweenCells).
inline bool IsBorderStroke(std::u32string_view line, std::size_t column) {
  if (!IsBorderPoint(line[column]))
    return false;
  auto open = [&](std::size_t i) { return IsBlankPoint(line[i]) || IsBorderPoint(line[i]); };
  return column == 0 || column + 1 == line.size() || open(column - 1) || open(column + 1);
}

// A line drawn with border characters alone ("+----+----+", "|-----|-----|"), at least three.
inline bool IsBorderLine(std::u32string_view line) {
  std::size_t marks = 0;
  for (const char32_t c : line) {
    if (IsBlankPoint(c))
      continue;
    if (!IsBorderPoint(c))
      return false;
    ++marks;
  }
  return marks >= 3;
}

// For each line, whether its '|' border strokes (IsBorderStroke) may be a table's: the
// lines without a blank line between them (a block) hold a '|' stroke elsewhere than as the
// first character of a line. A column of strokes only at the left of a block's rows, closed by
// no stroke on the right and beside no other column of strokes (the alternatives of a grammar,
// "   | If-Match  ; Section 14.24"), is text a table may not drop.
inline std::vector<bool> LinesWithTableStrokes(const std::vector<std::u32string>& lines) {
  std::vector<bool> table(lines.size());
  auto seen = [](const std::u32string& line) {
    return std::any_of(line.begin(), line.end(), IsSeenPoint);
  };
  std::size_t first = 0;  // the first line of the block being read
  bool other = false;     // the block holds a '|' stroke that does not start its line
  for (std::size_t line = 0; line <= lines.size(); ++line) {
    if (line < lines.size() && seen(lines[line])) {
      const std::u32string& text = lines[line];
      std::size_t start = 0;
      while (!IsSeenPoint(text[start]))
        ++start;
      for (std::size_t column = start + 1; column < text.size() && !other; ++column)
        other = text[column] == '|' && IsBorderStroke(text, column);
      continue;
    }
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(first),
              table.begin() + static_cast<std::ptrdiff_t>(line), other);
    first = line + 1;
    other = false;
  }
  return table;
}

// A '|' that touches text on both sides, as between the narrow cells of a row ("|QR|AA|").
inline bool IsStrokeBetweenCells(std::u32string_view line, std::size_t column) {
  return line[column] == '|' && column > 0 && column + 1 < line.size() &&
         !IsBlankPoint(line[column - 1]) && !IsBlankPoint(line[column + 1]);
}

// Whether two output characters (npos when not found) stand in two different table cells.
inline bool IsCellApart(const std::vector<std::size_t>& cell, std::size_t before,
                        std::size_t after) {
  const std::size_t npos = std::u32string::npos;
  return before != npos && after != npos && cell[before] != 0 && cell[after] != 0 &&
         cell[before] != cell[after];
}

// The leading mark of a list item: the first characters of a line (at most three, no letter
// or digit but a lone 'o') up to a blank; its index of the first character after the blanks,
// or npos when the line opens otherwise.
inline std::size_t TextAfterListMark(std::u32string_view line, std::size_t column) {
  std::size_t first = 0;
  while (first < line.size() && IsBlankPoint(line[first]))
    ++first;
  std::size_t end = first;
  while (end < line.size() && !IsBlankPoint(line[end]))
    ++end;
  if (column < first || column >= end || end - first > 3 || end == line.size())
    return std::u32string::npos;
  const bool loneO = end - first == 1 && (line[first] == 'o' || line[first] == 'O');
  if (!loneO && std::any_of(line.begin() + static_cast<std::ptrdiff_t>(first),
                            line.begin() + static_cast<std::ptrdiff_t>(end), IsWordPoint))
    return std::u32string::npos;
  while (end < line.size() && IsBlankPoint(line[end]))
    ++end;
  return end < line.size() ? end : std::u32string::npos;
}

// ---- A document's figures ----------------------------------------------------------------

struct LostCharacter {
  std::size_t line = 0;  // 1-based
  std::string context;   // the input line around it, as UTF-8
};

struct CharacterFigures {
  std::size_t counted = 0;
  std::size_t lost = 0;
  std::vector<LostCharacter> first;  // the first few losses
};

inline std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Follows the input through the reader's text (FollowCharacters), and follows it again with
// the list marks that the reader's text shows as bullet labels taken out of both texts: a
// lost mark of an item (TextAfterListMark) takes the first bullet label ("\u2022" and a tab
// before the item's text) still free within a few characters after the character found
// before it, or after the label taken last. Followed with the labels in, an item shorter than
// the run that confirms a match ("* SM2" shown as "\u2022 SM2") is lost whole: its text runs
// on into the next item's mark where the reader's text has the next label. A mark taken out
// stays lost, to be let off as a list mark.
inline std::vector<std::size_t> FollowCharactersPastLabels(const InputCharacters& input,
                                                           const OutputCharacters& output,
                                                           const std::vector<std::size_t>& rule) {
  constexpr std::size_t kLabelReach = 8;
  std::vector<std::size_t> found = FollowCharacters(input.chars, output.chars, rule);
  const std::size_t npos = std::u32string::npos;
  auto isLabel = [&](std::size_t q) {
    return q + 1 < output.chars.size() && output.chars[q] == 0x2022 && output.afterLabel[q + 1];
  };
  std::vector<bool> markOut(input.chars.size());
  std::vector<bool> labelOut(output.chars.size());
  bool any = false;
  std::size_t next = 0;  // the output index after the last character found or label taken
  for (std::size_t i = 0; i < input.chars.size(); ++i) {
    if (found[i] != npos) {
      next = found[i] + 1;
      continue;
    }
    const InputCharacter place = input.places[i];
    if (TextAfterListMark(input.lines[place.line], place.column) == npos)
      continue;
    // The rest of a mark goes with the label its first character took.
    if (i > 0 && markOut[i - 1] && input.places[i - 1].line == place.line) {
      markOut[i] = true;
      continue;
    }
    const std::size_t end = std::min(output.chars.size(), next + kLabelReach);
    std::size_t q = next;
    while (q < end && (!isLabel(q) || labelOut[q]))
      ++q;
    if (q == end)
      continue;
    markOut[i] = true;
    labelOut[q] = true;
    next = q + 1;
    any = true;
  }
  if (!any)
    return found;
  std::u32string inputLeft;
  std::u32string outputLeft;
  std::vector<std::size_t> ruleLeft;
  std::vector<std::size_t> inputIndex;
  std::vector<std::size_t> outputIndex;
  for (std::size_t i = 0; i < input.chars.size(); ++i) {
    if (!markOut[i]) {
      inputLeft += input.chars[i];
      ruleLeft.push_back(i < rule.size() ? rule[i] : 0);
      inputIndex.push_back(i);
    }
  }
  for (std::size_t q = 0; q < output.chars.size(); ++q) {
    if (!labelOut[q]) {
      outputLeft += output.chars[q];
      outputIndex.push_back(q);
    }
  }
  const std::vector<std::size_t> foundLeft = FollowCharacters(inputLeft, outputLeft, ruleLeft);
  std::fill(found.begin(), found.end(), npos);
  for (std::size_t k = 0; k < foundLeft.size(); ++k) {
    if (foundLeft[k] != npos)
      found[inputIndex[k]] = outputIndex[foundLeft[k]];
  }
  return found;
}

// Compares a document (its bytes as stored) with the HTML LibreOffice writes of its RTF.
inline CharacterFigures CompareCharacters(std::string_view inputBytes, std::string_view readerHtml,
                                          std::size_t keepPlaces = 5) {
  const InputCharacters input = CountedCharacters(inputBytes);
  const OutputCharacters output = ReaderCharacters(readerHtml);
  std::vector<bool> ruleLines(input.lines.size());
  for (std::size_t line = 0; line < input.lines.size(); ++line)
    ruleLines[line] = IsRuleText(input.lines[line]) || IsBorderLine(input.lines[line]);
  std::vector<std::size_t> rule(input.chars.size());
  for (std::size_t i = 0; i < input.chars.size(); ++i)
    rule[i] = ruleLines[input.places[i].line] ? input.places[i].line + 1 : 0;
  const std::vector<std::size_t> found = FollowCharactersPastLabels(input, output, rule);
  const std::size_t npos = std::u32string::npos;
  // The output characters found for the nearest input characters before and after i.
  auto foundBefore = [&](std::size_t i) {
    for (std::size_t k = i; k-- > 0 && i - k <= 200;) {
      if (found[k] != npos)
        return found[k];
    }
    return npos;
  };
  auto foundAfter = [&](std::size_t i) {
    for (std::size_t k = i + 1; k < input.chars.size() && k - i <= 200; ++k) {
      if (found[k] != npos)
        return found[k];
    }
    return npos;
  };
  // The first and the last input character of the line of input character i. Lost
  // characters come in order, so the line found last is kept: each line is walked once.
  std::size_t spanFirst = 0;
  std::size_t spanLast = 0;
  std::size_t spanLine = std::u32string::npos;
  auto lineSpan = [&](std::size_t i) {
    if (input.places[i].line == spanLine)
      return;
    spanLine = input.places[i].line;
    spanFirst = spanLast = i;
    while (spanFirst > 0 && input.places[spanFirst - 1].line == spanLine)
      --spanFirst;
    while (spanLast + 1 < input.chars.size() && input.places[spanLast + 1].line == spanLine)
      ++spanLast;
  };
  auto flagged = [](const std::vector<bool>& flags, std::size_t at) {
    return at != std::u32string::npos && flags[at];
  };
  auto underlineShown = [&](std::size_t k) {
    const InputCharacter at = input.places[k];
    const int side = OverstrikeUnderlineSide(input.lines[at.line], at.column);
    return side != 0 && flagged(output.emphasised, found[side > 0 ? k + 1 : k - 1]);
  };
  std::vector<bool> lent(input.chars.size());  // an underline found in a lost one's place
  auto lendsUnderline = [&](std::size_t i, std::size_t k) {
    if (k >= input.chars.size() || found[k] == npos || lent[k] || input.chars[k] != '_' ||
        input.chars[i] != '_' || input.places[k].line != input.places[i].line ||
        !underlineShown(k))
      return false;
    lent[k] = true;
    return true;
  };
  // The input character at each line and column, npos where none is counted.
  std::vector<std::size_t> lineFirst(input.lines.size() + 1, input.chars.size());
  for (std::size_t i = input.chars.size(); i-- > 0;)
    lineFirst[input.places[i].line] = i;
  for (std::size_t line = input.lines.size(); line-- > 0;)
    lineFirst[line] = std::min(lineFirst[line], lineFirst[line + 1]);
  auto characterAt = [&](std::size_t line, std::size_t column) {
    for (std::size_t k = lineFirst[line]; k < lineFirst[line + 1]; ++k) {
      if (input.places[k].column == column)
        return k;
    }
    return npos;
  };
  // Whether a '|' in the column of the stroke i, on another line of its block (the lines
  // without a blank line between them, a few on either side), arrived inside a table cell: the
  // table that cut stroke i kept a stroke of the same column as text. A stroke of that column
  // that arrived outside any table (a head of columns written as text above the table) is
  // not the table's.
  auto strokeArrivesInItsColumn = [&](std::size_t i) {
    constexpr std::size_t kReach = 12;
    const InputCharacter place = input.places[i];
    if (input.chars[i] != '|')
      return false;
    auto arrivedAt = [&](std::size_t line) {
      const std::size_t k = characterAt(line, place.column);
      return k != npos && input.chars[k] == '|' && found[k] != npos && output.cell[found[k]] != 0;
    };
    for (std::size_t line = place.line + 1; line < input.lines.size() &&
                                            line <= place.line + kReach &&
                                            lineFirst[line] < lineFirst[line + 1];
         ++line) {
      if (arrivedAt(line))
        return true;
    }
    for (std::size_t line = place.line; line-- > 0 && place.line - line <= kReach &&
                                        lineFirst[line] < lineFirst[line + 1];) {
      if (arrivedAt(line))
        return true;
    }
    return false;
  };
  const std::vector<bool> tableStrokes = LinesWithTableStrokes(input.lines);
  CharacterFigures figures;
  figures.counted = input.chars.size();
  for (std::size_t i = 0; i < input.chars.size(); ++i) {
    if (found[i] != npos)
      continue;
    const InputCharacter place = input.places[i];
    const std::u32string& line = input.lines[place.line];
    // A rule or an underline, which may become a rule or part of a heading.
    if (IsRuleText(line))
      continue;
    // An emphasis mark that became emphasis: the word it hugs is set in bold, italic ...
    if (const int side = EmphasisMarkSide(line, place.column);
        side != 0 && flagged(output.emphasised, side > 0 ? foundAfter(i) : foundBefore(i)))
      continue;
    // An underline struck over a character that the reader's text sets in emphasis; or an
    // underscore beside such an underline that took this one's place in the reader's text
    // ("n<BS>__" of "n_" underlined: whichever of the two is found, the other is let off).
    if (underlineShown(i))
      continue;
    if (lendsUnderline(i, i - 1) || lendsUnderline(i, i + 1))
      continue;
    // A border of a table whose columns the reader's text sets apart; not a '|' of a lone
    // column at the left of its block's rows (LinesWithTableStrokes), nor a stroke whose
    // column the reader's text shows as text in another row of its block, as a table whose
    // columns miss the strokes cuts them where a cell ends and keeps them inside a cell.
    if (IsBorderStroke(line, place.column) &&
        (input.chars[i] != '|' || tableStrokes[place.line]) && !strokeArrivesInItsColumn(i) &&
        (flagged(output.inColumns, foundBefore(i)) || flagged(output.inColumns, foundAfter(i))))
      continue;
    // A ruler of a table ("|-----|-----|"): the row above or below it stands in columns,
    // whatever the ruler's own characters were taken for.
    if (IsBorderLine(line)) {
      lineSpan(i);
      if (flagged(output.inColumns, foundBefore(spanFirst)) ||
          flagged(output.inColumns, foundAfter(spanLast)))
        continue;
    }
    // A stroke between two cells that touch it ("|AA|TC|"): the text on either side stands in
    // cells of its own.
    if (IsStrokeBetweenCells(line, place.column) && i > 0 && i + 1 < input.chars.size() &&
        IsCellApart(output.cell, found[i - 1], found[i + 1]))
      continue;
    // A list mark shown as a list label: the text after it starts a list item of the reader's.
    if (const std::size_t text = TextAfterListMark(line, place.column); text != npos) {
      std::size_t next = i + 1;
      while (next < input.chars.size() && input.places[next].column < text &&
             input.places[next].line == place.line)
        ++next;
      if (next < input.chars.size() && input.places[next].line == place.line &&
          flagged(output.afterLabel, found[next]))
        continue;
    }
    ++figures.lost;
    if (figures.first.size() < keepPlaces) {
      const std::size_t from = place.column > 30 ? place.column - 30 : 0;
      figures.first.push_back({place.line + 1, ToUtf8(std::u32string_view(line).substr(from, 60))});
    }
  }
  return figures;
}
