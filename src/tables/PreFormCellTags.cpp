// The in-line tags of table cells: each changes the table's layout, the cell or the cell's
// text, or is run by the general tag execution.
#include "tables/PreForm.h"

#include <algorithm>
#include <array>

#include "analysis/PreHTML.h"
#include "analysis/TagRecognition.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "tables/TableCell.h"
#include "policy/TableLayout.h"
#include "tags/LineTags.h"
#include "tags/TagInterpreter.h"
#include "analysis/TagServices.h"
#include "text/StatementTypes.h"

namespace {

// One value for each keyword of kCellTags; the switch in ParseCellTags picks each tag's fate by
// these values.
enum class CellTag : int {
  Font,
  Tu,
  Tu2,
  DotLeaders,
  Quad,
  Leading,
  LineRule,
  Br,
  Currency,
  Gutter,
  Em,
  VerticalAlignment,
  StubIndent,
  Super,
  Sub,
  Ws,
  NullChar,
  Valign,
  TocLink,
  CancelHang,
  CancelLead,
  Color,
  Colour,
  Folio,
  Baseline,
  Ot,
  Ct,
  Version,
  Text,
};

// Pairs a keyword as written in the cell text with the tag it selects.
struct CellTagRow {
  const char* keyword;
  CellTag tag;
};

// Compared in this order, ASCII case ignored; the first match applies.
constexpr CellTagRow kCellTags[] = {
    {"FONT", CellTag::Font},
    {"TU", CellTag::Tu},
    {"TU2", CellTag::Tu2},
    {"DOT_LEADERS", CellTag::DotLeaders},
    {"QUAD", CellTag::Quad},
    {"LEADING", CellTag::Leading},
    {"LINERULE", CellTag::LineRule},
    {"BR", CellTag::Br},
    {"CURRENCY", CellTag::Currency},
    {"GUTTER", CellTag::Gutter},
    {"EM", CellTag::Em},
    {"VERTICAL_ALIGNMENT", CellTag::VerticalAlignment},
    {"STUB_INDENT", CellTag::StubIndent},
    {"SUPER", CellTag::Super},
    {"SUB", CellTag::Sub},
    {"WS", CellTag::Ws},
    {"NULL_CHAR", CellTag::NullChar},
    {"VALIGN", CellTag::Valign},
    {"TOCLINK", CellTag::TocLink},
    {"CANCEL_HANG", CellTag::CancelHang},
    {"CANCEL_LEAD", CellTag::CancelLead},
    {"COLOR", CellTag::Color},
    {"COLOUR", CellTag::Colour},
    {"FOLIO", CellTag::Folio},
    {"BASELINE", CellTag::Baseline},
    {"OT", CellTag::Ot},
    {"CT", CellTag::Ct},
    {"VERSION", CellTag::Version},
    {"TEXT", CellTag::Text},
};

// Scans kCellTags front to back and returns the first row whose keyword matches, or nullptr when
// none does, so the general tag execution handles the keyword.
const CellTagRow* FindCellTag(const TextString& keyword) {
  for (const CellTagRow& row : kCellTags) {
    if (keyword.Compare(row.keyword, 0, 0)) return &row;
  }
  return nullptr;
}

}  // namespace

// What becomes of a tag in the cell text.
enum class TagFate : int { MoveOn, Remove, Replace, Execute, Unhandled };

// The rule of a cell's LINERULE: a right tab at stop twips, struck through.
static void MakeCellLineRule(FileControl& fc, const TextString& arguments, TextString& out) {
  // The stop is either the argument scaled to twips or a default chosen by the landscape policy.
  // For example, LINERULE 36 gives 720 twips, and a negative argument clamps to 0.
  int stop = 0;
  // Points to twips, within the widest tab position RTF readers accept (22 inches), as the
  // LINERULE of a line: a number near the int limits would overflow.
  if (ReadTagNumber(arguments, 1, stop))
    stop = static_cast<int>(std::clamp(static_cast<long long>(stop) * 20, 0LL, 31680LL));
  else
    stop = fc.GetInt(PolicyId::UseLandscapeMode) != 0 ? 15704 : 8280;
  // Assign replaces anything already in out. The group is a plain table paragraph with a right tab
  // at the stop, and its struck-through tab draws the rule across to it.
  out.Assign("{\\pard\\plain \\s1\\tqr\\intbl\\tx");
  out.AppendNumber('1', stop, 0);
  // The font selectors are added only when the input holds Japanese characters.
  if (fc.GetInt(PolicyId::InputFileContainsJapaneseCharacters) != 0)
    out.Append("\\loch\\af5\\hich\\af5\\dbch\\f16");
  out.Append("\\line {\\strike\\tab}\\par}");
}

// The shared member work is overwritten on every call, and these reports always go at level 10.
void PreForm::ReportCellTag(const char* message, const TextString& tagText) {
  work.Assign(message);
  work.Append(tagText);
  Report(work.GetText(), 10);
}

// Creates the scratch line on first use and shares it with the Execute case of ApplyTagFate. It is
// placed at the cell's position so that the message points at the cell.
void PreForm::ReportOnCellLine(const TableCell& cell, const char* text, int level) {
  if (!cellTagLine_) cellTagLine_ = std::make_unique<PreHTML>();
  cellTagLine_->SetMessagePosition(cell.position);
  cellTagLine_->ReportLineMessage(TableCtx(), text, level);
}

// Pass 1 is the layout pass, where tags mostly set table-wide layout; later passes change the cell
// text. This method chooses a fate for the tag, and ApplyTagFate updates cellText, position and
// handled from it.
void PreForm::ParseCellTags(int pass, TableCell& cell, PreHTML& cellText, int& position,
                            int tagStart, int tagEnd, const TextString& tagText, int& handled) {
  handled = 0;
  // When the table cannot be written, handled is 0 and position is left untouched.
  if (!CanWriteTable()) return;
  FileControl& fc = TableFc();
  Context& ctx = TableCtx();
  TableLayout& layout = TableLayoutOf();
  TextString keyword;
  TextString arguments;
  TextString message;
  int level = -1;
  TagFate fate = TagFate::Unhandled;
  TextString replacement;
  // The execute mode follows the pass, except for OT, CT, VERSION and TEXT, which keep their text.
  int executeMode = pass;
  const int recognised = RecogniseTag(fc, ctx, tagText, keyword, arguments, message, level);
  // The keywords of cells count as known here, also those the general list does not hold.
  const CellTagRow* row = FindCellTag(keyword);
  // A cell keyword that the general recognizer calls "Unrecognised" at a non-negative level still
  // counts as a cell tag. Any other failed recognition is an error.
  if (recognised == 0 && (row == nullptr || level < 0 || !message.StartsWith("Unrecognised", 1))) {
    // Text between the delimiters that is no tag ("[[RFC 3310]]") is the cell's own text.
    if (!(TableCtx().RegionQuiet != 0 || TableCtx().RegionQuiet2 != 0)) {
      TextString text("TAG ERROR: ");
      text.Append(message);
      if (IsUnknownKeywordMessage(message))
        DescribeKeptTag(keyword, tagText, text, level);
      ReportOnCellLine(cell, text.GetText(), level);
    }
    // MoveOn leaves the unknown text in the cell, and scanning resumes after it.
    fate = TagFate::MoveOn;
  } else {
    const CellTag tag = row ? row->tag : CellTag::Text;
    const bool layoutPass = pass == 1;
    const bool headCell = cell.attributes[kCellHeader] != 0;
    // A recognised keyword that is not a cell keyword runs through the general tag execution.
    if (row == nullptr) {
      fate = TagFate::Execute;
    } else {
      switch (tag) {
        // In the layout pass the arguments change the table font. In other passes they are parsed
        // into a copy only to check them, and the tag then runs.
        case CellTag::Font: {
          FontSpec scratch(layout.font);
          FontSpec& target = layoutPass ? layout.font : scratch;
          if (ParseFontArguments(fc, ctx, nullptr, keyword, arguments, target) == 0)
            ReportCellTag("TAG ERROR: Invalid FONT tag in table cell: ", tagText);
          fate = layoutPass ? TagFate::MoveOn : TagFate::Execute;
          break;
        }
        // The cell is marked 1 for TU and 2 for TU2. The tag stays through the layout pass and is
        // removed afterwards.
        case CellTag::Tu:
        case CellTag::Tu2:
          cell.attributes[kCellTuMark] = tag == CellTag::Tu ? 1 : 2;
          fate = layoutPass ? TagFate::MoveOn : TagFate::Remove;
          break;
        // Removed in every pass. It flags the table as well as the cell.
        case CellTag::DotLeaders:
          layout.dotLeadersUsed = 1;
          cell.attributes[kCellDotLeader] = 1;
          fate = TagFate::Remove;
          break;
        // Here -1 means no QUAD was seen. A duplicate is reported but the later value wins. Even
        // an invalid QUAD becomes a paragraph break.
        case CellTag::Quad: {
          int alignment = 0;
          if (!GetTagAlignment(fc, arguments, 1, alignment)) {
            ReportCellTag("TAG ERROR: Invalid QUAD tag in table cell: ", tagText);
          } else {
            if (cell.attributes[kCellQuadAlignment] != -1)
              ReportCellTag("TAG ERROR: Duplicate QUAD tag in table cell: ", tagText);
            cell.attributes[kCellQuadAlignment] = alignment;
          }
          replacement.Assign("\\par ");
          cell.attributes[kCellLineBreak] = 1;
          fate = TagFate::Replace;
          break;
        }
        // A missing or non-positive height is ignored silently.
        case CellTag::Leading:
          if (layoutPass) {
            int height = 0;
            if (ReadTagNumber(arguments, 1, height) && height > 0) layout.font.SetLineHeight(height);
            fate = TagFate::MoveOn;
          } else {
            fate = TagFate::Execute;
          }
          break;
        // Left alone in the layout pass; later it becomes the struck-tab rule group.
        case CellTag::LineRule:
          if (layoutPass) {
            fate = TagFate::MoveOn;
          } else {
            MakeCellLineRule(fc, arguments, replacement);
            fate = TagFate::Replace;
          }
          break;
        case CellTag::Br:
          replacement.Assign("\\par ");
          cell.attributes[kCellLineBreak] = 1;
          fate = TagFate::Replace;
          break;
        // These stay in the text in every pass.
        case CellTag::Currency:
        case CellTag::Gutter:
          fate = TagFate::MoveOn;
          break;
        case CellTag::Em:
          replacement.Assign("--");
          fate = TagFate::Replace;
          break;
        // Here 0 means unset. VALIGN writes the same attribute, so either tag after the other
        // counts as a repeat. The tag is removed even after an error.
        case CellTag::VerticalAlignment: {
          if (!headCell) {
            Report("TAG ERROR: VERTICAL_ALIGNMMENT tag only allowed in header cells", 10);
          } else {
            int value = 0;
            if (!ReadTagNumber(arguments, 1, value)) {
              ReportCellTag("TAG ERROR: Failed to parse - ", tagText);
            } else {
              if (cell.attributes[kCellVerticalAlignment] != 0)
                Report("WARNING: Vertical alignment multiply defined for header cell", 9);
              cell.attributes[kCellVerticalAlignment] = value;
            }
          }
          fate = TagFate::Remove;
          break;
        }
        // The table is flagged as using stub indents even when ParseStubIndent rejects the tag.
        case CellTag::StubIndent:
          layout.stubIndentUsed = 1;
          ParseStubIndent(cell, arguments, tagText);
          fate = TagFate::Remove;
          break;
        case CellTag::Super:
        case CellTag::Sub:
        case CellTag::Folio:
          fate = layoutPass ? TagFate::MoveOn : TagFate::Execute;
          break;
        case CellTag::Ws:
          fate = layoutPass ? TagFate::MoveOn : TagFate::Remove;
          break;
        case CellTag::NullChar:
          cell.attributes[kCellNullChar] = 1;
          fate = TagFate::Remove;
          break;
        // Shares the vertical alignment attribute with VERTICAL_ALIGNMENT. A duplicate is reported
        // and the later value is stored.
        case CellTag::Valign: {
          int alignment = 0;
          if (!GetTagVerticalAlignment(fc, arguments, 1, alignment)) {
            ReportCellTag("TAG ERROR: Invalid VALIGN tag in table cell: ", tagText);
          } else {
            if (cell.attributes[kCellVerticalAlignment] != 0)
              ReportCellTag("TAG ERROR: Duplicate VALIGN tag in table cell: ", tagText);
            cell.attributes[kCellVerticalAlignment] = alignment;
          }
          fate = TagFate::Remove;
          break;
        }
        // "no" is tested before "yes" and gives 2, while "yes" gives 1. Any other value is
        // reported with the cell's row and leaves the attribute unchanged.
        case CellTag::TocLink: {
          TextString value;
          (void)ReadTagText(arguments, 1, value, "yes");
          value.ToLower();
          if (value.Find(0, "no", nullptr, 1, 0)) {
            cell.attributes[kCellTocLink] = 2;
          } else if (value.Find(0, "yes", nullptr, 1, 0)) {
            cell.attributes[kCellTocLink] = 1;
          } else {
            TextString text("TAG_ERROR: Invalid TOCLINK value \"");
            text.Append(value);
            text.Append("\" in row ");
            text.AppendNumber('1', cell.row, 0);
            fc.ReportMessage(text.GetText(), 10);
          }
          fate = TagFate::Remove;
          break;
        }
        case CellTag::CancelHang:
        case CellTag::CancelLead:
          fate = TagFate::Remove;
          break;
        // The parse result is discarded, so in the layout pass the font colour is set to whatever
        // the parse left.
        case CellTag::Color:
        case CellTag::Colour:
          if (layoutPass) {
            TextString colour;
            (void)ParseColourArguments(fc, ctx, nullptr, keyword, arguments, colour);
            layout.font.SetColour(colour);
            fate = TagFate::MoveOn;
          } else {
            fate = TagFate::Execute;
          }
          break;
        // Only header cells take BASELINE. The tag is removed either way.
        case CellTag::Baseline:
          if (headCell)
            cell.attributes[kCellBaseline] = 1;
          else
            Report("TAG ERROR: BASELINE tag is only valid inside a HEAD_CELL", 10);
          fate = TagFate::Remove;
          break;
        // These always run through the general execution with their text kept, in every pass.
        case CellTag::Ot:
        case CellTag::Ct:
        case CellTag::Version:
        case CellTag::Text:
          executeMode = kTagModeKeepText;
          fate = TagFate::Execute;
          break;
      }
    }
  }
  // The fate travels as an int and is cast back in ApplyTagFate.
  ApplyTagFate(static_cast<int>(fate), executeMode, cellText, position, tagStart, tagEnd, tagText, replacement,
               handled);
}

// Only a data cell in column 1 accepts a stub indent. The value is stored even when it is 0 or
// negative, but only positive values widen the range of column 1. For example, indents 3, 1 and 5
// give smallest 1 and largest 5.
void PreForm::ParseStubIndent(TableCell& cell, const TextString& arguments,
                              const TextString& tagText) {
  if (cell.attributes[kCellHeader] != 0) {
    Report("TAG ERROR: STUB_INDENT tag only allowed in data cells", 10);
    return;
  }
  if (cell.column != 1) {
    TextString text("TAG ERROR: STUB_INDENT tag only allowed in column 1, not at [");
    text.AppendNumber('1', cell.row, 0);
    text.AppendChar(',');
    text.AppendNumber('1', cell.column, 0);
    text.AppendChar(']');
    Report(text.GetText(), 10);
    return;
  }
  int value = 0;
  if (!ReadTagNumber(arguments, 1, value)) {
    ReportCellTag("TAG ERROR: Failed to parse - ", tagText);
    return;
  }
  // Here -1 means no stub indent was set. A repeat is warned about, and the later value replaces
  // the earlier one.
  if (cell.attributes[kCellStubIndent] != -1) Report("WARNING: STUB_INDENT multiply defined", 9);
  cell.attributes[kCellStubIndent] = value;
  TableColumn* first = TableLayoutOf().GetColumn(1);
  if (value <= 0 || first == nullptr) return;
  // 0 marks a column that has met no stub indent.
  if (first->smallestStubIndent == 0 || value < first->smallestStubIndent)
    first->smallestStubIndent = value;
  first->largestStubIndent = std::max(first->largestStubIndent, value);
}

// Applies a fate to the cell text. It sets position to where scanning resumes and handled to
// whether the tag was dealt with.
void PreForm::ApplyTagFate(int fateCode, int executeMode, PreHTML& cellText, int& position,
                           int tagStart, int tagEnd, const TextString& tagText,
                           const TextString& replacement, int& handled) {
  const auto fate = static_cast<TagFate>(fateCode);
  // tagEnd is one past the tag, so a tag from 10 to 16 is 6 characters long.
  const int tagLength = tagEnd - tagStart;
  switch (fate) {
    case TagFate::MoveOn:
      // The text is unchanged, and the tag is skipped over.
      position = tagEnd;
      handled = 1;
      return;
    case TagFate::Replace:
      cellText.ReplaceSpan(tagStart, tagLength, replacement.GetText());
      // Scanning resumes after the replacement, so it is never rescanned. For example, "\par " put
      // at 10 gives position 15.
      position = tagStart + replacement.GetLength();
      handled = 1;
      return;
    case TagFate::Execute: {
      // The tag runs on a line of its own, so that what it puts in its place is spliced in
      // where the tag stands and is never scanned again.
      if (!cellTagLine_) cellTagLine_ = std::make_unique<PreHTML>();
      PreHTML& scratch = *cellTagLine_;
      scratch.Assign(tagText);
      TextString message;
      int level = -1;
      // Any nonzero result from the fallback counts as handled.
      handled = HandleTagFallback(scratch, executeMode, tagText, TableFc(), TableCtx(), message,
                                  level) != 0
                    ? 1
                    : 0;
      // A message is reported only when the fallback set both a level and some text.
      if (level >= 0 && !message.IsEmpty()) Report(message.GetText(), level);
      // A tag that put nothing in its place leaves the cell: its text is no output.
      if (handled && !scratch.Compare(tagText.GetText(), 1, 0)) {
        cellText.ReplaceSpan(tagStart, tagLength, scratch.GetText());
        position = tagStart + scratch.GetLength();
        return;
      }
      // Falls through to removal. If the tag was not handled, handled stays 0; if it ran but left
      // its text unchanged, handled stays 1.
      break;
    }
    case TagFate::Remove:
    case TagFate::Unhandled:
      handled = 0;
      break;
  }
  // Removed, or not handled: the tag leaves the cell text, which is trimmed.
  cellText.ReplaceSpan(tagStart, tagLength, "");
  // Counts the blanks that lead the text after the tag is cut, so that the position can move left
  // by what Trim takes from the front.
  const int before = cellText.GetLength();
  int leading = 0;
  while (leading < before && (cellText.CharAt(leading) == ' ' || cellText.CharAt(leading) == '\t'))
    ++leading;
  cellText.Trim();
  // For example, "  [[X]]  y" with tagStart 2 becomes "    y" with 4 leading blanks, and the
  // position clamps to 0 in the trimmed "y".
  position = std::max(tagStart - leading, 0);
  // Trimming the end can make the text shorter than the position.
  position = std::min(position, cellText.GetLength());
  // Removal counts as handled. Execute keeps the handled value it got from the fallback.
  if (fate == TagFate::Remove) handled = 1;
}
