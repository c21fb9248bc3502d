#include "structure/LayoutPassages.h"

#include <algorithm>
#include <cstdlib>

#include "structure/LabelledEvaluation.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\v'; }

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = line.find('\t', from);
    fields.push_back(line.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos)
      return fields;
    from = end + 1;
  }
}

// Whether text is well-formed UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3
                               : c >= 0xF0 && c < 0xF5                ? 4
                                                                      : 0;
    if (length == 0 || i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

// text made one line: blanks at both ends removed, every run of blanks inside made one blank.
std::string Collapsed(std::string_view text) {
  std::string out;
  bool gap = false;
  for (const char c : WithoutEndBlanks(text)) {
    if (IsBlank(c)) {
      gap = true;
      continue;
    }
    if (gap)
      out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// The blanks before the line's text, tabs expanded to every eighth column.
std::size_t ShownIndent(std::string_view line) {
  std::size_t column = 0;
  for (const char c : line) {
    if (c == ' ')
      ++column;
    else if (c == '\t')
      column += 8 - column % 8;
    else
      break;
  }
  return column;
}

// Whether key holds part as whole words.
bool HoldsWords(std::string_view key, std::string_view part) {
  for (std::size_t at = key.find(part); at != std::string_view::npos;
       at = key.find(part, at + 1)) {
    const std::size_t end = at + part.size();
    if ((at == 0 || key[at - 1] == ' ') && (end == key.size() || key[end] == ' '))
      return true;
  }
  return false;
}

const char* ModeName(PassageMode mode) {
  switch (mode) {
    case PassageMode::Lines:
      return "lines";
    case PassageMode::Verbatim:
      return "verbatim";
    case PassageMode::Prose:
      return "prose";
  }
  return "?";
}

// Whether the source line's key opens with a list mark of one letter ("o Include ...") that the
// reader shows as its bullet label ("\u2022 Include ..."): the label holds no word, so the
// shown key is the source's without the mark.
bool IsMarkMadeBullet(std::string_view key, std::string_view shownKey, std::string_view shown) {
  constexpr std::string_view kBullet = "\xE2\x80\xA2";
  return key.size() == shownKey.size() + 2 && key[1] == ' ' && key.substr(2) == shownKey &&
         WithoutEndBlanks(shown).starts_with(kBullet);
}

// Whether the reader's line shows the source line as the mode asks; a table row may go on
// with the lines that continue its cells.
bool SameLine(std::string_view source, const ReaderLine& shown, PassageMode mode) {
  if (mode == PassageMode::Verbatim)
    return ShownLine(source) == ShownLine(shown.text);
  const std::string key = Key(source);
  if (key.empty())
    return Collapsed(source) == Collapsed(shown.text);
  const std::string shownKey = Key(shown.text);
  if (shown.row)
    return shownKey == key || shownKey.rfind(key + ' ', 0) == 0;
  return shownKey == key || IsMarkMadeBullet(key, shownKey, shown.text);
}

std::string Quoted(std::string_view text) {
  std::string shown = Collapsed(text);
  if (shown.size() > 90)
    shown = shown.substr(0, 87) + "...";
  return "\"" + shown + "\"";
}

// The message for a passage that fails; empty when it comes back in its mode.
std::string Judge(const std::vector<std::string_view>& lines, const std::vector<int>& placed,
                  const std::vector<ReaderLine>& output, const LayoutPassage& passage) {
  const std::string name = passage.document + " " + std::to_string(passage.first) + "-" +
                           std::to_string(passage.last) + " (" + passage.what + ", " +
                           ModeName(passage.mode) + "): ";
  if (passage.first < 1 || passage.last > static_cast<int>(lines.size()) ||
      passage.first > passage.last)
    return name + "the document has no such lines";
  std::vector<int> source;  // the passage's lines that are not blank
  for (int line = passage.first; line <= passage.last; ++line) {
    if (!WithoutEndBlanks(lines[line - 1]).empty())
      source.push_back(line);
  }
  if (source.empty())
    return name + "the passage holds no text";

  if (passage.mode == PassageMode::Prose) {
    std::string words;
    for (const int line : source) {
      const std::string key = Key(lines[line - 1]);
      if (!key.empty())
        words += (words.empty() ? "" : " ") + key;
    }
    // The output line that holds the passage's first line: the last one that begins at or
    // before it.
    std::size_t holder = output.size();
    for (std::size_t j = 0; j < output.size(); ++j) {
      if (placed[j] > 0 && placed[j] <= passage.first)
        holder = j;
    }
    if (holder == output.size() || !HoldsWords(Key(output[holder].text), words))
      return name + "its words do not run on in one line" +
             (holder == output.size() ? std::string()
                                      : "; the line at its start is " +
                                            Quoted(output[holder].text));
    return {};
  }

  // The output line of the passage's first line with words anchors the others.
  std::size_t anchor = source.size();
  for (std::size_t i = 0; i < source.size() && anchor == source.size(); ++i) {
    if (!Key(lines[source[i] - 1]).empty())
      anchor = i;
  }
  if (anchor == source.size())
    return name + "the passage holds no words to find it by";
  const auto at = std::find(placed.begin(), placed.end(), source[anchor]);
  if (at == placed.end())
    return name + "line " + std::to_string(source[anchor]) + " " +
           Quoted(lines[source[anchor] - 1]) + " does not begin a line of the output";
  // The passage's lines before the anchor hold no words: one output line each, empty output
  // lines passed over.
  std::ptrdiff_t j = at - placed.begin();
  for (std::size_t k = 0; k < anchor; ++k) {
    do
      --j;
    while (j >= 0 && WithoutEndBlanks(output[j].text).empty());
  }
  const auto missing = [&](int line) {
    return name + "line " + std::to_string(line) + " " + Quoted(lines[line - 1]) +
           " is not in the output";
  };
  if (j < 0)
    return missing(source[0]);
  // A line set in deeper than the row above it whose words go on with the row's continues a
  // cell of the row.
  std::string rowRest;  // the words of the row at j that the lines so far have not taken
  std::size_t rowIndent = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::string_view line = lines[source[i] - 1];
    const std::string key = Key(line);
    const std::size_t indent = ShownIndent(line);
    if (!rowRest.empty() && !key.empty() && indent > rowIndent &&
        (rowRest == key || rowRest.rfind(key + ' ', 0) == 0)) {
      rowRest = rowRest.size() == key.size() ? std::string() : rowRest.substr(key.size() + 1);
      continue;
    }
    if (i > 0) {
      do
        ++j;
      while (j < static_cast<std::ptrdiff_t>(output.size()) && WithoutEndBlanks(output[j].text).empty());
    }
    if (j >= static_cast<std::ptrdiff_t>(output.size()))
      return missing(source[i]);
    if (!SameLine(line, output[j], passage.mode))
      return name + "line " + std::to_string(source[i]) + " " + Quoted(line) + " comes back as " +
             (passage.mode == PassageMode::Verbatim
                  ? "\"" + ShownLine(output[j].text) + "\" (written \"" + ShownLine(line) + "\")"
                  : Quoted(output[j].text));
    const std::string shownKey = Key(output[j].text);
    rowIndent = indent;
    rowRest = output[j].row && shownKey.size() > key.size() ? shownKey.substr(key.size() + 1)
                                                            : std::string();
  }
  return {};
}

}  // namespace

PassageFile ReadLayoutPassages(std::string_view tsv) {
  PassageFile file;
  int number = 0;
  for (std::string_view line : TextLines(tsv)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (fields.size() != 5) {
      file.error = where + "five fields separated by tabs are expected";
      return file;
    }
    LayoutPassage passage;
    passage.document = std::string(fields[0]);
    passage.first = std::atoi(std::string(fields[1]).c_str());
    passage.last = std::atoi(std::string(fields[2]).c_str());
    if (passage.first < 1 || passage.last < passage.first) {
      file.error = where + "the first and last lines are no range of lines";
      return file;
    }
    if (fields[3] == "lines")
      passage.mode = PassageMode::Lines;
    else if (fields[3] == "verbatim")
      passage.mode = PassageMode::Verbatim;
    else if (fields[3] == "prose")
      passage.mode = PassageMode::Prose;
    else {
      file.error = where + "unknown mode \"" + std::string(fields[3]) + "\"";
      return file;
    }
    passage.what = std::string(fields[4]);
    file.passages.push_back(std::move(passage));
  }
  return file;
}

std::vector<ReaderLine> ReaderLines(const std::vector<OutputParagraph>& paragraphs) {
  std::vector<ReaderLine> lines;
  int row = 0;
  for (const OutputParagraph& paragraph : paragraphs) {
    if (paragraph.row != 0) {
      std::string text = paragraph.text;
      std::replace(text.begin(), text.end(), '\n', ' ');
      if (paragraph.row == row)
        lines.back().text += "\t" + text;
      else
        lines.push_back({std::move(text), true});
      row = paragraph.row;
      continue;
    }
    row = 0;
    for (const std::string_view line : TextLines(paragraph.text))
      lines.push_back({std::string(line), false});
    if (paragraph.text.empty() || paragraph.text.back() == '\n')
      lines.push_back({});
  }
  return lines;
}

std::vector<std::string> JudgePassages(std::string_view input,
                                       const std::vector<ReaderLine>& output,
                                       const std::vector<LayoutPassage>& passages) {
  std::vector<OutputParagraph> shown(output.size());
  for (std::size_t j = 0; j < output.size(); ++j)
    shown[j].text = output[j].text;
  const std::vector<int> placed = PlaceParagraphs(input, shown);
  std::vector<std::string_view> lines = TextLines(input);
  for (std::string_view& line : lines) {
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
  }
  std::vector<std::string> messages;
  for (const LayoutPassage& passage : passages)
    messages.push_back(Judge(lines, placed, output, passage));
  return messages;
}

std::string ShownLine(std::string_view line) {
  const bool utf8 = IsUtf8(line);
  std::string out;
  std::size_t column = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out.append(8 - column % 8, ' ');
      column += 8 - column % 8;
    } else if (c == '\r' || c == '\f') {
      continue;
    } else if (!utf8 && byte >= 0x80) {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
      ++column;
    } else {
      out += c;
      if ((byte & 0xC0) != 0x80)
        ++column;
    }
  }
  return std::string(WithoutEndBlanks(out));
}
