#include "analysis/UrlWords.h"

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

// Words typed with backspace overstrike, as text for a printer marks its bold and underlined
// letters ("b\bbo\bo", "_\bw_\bo"), become bold or underlined words: which of the two, and
// the character each struck run shows, is decided here.

static int OutputFormatOf(FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr ? ctx->GetOutputType() : kOutputRtf;
}

enum class Overstrike { None, UnderlineFirst, UnderlineAfter, Bold };

// The character a struck run (text[first], text[first + 2], ... text[last]) shows: the
// letter of a letter struck with "_", whichever side the "_" stands on (a word may mix both
// orders, "T\b__\bh"); else the one the word's kind keeps.
static char StruckCharacter(const char* text, int first, int last, bool keepAfter) {
  bool underscore = false;
  char letter = '\0';
  for (int k = first; k <= last; k += 2) {
    if (text[k] == '_')
      underscore = true;
    else if (letter == '\0')
      letter = text[k];
  }
  if (underscore && letter != '\0') return letter;
  return keepAfter ? text[last] : text[first];
}

void PreHTML::TidyUnixWord(FileControl& fc, int& converted, TextString& rewritten,
                           int addMarkup) {
  if (converted == 1) return;
  const int format = OutputFormatOf(fc);
  if (format == kOutputPlainText || !ContainsChar(kBackspace)) return;
  const int length = GetLength();
  const char* text = GetText();
  int before = 0;
  int after = 0;
  int pairs = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != kBackspace) continue;
    if (i > 0 && text[i - 1] == '_') ++before;
    if (i + 1 < length && text[i + 1] == '_') ++after;
    if (i > 0 && i + 1 < length && text[i - 1] == text[i + 1] && text[i - 1] != kBackspace)
      ++pairs;
  }
  const bool underline = fc.GetInt(PolicyId::LookForUnderlinedText) != 0;
  Overstrike kind = Overstrike::None;
  if (before > 0 && pairs < before && after < before) {
    if (!underline) return;
    kind = Overstrike::UnderlineFirst;
  } else if (after > 0 && pairs < after) {
    if (!underline) return;
    kind = Overstrike::UnderlineAfter;
  } else if (pairs >= 1) {
    kind = Overstrike::Bold;
  } else {
    return;
  }

  // One character of each character-backspace-character run stays.
  const bool keepAfter = kind == Overstrike::UnderlineFirst && pairs == 0;
  UrlWorkTexts& work = UrlWork();
  TextString& plain = work.plain;
  plain.SetEmpty();
  for (int i = 0; i < length;) {
    if (text[i] == kBackspace) {
      ++i;  // a backspace with nothing to strike over
      continue;
    }
    if (i + 2 < length && text[i + 1] == kBackspace) {
      int last = i + 2;
      // Struck more than twice: the run goes on while backspaces follow.
      while (last + 2 < length && text[last + 1] == kBackspace) last += 2;
      plain.AppendChar(StruckCharacter(text, i, last, keepAfter));
      i = last + 1;
      continue;
    }
    plain.AppendChar(text[i]);
    ++i;
  }

  if (addMarkup == 0) {
    rewritten.Assign(plain);
    converted = 1;
    return;
  }
  const bool bold = kind == Overstrike::Bold;
  switch (format) {
    case kOutputRtf:
      rewritten.Assign(bold ? "{\\b " : "{\\ul ");
      rewritten.Append(plain);
      rewritten.Append(bold ? "\\b0}" : "\\ul0}");
      break;
    case kOutputHtml:
      rewritten.Assign(bold ? fc.GetBoldOpenTag() : TextString("<U>"));
      rewritten.Append(plain);
      rewritten.Append(bold ? fc.GetBoldCloseTag() : TextString("</U>"));
      break;
    case kOutputTextMarkersDropped: rewritten.Assign(plain); break;
    default: ReportUnsupportedFormat(fc, "in TidyUnixWord"); return;
  }
  converted = 1;
}
