#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/TestFiles.h"

// What a reader checks of a conversion: the RTF is one balanced group with nothing after it
// and no control bytes in its text, and the words of the input arrive, in order.

// Empty when the RTF's groups nest properly: one outer group that closes at the end, escaped
// braces and backslashes not counted; else what is wrong.
inline std::string BraceFault(const std::string& rtf) {
  if (rtf.rfind("{\\rtf1", 0) != 0)
    return "does not start with {\\rtf1";
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      ++i;  // the escaped character, or the first letter of a control word
      continue;
    }
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0)
        return "a } closes nothing at byte " + std::to_string(i);
      if (depth == 0 && rtf.find_first_not_of(" \r\n", i + 1) != std::string::npos)
        return "text after the document's closing brace at byte " + std::to_string(i);
    }
  }
  return depth == 0 ? std::string() : std::to_string(depth) + " groups left open";
}

// Empty when the RTF holds no byte below 32 but line ends (CR, LF); else the first such byte
// and where it stands.
inline std::string ControlByteFault(const std::string& rtf) {
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c < 32 && c != '\r' && c != '\n')
      return "byte " + std::to_string(c) + " at offset " + std::to_string(i);
  }
  return {};
}

// The words of text: runs of ASCII letters and digits of two characters or more that are not
// all digits (numbers become bullet labels and page numbers, single letters bullet marks).
inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (word.size() >= 2 &&
        !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
      words.push_back(word);
    word.clear();
  };
  for (const unsigned char c : text) {
    if (c < 0x80 && std::isalnum(c))
      word += static_cast<char>(c);
    else
      flush();
  }
  flush();
  return words;
}

struct OrderResult {
  std::size_t found = 0;
  std::vector<std::string> missing;  // the first few words not found in order
};

// Follows the input's words through the output in order. A word is found where it starts
// the same run of up to three words in the output, within the next window of output words,
// else as the word alone a few words on (the output may add words of its own between two of
// the input's, such as a letter the input overstruck); a word not found counts as missing
// and the search goes on from where it was, so one dropped word does not make every later
// word missing.
inline OrderResult WordsInOrder(const std::vector<std::string>& input,
                                const std::vector<std::string>& output) {
  constexpr std::size_t kWindow = 400;
  constexpr std::size_t kRun = 3;
  constexpr std::size_t kNear = 8;
  OrderResult result;
  std::size_t at = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const std::size_t end = std::min(output.size(), at + kWindow);
    std::size_t found = end;
    for (std::size_t p = at; p < end && found == end; ++p) {
      bool same = true;
      for (std::size_t k = 0; k < kRun && same && i + k < input.size() && p + k < output.size(); ++k)
        same = output[p + k] == input[i + k];
      if (same)
        found = p;
    }
    for (std::size_t p = at; p < std::min(end, at + kNear) && found == end; ++p) {
      if (output[p] == input[i])
        found = p;
    }
    if (found != end) {
      ++result.found;
      at = found + 1;
    } else if (result.missing.size() < 20) {
      result.missing.push_back(input[i]);
    }
  }
  return result;
}

// Input words that the output lacks, with what the output holds fewer of: every word of the
// input must arrive as often as it stands there.
inline std::vector<std::string> LostWords(const std::vector<std::string>& input,
                                          const std::vector<std::string>& output) {
  std::unordered_map<std::string, long> balance;
  for (const std::string& w : input)
    ++balance[w];
  for (const std::string& w : output)
    --balance[w];
  std::vector<std::string> lost;
  for (const auto& [word, count] : balance) {
    if (count > 0)
      lost.push_back(word + " (" + std::to_string(count) + ")");
  }
  std::sort(lost.begin(), lost.end());
  return lost;
}

// The printable ASCII characters of text other than the blank, in order: what a reader checks
// character by character (a bullet or a rule the conversion adds is beyond ASCII).
inline std::string PrintableCharacters(const std::string& text) {
  std::string characters;
  for (const unsigned char c : text) {
    if (c > ' ' && c < 0x7F)
      characters += static_cast<char>(c);
  }
  return characters;
}

// text without its rule lines: lines of three or more rule characters ('-', '=', '_', '~',
// '*') and blanks alone, which a conversion may draw as rules or take as the underlines of
// headings.
inline std::string WithoutRuleLines(const std::string& text) {
  std::string kept;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(from, end - from);
    const std::size_t marks = std::count_if(line.begin(), line.end(), [](char c) {
      return c == '-' || c == '=' || c == '_' || c == '~' || c == '*';
    });
    const bool rule = marks >= 3 && line.find_first_not_of("-=_~* \t\r\n") == std::string::npos;
    if (!rule)
      kept += line;
    from = end;
  }
  return kept;
}

// The characters of input that output does not hold in the same order: input with the
// longest sequence the two share in order taken out, as a string in input order. Quadratic
// in time and memory: for fixtures of a few thousand characters, not whole documents.
inline std::string CharactersNotInOrder(const std::string& input, const std::string& output) {
  const std::size_t n = input.size();
  const std::size_t m = output.size();
  // shared[i][j]: the length of the longest sequence input[i..] and output[j..] share.
  std::vector<std::vector<unsigned>> shared(n + 1, std::vector<unsigned>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      shared[i][j] = input[i] == output[j] ? shared[i + 1][j + 1] + 1
                                           : std::max(shared[i + 1][j], shared[i][j + 1]);
    }
  }
  std::string missing;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n) {
    if (j < m && input[i] == output[j]) {
      ++i;
      ++j;
    } else if (j < m && shared[i][j + 1] >= shared[i + 1][j]) {
      ++j;
    } else {
      missing += input[i++];
    }
  }
  return missing;
}

inline std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words)
    text += w + " ";
  return text;
}

// The text of UTF-16 LE bytes after a byte-order mark, as UTF-8 (enough for the words).
inline std::string Utf16LeToUtf8(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[i]) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit < 0x80)
      out += static_cast<char>(unit);
    else
      out += ' ';
  }
  return out;
}

// text without its terminal control sequences (ESC [ parameters final byte): the bold and
// underline of terminal output are no words ("ESC[1m1.1.  Text" holds the words of "1.1.  Text").
inline std::string WithoutTerminalSequences(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1B' || i + 1 >= text.size() || text[i + 1] != '[') {
      out += text[i];
      continue;
    }
    std::size_t k = i + 2;
    while (k < text.size() && static_cast<unsigned char>(text[k]) >= 0x20 &&
           static_cast<unsigned char>(text[k]) <= 0x3F)
      ++k;
    i = k;  // the final byte
  }
  return out;
}

// The input's own text for the word comparison.
inline std::string InputText(const std::filesystem::path& input) {
  const std::string bytes = ReadBytes(input.string());
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return Utf16LeToUtf8(bytes);
  return WithoutTerminalSequences(bytes);
}
