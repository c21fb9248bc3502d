#include "structure/LabelledEvaluation.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace {

// The first words of a paragraph that place it in the input, and how far ahead of the last
// paragraph placed they are looked for: a paragraph of one or two words ("Name", "Bug fixes")
// matches only near, since the same words come back later in the document.
constexpr std::size_t kAnchorWords = 4;
constexpr std::size_t kShortAnchorReach = 300;
constexpr std::size_t kAnchorReach = 30000;
// How many texts of each kind a score keeps for the report.
constexpr std::size_t kKeptTexts = 8;
constexpr int kDeepestHeadingLevel = 6;
// The offset of numbered top sections: "1." (label level 2) is Heading 1.
constexpr int kNumberedOffset = -1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\v'; }

// A rule under a title: one sign (no letter, digit or blank) repeated three times or more.
bool IsRule(std::string_view line) {
  const std::string_view rule = WithoutEndBlanks(line);
  return rule.size() >= 3 && !IsLetter(rule[0]) && !IsDigit(rule[0]) &&
         static_cast<unsigned char>(rule[0]) < 0x80 &&
         rule.find_first_not_of(rule[0]) == std::string_view::npos;
}

bool StartsWithWordIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() <= word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = IsUpper(text[i]) ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i])
      return false;
  }
  return IsBlank(text[word.size()]);
}

bool EndsNumber(std::string_view text, std::size_t at) {
  return at == text.size() || IsBlank(text[at]);
}

// "2", "2.1", "2.1.3." or "A.1", "A.1.2." at the start of text, then a blank or the end.
bool IsSectionNumber(std::string_view text) {
  std::size_t at = 0;
  bool letter = false;
  if (!text.empty() && IsLetter(text[0])) {
    letter = true;
    at = 1;
  } else {
    while (at < text.size() && IsDigit(text[at]))
      ++at;
    if (at == 0)
      return false;
  }
  int parts = 0;
  while (at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1])) {
    ++at;
    while (at < text.size() && IsDigit(text[at]))
      ++at;
    ++parts;
  }
  if (letter && parts == 0)
    return false;
  if (at < text.size() && text[at] == '.')
    ++at;
  return EndsNumber(text, at);
}

// "Chapter 3", "Section 2.", "Appendix B", "Part IV": a word of numbering, then a number,
// capital letters or a Roman numeral.
bool IsWordNumbered(std::string_view text) {
  for (const std::string_view word : {"chapter", "section", "appendix", "part"}) {
    if (!StartsWithWordIgnoringCase(text, word))
      continue;
    const std::string_view rest = WithoutEndBlanks(text.substr(word.size()));
    std::size_t at = 0;
    while (at < rest.size() && (IsDigit(rest[at]) || IsUpper(rest[at])))
      ++at;
    if (at > 0 && (at == rest.size() || (!IsLetter(rest[at]) && !IsDigit(rest[at]))))
      return true;
  }
  return false;
}

bool IsCapitalised(std::string_view text) {
  int letters = 0;
  for (const char c : text) {
    if (IsLower(c))
      return false;
    if (IsUpper(c))
      ++letters;
  }
  return letters >= 2;
}

// text with each no-break space (UTF-8 or a Latin-1 byte) as a blank: documents made from
// DocBook join "Chapter" and its number so.
std::string WithPlainBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\xC2\xA0") == 0) {
      out += ' ';
      ++at;
      continue;
    }
    out += text[at] == '\xA0' ? ' ' : text[at];
  }
  return out;
}

unsigned FormsOf(const Label& label, const std::vector<std::string>& lines, int firstText) {
  unsigned forms = 0;
  const std::string text = WithPlainBlanks(WithoutTerminalEscapes(label.text));
  const std::string_view trimmed = WithoutEndBlanks(text);
  if (label.level == 1 && label.line == firstText)
    forms |= kTitleForm;
  if (label.line < static_cast<int>(lines.size()) && IsRule(lines[label.line]))
    forms |= kUnderlinedForm;
  if (IsSectionNumber(trimmed) || IsWordNumbered(trimmed))
    forms |= kNumberedForm;
  if (IsCapitalised(trimmed))
    forms |= kCapitalisedForm;
  return forms;
}

// The words of a key (runs of lower-case letters and digits joined by single blanks).
std::vector<std::string_view> Words(std::string_view key) {
  std::vector<std::string_view> words;
  std::size_t from = 0;
  while (from < key.size()) {
    const std::size_t end = std::min(key.find(' ', from), key.size());
    if (end > from)
      words.push_back(key.substr(from, end - from));
    from = end + 1;
  }
  return words;
}

void Keep(std::vector<std::string>& texts, std::string text) {
  if (texts.size() < kKeptTexts)
    texts.push_back(std::move(text));
}

// The difference between output and label level that most found headings other than the
// title show; on a tie the one nearest the numbered sections' offset.
int LevelOffset(const std::vector<std::pair<const Label*, int>>& found) {
  std::map<int, int> counts;
  for (const auto& [label, level] : found) {
    if ((label->forms & kTitleForm) == 0)
      ++counts[level - label->level];
  }
  int best = kNumberedOffset;
  int bestCount = 0;
  for (const auto& [offset, count] : counts) {
    const bool nearer = std::abs(offset - kNumberedOffset) < std::abs(best - kNumberedOffset);
    if (count > bestCount || (count == bestCount && nearer)) {
      best = offset;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

std::string WithoutTerminalEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t open = text[at] == '\x1b' ? at + 1 : at;
    if (open < text.size() && text[open] == '[') {
      std::size_t end = open + 1;
      while (end < text.size() && (IsDigit(text[end]) || text[end] == ';'))
        ++end;
      if (end < text.size() && text[end] == 'm') {
        at = end;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

std::string FormLetters(unsigned forms) {
  std::string letters;
  if ((forms & kTitleForm) != 0)
    letters += 'T';
  if ((forms & kUnderlinedForm) != 0)
    letters += 'U';
  if ((forms & kNumberedForm) != 0)
    letters += 'N';
  if ((forms & kCapitalisedForm) != 0)
    letters += 'C';
  return letters.empty() ? "-" : letters;
}

std::string_view WithoutEndBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

LabelFile ReadLabels(std::string_view tsv, std::string_view document) {
  LabelFile file;
  std::vector<std::string> lines;
  int firstText = 0;
  for (const std::string_view line : TextLines(document)) {
    lines.push_back(WithoutTerminalEscapes(line));
    if (firstText == 0 && !WithoutEndBlanks(lines.back()).empty())
      firstText = static_cast<int>(lines.size());
  }
  int number = 0;
  for (const std::string_view raw : TextLines(tsv)) {
    ++number;
    const std::string_view line = raw.substr(0, raw.find_last_not_of('\r') + 1);
    if (line.empty() || line[0] == '#')
      continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    Label label;
    if (tab2 != std::string_view::npos) {
      label.line = std::atoi(std::string(line.substr(0, tab1)).c_str());
      label.level = std::atoi(std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)).c_str());
      label.text = std::string(line.substr(tab2 + 1));
    }
    if (label.line < 1 || label.line > static_cast<int>(lines.size()) || label.level < 1 ||
        label.level > kDeepestHeadingLevel) {
      file.error = "line " + std::to_string(number) + ": not <line>\\t<level 1-6>\\t<text> " +
                   "within the document: " + std::string(line);
      return file;
    }
    label.forms = FormsOf(label, lines, firstText);
    file.labels.push_back(std::move(label));
  }
  return file;
}

std::vector<int> PlaceParagraphs(std::string_view input,
                                 const std::vector<OutputParagraph>& output) {
  std::vector<std::string> keys;  // one per input line, owning the words below
  for (const std::string_view line : TextLines(input))
    keys.push_back(Key(WithoutTerminalEscapes(line)));
  std::vector<std::string_view> words;
  std::vector<int> wordLines;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (const std::string_view word : Words(keys[i])) {
      words.push_back(word);
      wordLines.push_back(static_cast<int>(i) + 1);
    }
  }

  std::vector<int> lines(output.size(), 0);
  std::size_t next = 0;  // the first input word after the last paragraph placed
  for (std::size_t p = 0; p < output.size(); ++p) {
    const std::string key = Key(WithoutTerminalEscapes(output[p].text));
    const std::vector<std::string_view> own = Words(key);
    if (own.empty())
      continue;
    const std::size_t anchor = std::min(own.size(), kAnchorWords);
    const std::size_t reach = anchor < 3 ? kShortAnchorReach : kAnchorReach;
    const std::size_t last = std::min(words.size(), next + reach);
    std::size_t at = next;
    while (at + anchor <= last && !std::equal(own.begin(), own.begin() + anchor, &words[at]))
      ++at;
    if (at + anchor > last)
      continue;
    lines[p] = wordLines[at];
    // The paragraph's words in order; a word the conversion added is passed over.
    for (const std::string_view word : own) {
      if (at < words.size() && words[at] == word)
        ++at;
    }
    next = at;
  }
  return lines;
}

LabelledScore ScoreLabelled(const std::vector<Label>& labels,
                            const std::vector<OutputParagraph>& output,
                            const std::vector<int>& paragraphLines) {
  LabelledScore score;
  score.labels = static_cast<int>(labels.size());
  std::unordered_map<int, std::size_t> byLine;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    byLine.emplace(labels[i].line, i);
    if (labels[i].forms != 0)
      ++score.formLabels;
  }

  std::vector<int> foundLevel(labels.size(), 0);  // output level; 0 when not found
  std::vector<std::pair<const Label*, int>> found;
  for (std::size_t p = 0; p < output.size(); ++p) {
    if (!output[p].IsHeading())
      continue;
    ++score.headingParagraphs;
    const std::string shown = output[p].key.substr(0, 100);
    if (paragraphLines[p] == 0) {
      ++score.unplaced;
      Keep(score.falseTexts, "?: " + shown);
      continue;
    }
    const auto label = byLine.find(paragraphLines[p]);
    if (label == byLine.end() || foundLevel[label->second] != 0) {
      Keep(score.falseTexts, std::to_string(paragraphLines[p]) + ": " + shown);
      continue;
    }
    ++score.trueHeadings;
    foundLevel[label->second] = output[p].Level();
    found.emplace_back(&labels[label->second], output[p].Level());
  }

  // With no heading found but the title, nothing shows the title at a wrong level.
  const bool titleAlone = std::all_of(found.begin(), found.end(), [](const auto& f) {
    return (f.first->forms & kTitleForm) != 0;
  });
  score.levelOffset = LevelOffset(found);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& label = labels[i];
    const std::string where = std::to_string(label.line) + " " + FormLetters(label.forms) + " ";
    if (foundLevel[i] == 0) {
      if (label.forms != 0)
        Keep(score.missingTexts, where + WithoutTerminalEscapes(label.text).substr(0, 80));
      continue;
    }
    ++score.found;
    if (label.forms != 0)
      ++score.formFound;
    // The title stands at its level, the offset applied, or above it; no level lies above
    // Heading 1, so a title that the offset would set there stands at Heading 1 beside the top
    // sections. Beside sections found at Heading 2 or deeper it is not at its level.
    const int expected = label.level + score.levelOffset;
    const bool title = (label.forms & kTitleForm) != 0;
    const bool atLevel = title ? titleAlone || foundLevel[i] <= std::max(1, expected)
                               : foundLevel[i] == expected;
    if (atLevel) {
      ++score.atLevel;
      continue;
    }
    Keep(score.wrongLevelTexts, where + "L" + std::to_string(label.level) + " as " +
                                    std::to_string(foundLevel[i]) + ": " +
                                    WithoutTerminalEscapes(label.text).substr(0, 70));
  }
  return score;
}

std::vector<std::filesystem::path> LabelledDocuments(const std::filesystem::path& docs) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(docs))
    if (entry.path().extension() == ".txt")
      inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}
