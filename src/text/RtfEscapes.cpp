#include "text/RtfEscapes.h"

#include <cstring>
#include <utility>

// True when text holds a backslash or a brace. One search of the library for the three; it
// stops at a NUL byte, so the search goes on after each one inside the text.
static bool HoldsRtfSpecial(const TextString& text) {
  const char* bytes = text.GetText();
  const auto length = static_cast<std::size_t>(text.GetLength());
  for (std::size_t at = std::strcspn(bytes, "\\{}"); at < length;
       at += 1 + std::strcspn(bytes + at + 1, "\\{}")) {
    if (bytes[at] != '\0') return true;
  }
  return false;
}

void EscapeRtfText(TextString& text) {
  if (!HoldsRtfSpecial(text)) return;
  TextString escaped;
  escaped.Reserve(text.GetLength() + text.GetLength() / 4 + 8);
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.CharAt(i);
    if (c == '\\') {
      escaped.Append("\\\\");
      continue;
    }
    if (c == '{') {
      escaped.Append("\\'7b");
      continue;
    }
    if (c == '}') {
      escaped.Append("\\'7d");
      continue;
    }
    escaped.AppendChar(c);
  }
  text = std::move(escaped);
}

void EscapeRtfBraces(TextString& text) {
  if (!HoldsRtfSpecial(text)) return;
  TextString escaped;
  escaped.Reserve(text.GetLength() + 8);
  int backslashes = 0;  // the run of backslashes just before i
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.CharAt(i);
    const bool escapedByRun = backslashes % 2 == 1;
    backslashes = c == '\\' ? backslashes + 1 : 0;
    if ((c == '{' || c == '}') && !escapedByRun) {
      escaped.Append(c == '{' ? "\\'7b" : "\\'7d");
      continue;
    }
    escaped.AppendChar(c);
  }
  if (backslashes % 2 == 1)
    escaped.AppendChar('\\');
  text = std::move(escaped);
}
