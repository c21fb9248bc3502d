#include "rtf/RtfHelpers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "policy/StyleSheet.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

namespace {

// ---- Page ----

struct PaperSize {
  int width;
  int height;
};

// Twips of the "Paper size" choices 1-14, in the order of the policy's list.
constexpr PaperSize kPaperSizes[] = {
    {16838, 23811},  // A3
    {18259, 25229},  // A3 Extra
    {11906, 16838},  // A4
    {13349, 18274},  // A4 Extra
    {8395, 11909},   // A5
    {9864, 13320},   // A5 Extra
    {10438, 15122},  // Executive
    {12240, 18720},  // Folio
    {12240, 20160},  // Legal
    {13680, 21600},  // Legal Extra
    {12240, 15840},  // Letter
    {13680, 17280},  // Letter Extra
    {15840, 24480},  // Tabloid
    {17280, 25920},  // Tabloid Extra
};
constexpr PaperSize kDefaultPaper = {11906, 16838};  // A4

int MarginOrDefault(const FileControl& fc, PolicyId id, int fallback) {
  int twips = fallback;
  if (fc.IsSet(id) && CentimetresToTwips(fc.GetText(id), twips)) return twips;
  return fallback;
}

// ---- Numbers ----

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A paragraph format is many short pieces: they are gathered in a buffer of their own and reach
// the text in one append when the gathering ends. Numbers are written as "%i" writes them,
// without the formatted-output machinery.
class FormatPieces {
 public:
  explicit FormatPieces(TextString& out) : out_(out) {}
  FormatPieces(const FormatPieces&) = delete;  // one gathering per text
  FormatPieces& operator=(const FormatPieces&) = delete;
  ~FormatPieces() { Flush(); }

  void Put(std::string_view piece) {
    if (piece.size() > sizeof buffer_ - used_) {
      Flush();
      if (piece.size() > sizeof buffer_) {
        out_.AppendBytes(piece.data(), static_cast<int>(piece.size()));
        return;
      }
    }
    std::memcpy(buffer_ + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  void PutChar(char c) { Put(std::string_view(&c, 1)); }
  void PutNumber(long long value) {
    char digits[16];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, ClampToInt(value));
    Put(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  }

 private:
  void Flush() {
    out_.AppendBytes(buffer_, static_cast<int>(used_));
    used_ = 0;
  }

  TextString& out_;
  // Room for any paragraph format with all its parts.
  char buffer_[256];
  std::size_t used_ = 0;
};

// ---- Paragraphs ----

bool IsHelpOutput(const FileControl& fc) {
  return fc.GetInt(PolicyId::MakeWindowsHelpSourceFile) != 0;
}

// A style record of the Context's sheet; a blank record without a Context.
const StyleRecord& RecordOf(FileControl& fc, int styleIndex, const StyleRecord& blank) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr ? ctx->Styles.GetRecord(styleIndex) : blank;
}

// The style index and the control words after the format of a paragraph kind; unknown
// kinds are reported and become Body.
int OpeningStyle(FileControl& fc, int kind, const char*& extra) {
  extra = "";
  switch (kind) {
    case kParagraphBody:
    case kParagraphHeadingText: return StyleSheet::kBody;
    case kParagraphBullet: return StyleSheet::kBullet;
    case kParagraphQuotes: extra = "\\i"; return StyleSheet::kQuotes;
    case kParagraphDefinition: return StyleSheet::kDefinition;
    case kParagraphHangingList: return StyleSheet::kHangingList;
    case kParagraphPreformatted: return StyleSheet::kPreformatted;
    case kParagraphTable: return StyleSheet::kTable;
    case kParagraphShortLine: return StyleSheet::kShortLine;
    case kParagraphCentred: extra = "\\qc"; return StyleSheet::kBody;
    default: break;
  }
  TextString message(kind == kParagraphCustom ? "CUSTOM STYLE: " : "UNSUPPORTED CASE: style : ");
  message.AppendNumber('1', kind, 0);
  fc.ReportMessage(message.GetText(), 10);
  return StyleSheet::kBody;
}

}  // namespace

// ---- Page ----

void GetPaperSize(FileControl& fc, int& width, int& height) {
  const int choice = fc.GetInt(PolicyId::PaperSize);
  const bool listed = choice >= 1 && choice <= static_cast<int>(std::size(kPaperSizes));
  const PaperSize& paper = listed ? kPaperSizes[choice - 1] : kDefaultPaper;
  width = paper.width;
  height = paper.height;
  if (fc.GetInt(PolicyId::UseLandscapeMode)) std::swap(width, height);
}

void GetPageMargins(FileControl& fc, int& top, int& bottom, int& left, int& right) {
  top = MarginOrDefault(fc, PolicyId::TopMarginInCm, 1440);
  bottom = MarginOrDefault(fc, PolicyId::BottomMarginInCm, 1440);
  left = MarginOrDefault(fc, PolicyId::LeftMarginInCm, 1800);
  right = MarginOrDefault(fc, PolicyId::RightMarginInCm, 1800);
}

// ---- Contents field ----

int WriteTocField(FileControl& fc, RTFFile& writer, int level, int b) {
  if (IsHelpOutput(fc) || b != 1) return 0;
  int shown = level;
  if (shown <= 0 && fc.IsSet(PolicyId::MaximumLevelToShowInContents))
    shown = fc.GetInt(PolicyId::MaximumLevelToShowInContents);
  // The switches are text of the field instruction: their backslash is an escaped one, or a
  // reader takes it for a control word and drops the switch.
  TextString field("{\\field{\\*\\fldinst {\\kerning0 TOC ");
  if (shown > 0) {
    field.Append("\\\\o \"1-");
    field.AppendNumber('1', shown, 0);
    field.Append("\" ");
  }
  field.Append("\\\\* MERGEFORMAT }}");
  field.Append("{\\fldrslt {\\b (Update this field (F9) to get Contents list) }}");
  field.Append("}\\par ");
  return writer.WriteLine(fc, &writer, field.GetText(), 1) ? 1 : 0;
}

// ---- Fonts of FONT tags ----

void WriteFontTable(FileControl& fc, RTFFile& writer) {
  const Context* ctx = fc.pGetContext();
  if (ctx == nullptr) return;
  TextString line;
  TextString field;
  for (int i = 0; i < ctx->FontKeys.GetCount(); ++i) {
    const TextString& key = ctx->FontKeys.GetItem(i)->text;
    int sansSerif = 0;
    if (!key.GetField(3, '-', field) || !field.ParseNumber('1', &sansSerif)) sansSerif = 0;
    const bool sans = sansSerif != 0;
    line.Assign("{\\f");
    line.AppendNumber('1', FontKeyNumber(i), 0);
    line.Append(sans ? " \\fswiss" : " \\froman");
    line.Append("\\fcharset0\\fprq2");
    line.Append(sans ? " Arial;{\\*\\falt Geneva;}" : " Times;{\\*\\falt Times;}");
    line.AppendChar('}');
    writer.WriteLine(fc, &writer, line.GetText(), 1);
  }
}

// ---- Tidying ----

namespace {
// The line ends the tidy step looks for, each the text before a line feed.
enum LineEnd {
  kBoldEnd,
  kItalicEnd,
  kUnderlineEnd,
  kDoubleBlank,
  kParBlank,
  kFieldEnd,
  kLineEnds
};
constexpr std::string_view kLineEndBefore[kLineEnds] = {"\\b0}", "\\i0}", "\\ul0}", "  ",
                                                        "\\par ", "}}}"};

bool Needs(const RtfTidyNeeds& needs, LineEnd end) { return (needs.lineEnds & (1u << end)) != 0; }
}  // namespace

// Whether line ends with s, compared byte by byte: s is a few bytes long.
static bool EndsWithBytes(std::string_view line, std::string_view s) {
  if (line.size() < s.size())
    return false;
  const char* tail = line.data() + (line.size() - s.size());
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (tail[k] != s[k])
      return false;
  }
  return true;
}

// The line ends of one line: a pattern is compared only where the line's last byte is its own.
static void NoteLineEnd(std::string_view line, RtfTidyNeeds& needs) {
  if (line.empty())
    return;
  for (int k = 0; k < kLineEnds; ++k) {
    if (kLineEndBefore[k].back() == line.back() && EndsWithBytes(line, kLineEndBefore[k]))
      needs.lineEnds |= 1u << k;
  }
}

// Whether text holds "\cell". The library's search stops at a NUL byte too: the search goes on
// after one inside the text (which ends with one, as every TextString does).
static bool HoldsCellWord(const TextString& text) {
  const char* const end = text.GetText() + text.GetLength();
  for (const char* p = text.GetText(); p < end; p += std::strlen(p) + 1) {
    if (std::strstr(p, "\\cell") != nullptr)
      return true;
  }
  return false;
}

void NoteTidyNeeds(std::string_view text, RtfTidyNeeds& needs) {
  std::size_t lineStart = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    // No pattern holds a line feed, so the line before this one plays no part.
    NoteLineEnd(text.substr(lineStart, at - lineStart), needs);
    lineStart = at + 1;
  }
}

int TidyRtfText(FileControl& /*fc*/, TextString& text) {
  RtfTidyNeeds needs;
  NoteTidyNeeds(std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength())),
                needs);
  TidyRtfText(text, needs);
  return 1;
}

void TidyRtfText(TextString& text, const RtfTidyNeeds& needs) {
  if (Needs(needs, kBoldEnd)) text.ReplaceAll("\\b0}\n", "\\b0} \n", 0, 1);
  if (Needs(needs, kItalicEnd)) text.ReplaceAll("\\i0}\n", "\\i0} \n", 0, 1);
  // An underlined word ends its line as the bold and italic ones do: the blank keeps it apart
  // from the first word of the next line.
  if (Needs(needs, kUnderlineEnd)) text.ReplaceAll("\\ul0}\n", "\\ul0} \n", 0, 1);
  if (HoldsCellWord(text)) {
    text.ReplaceAll("\\line\\cell", "\\cell", 0, 1);
    text.ReplaceAll("\\par\\cell", "\\cell", 0, 1);
  }
  // No replacement makes a line end that a later one looks for, except that a double blank
  // made single can leave "\par " before the line feed.
  if (Needs(needs, kDoubleBlank)) text.ReplaceAll("  \n", " \n", 0, 1);
  if (Needs(needs, kParBlank) || Needs(needs, kDoubleBlank))
    text.ReplaceAll("\\par \n", "\\par\n", 0, 1);
  // A closing field keeps its blank before a line end only: a blank after every "}}}" would
  // stand inside link fields and between a link and the punctuation after it.
  if (Needs(needs, kFieldEnd)) text.ReplaceAll("}}}\n", "}}} \n", 0, 1);
}

// ---- Paragraphs ----

void GetStyleFont(FileControl& fc, const StyleRecord& style, bool current, int& font,
                  int& size, int& bold, int& italic) {
  font = style.fontNumber;
  size = style.pointSize;
  bold = style.bold;
  italic = style.italic;
  const Context* ctx = fc.pGetContext();
  if (ctx == nullptr) return;
  const FontChange& change = current ? ctx->CurrentFontChange : ctx->SavedFontChange;
  const auto mode = [&change](int flag) { return change.changeFlags[static_cast<size_t>(flag)]; };

  // A change font that never got a font number keeps the style's: "\f-1" names no font.
  if (mode(FontChange::kFaceMode) == 1 && change.font.GetStyleCode() >= 0)
    font = change.font.GetStyleCode();
  switch (mode(FontChange::kSizeMode)) {
    case 1: size = change.font.GetPointSize(); break;
    case 2: size = change.sizeValue; break;
    case 3: {
      const long long sum = static_cast<long long>(size) + change.sizeValue;
      if (sum > 4) size = ClampToInt(sum);
      break;
    }
    default: break;
  }
  size = std::clamp(size, kMinPointSize, kMaxPointSize);
  switch (mode(FontChange::kStyleMode)) {
    case 1:
      bold = change.font.IsBold();
      italic = change.font.IsItalic();
      break;
    case 2:
      italic = change.firstExtraFlag;
      bold = change.secondExtraFlag;
      break;
    default: break;
  }
}

// The format BuildParagraphFormat builds, added to out.
static void AppendParagraphFormat(FileControl& fc, int styleIndex, const StyleRecord& style,
                                  FormatPieces& out, unsigned mask) {
  if (mask & kPartReset) {
    out.Put("\\pard");
    if (style.plain) out.Put("\\plain");
    if (style.inTable) out.Put("\\intbl");
    out.PutChar(' ');
  }
  if (mask & kPartStyle) {
    out.Put("\\s");
    out.PutNumber(style.styleNumber);
    // Readers that do not take the outline level from the style sheet need it here too.
    if (styleIndex >= StyleSheet::kHeading1 && styleIndex <= StyleSheet::kHeading6) {
      out.Put("\\outlinelevel");
      out.PutNumber(styleIndex - StyleSheet::kHeading1);
    }
  }
  if (mask & kPartSpacing) {
    if (style.spaceBefore != 0) {
      out.Put("\\sb");
      out.PutNumber(style.spaceBefore);
    }
    if (style.spaceAfter != 0) {
      out.Put("\\sa");
      out.PutNumber(style.spaceAfter);
    }
  }
  if (mask & kPartKeep) {
    // A help file keeps only headings with what follows them.
    const bool heading = styleIndex >= StyleSheet::kHeading1 && styleIndex <= StyleSheet::kHeading6;
    if (style.keepWithNext && (!IsHelpOutput(fc) || heading)) out.Put("\\keepn\\widctlpar");
  }
  if (mask & (kPartKeep | kPartSpacing)) out.PutChar(' ');
  if (mask & kPartFont) {
    int font = 0;
    int size = 0;
    int bold = 0;
    int italic = 0;
    GetStyleFont(fc, style, true, font, size, bold, italic);
    if (fc.GetText(PolicyId::CharacterEncoding).Compare("windows-1256", 0, 0)) {
      out.Put("\\ltrch \\af");
      out.PutNumber(font);
      out.Put(" \\rltch ");
    }
    out.Put("\\f");
    out.PutNumber(font);
    out.Put("\\fs");
    out.PutNumber(size * 2);
    out.Put(bold ? "\\b" : "\\b0");
    out.Put(italic ? "\\i" : "\\i0");
  }
  if (mask & kPartAlign) {
    // Left only is the RTF default and needs no word.
    if (style.rightEdge)
      out.Put(style.leftEdge ? "\\qj" : "\\qr");
    else if (!style.leftEdge)
      out.Put("\\qc");
  }
  if (fc.GetInt(PolicyId::InputFileContainsJapaneseCharacters))
    out.Put("\\loch\\af100\\hich\\af100\\dbch\\f16 ");
}

void BuildParagraphFormat(FileControl& fc, RTFFile& /*writer*/, int styleIndex,
                          const StyleRecord& style, TextString& out, unsigned mask) {
  out.SetEmpty();
  FormatPieces pieces(out);
  AppendParagraphFormat(fc, styleIndex, style, pieces, mask);
}

void BuildParagraphOpening(FileControl& fc, RTFFile& writer, int kind, int level,
                           TextString& out, unsigned mask) {
  const char* extra = "";
  const int styleIndex = OpeningStyle(fc, kind, extra);
  const StyleRecord blank;
  out.SetEmpty();
  FormatPieces pieces(out);
  pieces.PutChar('{');
  AppendParagraphFormat(fc, styleIndex, RecordOf(fc, styleIndex, blank), pieces, mask);
  pieces.Put(extra);
  if (!(mask & kPartIndent)) return;

  const int step = writer.GetIndentStep();
  const long long indent = static_cast<long long>(level) * step;
  long long firstLine = indent;
  const long long blocks = fc.GetInt(PolicyId::FirstLineIndentationInBlocks);
  if (fc.GetInt(PolicyId::PreserveNewParagraphOffset) || blocks != 0) {
    if (kind == kParagraphBody) {
      firstLine = indent + step * blocks;
      if (firstLine == 0 && fc.GetInt(PolicyId::NewParagraphOffset) > 0) firstLine = step;
    } else if (kind == kParagraphBullet || kind == kParagraphShortLine) {
      firstLine = indent + step * blocks;
    }
  }
  if (indent != 0) {
    pieces.Put("\\li");
    pieces.PutNumber(indent);
  }
  if (firstLine != indent) {
    pieces.Put("\\fi");
    pieces.PutNumber(firstLine);
  }
}

void BuildBulletPrefix(FileControl& fc, RTFFile& writer, int level, bool hanging,
                       TextString& out) {
  const StyleRecord blank;
  out.SetEmpty();
  FormatPieces pieces(out);
  pieces.PutChar('{');
  AppendParagraphFormat(fc, StyleSheet::kBullet, RecordOf(fc, StyleSheet::kBullet, blank), pieces,
                        kAllParts);
  const long long indent = (static_cast<long long>(level) + 1) * writer.GetIndentStep();
  pieces.Put("\\li");
  pieces.PutNumber(indent);
  pieces.Put("\\fi");
  pieces.PutNumber(hanging ? -writer.GetIndentStep() : 0);
  pieces.Put("\\widctlpar\\jclisttab\\tx");
  pieces.PutNumber(indent);
  pieces.PutChar('{');
}
