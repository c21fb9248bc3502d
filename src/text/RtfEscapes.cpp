/*
 * Escapes text for RTF: EscapeRtfText escapes every backslash and brace, while EscapeRtfBraces
 * keeps backslashes as written and escapes only the braces they leave unescaped. Both leave text
 * untouched when it holds none of the three.
 */
#include "text/RtfEscapes.h"

#include <utility>

#include "text/WordScans.h"

// True when text holds a backslash or a brace.
static bool HoldsRtfSpecial(const TextString& text) {
  return HoldsAnyOf(text.GetText(), static_cast<std::size_t>(text.GetLength()), '\\', '{', '}');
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
    // Read before the run takes in c: an odd run of backslashes already escapes the brace. "\{"
    // stays, "\\{" gets "\'7b".
    const bool escapedByRun = backslashes % 2 == 1;
    backslashes = c == '\\' ? backslashes + 1 : 0;
    if ((c == '{' || c == '}') && !escapedByRun) {
      escaped.Append(c == '{' ? "\\'7b" : "\\'7d");
      continue;
    }
    escaped.AppendChar(c);
  }
  // An odd trailing run would escape whatever follows the text, so one more backslash pairs it
  // off.
  if (backslashes % 2 == 1)
    escaped.AppendChar('\\');
  text = std::move(escaped);
}
