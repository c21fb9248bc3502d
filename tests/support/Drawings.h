#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a reader takes for a drawing in a plain text, told from the text alone (not from the
// program's own classing of regions): a paragraph whose lines hold box corners and arrows, or
// box-drawing characters, and few words in a row. A grid table, whose rulers and cell strokes
// line up, is no drawing.

// A paragraph of a text: lines between blank lines (a form feed ends one too), tabs expanded
// to columns of eight.
struct TextParagraph {
  std::size_t firstLine = 0;  // 0-based index of the first line in the text
  std::vector<std::string> lines;
};

inline std::string ExpandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

inline bool IsBlankText(std::string_view line) {
  return line.find_first_not_of(" \t\f\v") == std::string_view::npos;
}

// Splits text (lines ended by LF, CR LF or CR) into paragraphs.
inline std::vector<TextParagraph> TextParagraphs(std::string_view text) {
  std::vector<TextParagraph> paragraphs;
  TextParagraph current;
  std::size_t lineIndex = 0;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = text.substr(from, end - from);
    if (IsBlankText(line) || line.find('\f') != std::string_view::npos) {
      if (!current.lines.empty())
        paragraphs.push_back(std::move(current));
      current = TextParagraph{};
    } else {
      if (current.lines.empty())
        current.firstLine = lineIndex;
      current.lines.push_back(ExpandTabs(line));
    }
    if (end == text.size())
      break;
    from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++lineIndex;
  }
  if (!current.lines.empty())
    paragraphs.push_back(std::move(current));
  return paragraphs;
}

// A ruler of a grid table: '+' joints in one unbroken run of '-', '=' or '~' ("+----+---+").
inline bool IsGridRuler(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return false;
  const std::string_view body = line.substr(first, line.find_last_not_of(' ') + 1 - first);
  if (body.find_first_not_of("-=~+") != std::string_view::npos ||
      body.find('+') == std::string_view::npos)
    return false;
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    if (body[i] != '+' && body[i + 1] != '+')
      return true;  // two strokes in a row: not a line of joints alone
  }
  return false;
}

// A grid table: at least two rulers, every '|' of the other lines standing under a joint of a
// ruler, nothing outside the rulers' outer joints, and only a caption above the first ruler
// without strokes.
inline bool IsGridTable(const std::vector<std::string>& lines) {
  std::vector<bool> joint;
  std::size_t rulers = 0;
  for (const std::string& line : lines) {
    if (!IsGridRuler(line))
      continue;
    ++rulers;
    joint.resize(std::max(joint.size(), line.size()), false);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '+')
        joint[i] = true;
    }
  }
  if (rulers < 2)
    return false;
  const std::size_t left = static_cast<std::size_t>(std::find(joint.begin(), joint.end(), true) -
                                                    joint.begin());
  const std::size_t right =
      joint.size() - 1 -
      static_cast<std::size_t>(std::find(joint.rbegin(), joint.rend(), true) - joint.rbegin());
  bool pastRuler = false;
  for (const std::string& line : lines) {
    if (IsGridRuler(line)) {
      pastRuler = true;
      continue;
    }
    if (line.find('|') == std::string::npos) {
      if (pastRuler)
        return false;
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first < left || line.find_last_not_of(' ') > right)
      return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '|' && (i >= joint.size() || !joint[i]))
        return false;
    }
  }
  return true;
}

// A box corner: "+--", "--+", ".--.", "'--'", and the same with '=' or '~' strokes.
inline bool HoldsBoxCorner(std::string_view line) {
  for (const std::string_view corner : {"+--", "--+", "+==", "==+", "+~~", "~~+"}) {
    if (line.find(corner) != std::string_view::npos)
      return true;
  }
  for (const char end : {'.', '\''}) {
    for (std::size_t at = line.find(end); at != std::string_view::npos; at = line.find(end, at + 1)) {
      std::size_t stop = at + 1;
      while (stop < line.size() && line[stop] == '-')
        ++stop;
      if (stop - at > 2 && stop < line.size() && line[stop] == end)
        return true;
    }
  }
  return false;
}

inline bool HoldsArrow(std::string_view line) {
  for (const std::string_view arrow : {"->", "<-", "=>", "<="}) {
    if (line.find(arrow) != std::string_view::npos)
      return true;
  }
  return false;
}

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A 'V' or 'v' standing alone under a stroke ('|' or '+'), or a '^' over one.
inline bool HoldsStrokeArrow(const std::vector<std::string>& lines) {
  auto stroke = [&](std::size_t lineIndex, std::size_t column) {
    const std::string& line = lines[lineIndex];
    return column < line.size() && (line[column] == '|' || line[column] == '+');
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c != 'V' && c != 'v' && c != '^')
        continue;
      if ((i > 0 && IsAsciiLetter(line[i - 1])) || (i + 1 < line.size() && IsAsciiLetter(line[i + 1])))
        continue;
      if (c != '^' && k > 0 && stroke(k - 1, i))
        return true;
      if (c == '^' && k + 1 < lines.size() && stroke(k + 1, i))
        return true;
    }
  }
  return false;
}

// The longest run of words in line joined by single blanks: prose runs long, labels of a
// drawing do not.
inline std::size_t WordsInRow(std::string_view line) {
  std::size_t best = 0;
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      std::size_t blanks = 0;
      while (i < line.size() && line[i] == ' ') {
        ++blanks;
        ++i;
      }
      if (blanks > 1)
        run = 0;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ')
      ++i;
    const std::string_view token = line.substr(start, i - start);
    const bool word = IsAsciiLetter(token.front()) &&
                      token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789'(),.;:-") == std::string_view::npos;
    run = word ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

inline std::string_view TrimmedBlanks(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  return line.substr(first, line.find_last_not_of(" \t\r\n") + 1 - first);
}

// Whether line (UTF-8) holds a box-drawing character, U+2500-U+257F ("─", "│", "╰", "┬").
inline bool HoldsBoxDrawing(std::string_view line) {
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const auto second = static_cast<unsigned char>(line[i + 1]);
    const auto third = static_cast<unsigned char>(line[i + 2]);
    if (lead == 0xE2 && (second == 0x94 || second == 0x95) && (third & 0xC0) == 0x80)
      return true;
  }
  return false;
}

// A grid table drawn with box-drawing characters: every line opens and closes with one
// ("┌──┬──┐", "│a │b │", "└──┴──┘").
inline bool IsBoxDrawnGrid(const std::vector<std::string>& lines) {
  return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
    const std::string_view text = TrimmedBlanks(line);
    return text.size() >= 6 && HoldsBoxDrawing(text.substr(0, 3)) &&
           HoldsBoxDrawing(text.substr(text.size() - 3));
  });
}

// A drawing: a paragraph of two lines or more that is no grid table, with at most six words in
// a row on any line, and either a box corner and an arrow (drawn, or a 'V'/'^' at a stroke),
// or box-drawing characters.
inline bool IsDrawing(const std::vector<std::string>& lines) {
  constexpr std::size_t kMostWordsInRow = 6;
  if (lines.size() < 2 || IsGridTable(lines))
    return false;
  const auto fewWords = [](const std::string& l) { return WordsInRow(l) <= kMostWordsInRow; };
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return HoldsBoxDrawing(l); }))
    return !IsBoxDrawnGrid(lines) && std::all_of(lines.begin(), lines.end(), fewWords);
  if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return HoldsBoxCorner(l); }))
    return false;
  if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return HoldsArrow(l); }) &&
      !HoldsStrokeArrow(lines))
    return false;
  return std::all_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return WordsInRow(l) <= kMostWordsInRow; });
}

// ---- Whether the drawings of a document arrive whole -------------------------------------


struct BrokenDrawing {
  std::size_t firstLine = 0;  // 1-based, of the drawing
  std::size_t lastLine = 0;
  std::size_t lineNotFound = 0;  // 1-based, the first line of it that did not arrive
};

struct DrawingFigures {
  std::size_t drawings = 0;
  std::size_t whole = 0;
  std::vector<BrokenDrawing> broken;
};

// Follows each drawing of input (UTF-8 text) through the reader's text: it is whole when each
// of its lines, blanks inside kept, stands as a line of the reader's text of its own, in order.
inline DrawingFigures CompareDrawings(std::string_view input, std::string_view readerText) {
  DrawingFigures figures;
  std::unordered_map<std::string, std::vector<std::size_t>> readerLines;  // line -> indices
  bool readerLinesMade = false;
  for (const TextParagraph& paragraph : TextParagraphs(input)) {
    if (!IsDrawing(paragraph.lines))
      continue;
    if (!readerLinesMade) {
      for (const TextParagraph& part : TextParagraphs(readerText)) {
        for (std::size_t k = 0; k < part.lines.size(); ++k)
          readerLines[std::string(TrimmedBlanks(part.lines[k]))].push_back(part.firstLine + k);
      }
      readerLinesMade = true;
    }
    ++figures.drawings;
    std::size_t after = 0;  // reader line index + 1 of the previous line found
    std::size_t notFound = 0;
    for (std::size_t k = 0; k < paragraph.lines.size() && notFound == 0; ++k) {
      const auto lines = readerLines.find(std::string(TrimmedBlanks(paragraph.lines[k])));
      if (lines == readerLines.end()) {
        notFound = paragraph.firstLine + k + 1;
        continue;
      }
      const auto next = std::lower_bound(lines->second.begin(), lines->second.end(), after);
      if (next == lines->second.end()) {
        notFound = paragraph.firstLine + k + 1;
        continue;
      }
      after = *next + 1;
    }
    if (notFound == 0) {
      ++figures.whole;
      continue;
    }
    figures.broken.push_back(
        {paragraph.firstLine + 1, paragraph.firstLine + paragraph.lines.size(), notFound});
  }
  return figures;
}
