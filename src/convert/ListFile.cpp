/*
 * Renders each line leaving the ring as one list-file row: a fixed-width prefix of marker columns,
 * position and type, then the line's raw input cut to kListTextLimit characters. WriteListFile is
 * the entry point. It first advances the definition state in ListFileFlags, which carries from
 * line to line. BuildListPrefix then assembles the columns from FlagColumn, ContentsColumn,
 * StateColumn and AppendField. WriteListLegend writes the legend rows to an open list file.
 */
#include "convert/ListFile.h"

#include <memory>

#include "analysis/PreHTML.h"
#include "policy/FileControl.h"
#include "text/StatementTypes.h"
#include "text/TextFile.h"
#include "text/TextString.h"

// Letters of the special-format codes 1 to 10 of a user-specified pre-formatted region.
static constexpr char kSpecialFormatLetters[] = {'T', 'C', 'D', 'P', '>', 'U', '/', ',', 'u', 'v'};
static constexpr int kSpecialFormatCount = static_cast<int>(sizeof(kSpecialFormatLetters));

// Runs before the prefix is built, so a DEFINE_BLOCK or fragment-definition line already shows as
// inside its definition, while END_BLOCK clears both states; other types leave the flags as they
// were.
static void UpdateFlags(const PreHTML& line, ListFileFlags& flags) {
  switch (line.GetTaggedType()) {
    case kTagDefineBlock:
      flags.insideDefineBlock = 1;
      return;
    case kTagDefineHtmlFragment:
    case kTagDefineTextFragment:
      flags.insideFragmentDefinition = 1;
      return;
    case kTagEndBlock:
      flags.insideDefineBlock = 0;
      flags.insideFragmentDefinition = 0;
      return;
  }
}

static char FlagColumn(const PreHTML& line, const ListFileFlags& flags, FileControl& fc) {
  const int type = line.GetLineType();
  char c = ' ';
  // Each rule overrides the ones before it.
  if (line.HasFlag(kFlagRollOut)) c = '|';
  if (line.GetLayoutMark().Firm()) c = '+';
  if (line.HasFlag(kFlagMailHeader)) c = 'm';
  if (line.HasFlag(kFlagSampleCode)) c = 'C';
  // The END_BLOCK line is caught by its type, because UpdateFlags has already cleared the flags by
  // the time it is written.
  if (flags.insideDefineBlock != 0 || type == kTagEndBlock) c = 'B';
  if (flags.insideFragmentDefinition != 0 || type == kTagEndBlock) c = 'F';
  if (type == kTagResetBlock || type == kTagResetHtmlFragment || type == kTagResetTextFragment) c = 'R';
  if (line.HasFlag(kFlagUserHtml)) c = 'H';
  if (line.HasFlag(kFlagUserRegion)) {
    const int code = line.GetSpecialFormat();
    // Codes 1 to 10 index the letter table, e.g. code 4 gives 'P'; code 0 keeps the letter chosen
    // so far; any other code shows '?' and is reported.
    if (code >= 1 && code <= kSpecialFormatCount) {
      c = kSpecialFormatLetters[code - 1];
    } else if (code != 0) {
      c = '?';
      fc.ReportMessage("UNSUPPORTED CASE: Unsupported Format code in WriteListFile", 10);
    }
  }
  if (line.HasFlag(kFlagUserIgnore)) c = 'I';
  return c;
}

static char ContentsColumn(const PreHTML& line) {
  char c = ' ';
  // Later flags win: a contents-list line shows 'l' even when it also carries a URL or a change
  // bar.
  if (line.HasFlag(kFlagChangeBar)) c = 'b';
  if (line.HasFlag(kFlagUrl)) c = 'u';
  if (line.HasFlag(kFlagContentsList)) c = 'l';
  return c;
}

static char StateColumn(const PreHTML& line) {
  // Ambiguity outranks every line type.
  if (line.HasFlag(kFlagAmbiguous)) return 'a';
  switch (line.GetLineType()) {
    case kTypeIgnored:
      return 'i';
    case kTypeNull:
      return 'n';
    case kTypeHeaderNull:
      return 'l';
    case kTypeEndOfFile:
      return '*';
  }
  return ' ';
}

// A positive number right-aligned in width columns, or width blanks for 0 and below. A wider
// number takes the room it needs: overwriting the following separator would change the number
// a reader sees (line 123456 would read as 12345).
static void AppendField(TextString& out, int number, int width) {
  if (number <= 0) {
    for (int i = 0; i < width; ++i) out.AppendChar(' ');
    return;
  }
  int digits = 1;
  // Counts digits to pad on the left: 42 in width 5 gives three blanks, then "42".
  for (int n = number; n >= 10; n /= 10) ++digits;
  for (int i = digits; i < width; ++i) out.AppendChar(' ');
  out.AppendNumber('1', number, 0);
}

void BuildListPrefix(const PreHTML& line, const ListFileFlags& flags, FileControl& fc,
                     TextString& out) {
  out.SetEmpty();
  out.AppendChar(line.HasFlag(kFlagCentred) ? 'c' : ' ');
  out.AppendChar(FlagColumn(line, flags, fc));
  out.AppendChar(ContentsColumn(line));
  // The start position holds the block number first and the line within the block second.
  const TextPosition& start = line.GetStartPosition();
  const int block = start.GetLine();
  AppendField(out, block, 2);
  out.AppendChar(block > 0 ? '/' : ' ');
  AppendField(out, start.GetColumn(), 5);
  out.AppendChar(':');
  AppendField(out, line.GetLineType(), 5);
  out.AppendChar(' ');
  out.AppendChar(StateColumn(line));
  out.AppendChar('|');
}

void WriteListLegend(TextFile* listFile) {
  // Without an open list file nothing is written.
  if (listFile == nullptr || !listFile->IsOpen()) return;
  TextString text;
  for (const std::string_view row : ListLegendLines()) {
    text.AssignBytes(row.data(), static_cast<int>(row.size()));
    listFile->WriteText(text.GetText());
  }
}

int WriteListFile(TextFile* listFile, PreHTML& line, FileControl& fc, ListFileFlags& flags) {
  UpdateFlags(line, flags);
  // Flags are updated even without a list file, so the definition state follows every line that
  // leaves the ring.
  if (listFile == nullptr || !listFile->IsOpen()) return 1;

  // The note is taken from the line, so it is written once, framed by blank rows; a failed write
  // returns 0 before the line itself is written.
  if (line.pGetNote() != nullptr) {
    const std::unique_ptr<TextString> note = line.TakeNote();
    if (!listFile->WriteText("") || !listFile->WriteText(note->GetText()) ||
        !listFile->WriteText(""))
      return 0;
  }

  TextString text;
  BuildListPrefix(line, flags, fc, text);
  const TextString& input = line.GetRawCopy();
  // Only the first kListTextLimit characters of the raw input are listed; shorter input is copied
  // whole.
  const int keep = input.GetLength() < kListTextLimit ? input.GetLength() : kListTextLimit;
  text.Reserve(text.GetLength() + keep);
  for (int i = 0; i < keep; ++i) text.AppendChar(input.CharAt(i));
  return listFile->WriteText(text.GetText()) ? 1 : 0;
}
