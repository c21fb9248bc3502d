// The registration of the headings the line analysis finds: the heading and contents lists
// of the Context, and the anchors of tables.
#include "analysis/HeadingRegistration.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "analysis/LineServices.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "engine/Entities.h"
#include "engine/HeadingList.h"
#include "policy/FileControl.h"
#include "policy/ValueConversions.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// Replaces text by its form without backspace-overstruck words when that differs.
static void TidyOverstrikes(FileControl& control, TextString& text) {
  if (!text.ContainsChar('\x08'))
    return;
  PreHTML worker;
  worker.Assign(text);
  TextString tidied;
  int changed = 0;
  worker.TidyUnixWord(control, changed, tidied, 0);
  if (changed != 0)
    text.Assign(tidied);
}

// Where a line stands: its own start position, else the current pass position one column on.
static TextPosition LinePosition(Context& ctx, const PreHTML& line) {
  if (line.GetStartPosition().IsSet())
    return line.GetStartPosition();
  TextPosition position = ctx.pGetTracker()->currentPosition;
  position.SetColumn(position.GetColumn() + 1);
  return position;
}

static bool IsHeadingListType(int type) {
  return IsHeadingType(type) || type == kTypeMailHeader;
}

void RegisterHeading(Context& ctx, FileControl& control, int lineType, const TextString& text1,
                     const TextString& text2, const TextString& text3,
                     const TextPosition& position, const TextString& extra1,
                     const TextString& extra2, const TextString& extra3) {
  TextString line1(text1);
  TextString line2(text2);
  TextString line3(text3);
  TidyOverstrikes(control, line1);
  TidyOverstrikes(control, line3);
  // The heading text is compared as the reader sees it, not in its RTF-escaped form.
  if (ctx.GetOutputType() == kOutputRtf) {
    line2.ReplaceAll("\\'7b", "{", 0, 1);
    line2.ReplaceAll("\\'7d", "}", 0, 1);
    line2.ReplaceAll("\\\\", "\\", 0, 1);
  }
  HeadingList* list = nullptr;
  if (IsHeadingListType(lineType))
    list = &ctx.Headings;
  else if (IsContentsHeadingType(lineType))
    list = &ctx.ContentsLines;
  if (list == nullptr) {
    TextString message("UNSUPPORTED CASE: Unexpected contents line type : ");
    message.AppendNumber('1', lineType, 0);
    control.ReportMessage(message.GetText(), 10);
    return;
  }
  list->AddHeading(ctx, control, lineType, line1, line2, line3, position, extra1, extra2, extra3);
  const int level = HeadingLevelFromType(lineType);
  if (level <= 0)
    return;
  if (list->lowestLevel < 0 || list->lowestLevel > level)
    list->lowestLevel = level;
  if (list->highestLevel < 0 || list->highestLevel < level)
    list->highestLevel = level;
}

void RegisterHeadingLine(Context& ctx, FileControl& control, PreHTML* line) {
  if (line == nullptr)
    return;
  TextString text(line->GetText());
  // A line that went through its conversion stage holds its escaped text already.
  if (ctx.GetOutputType() == kOutputHtml && !line->IsTextEscaped())
    EncodeEntities(control, ctx, text);
  else if (ctx.GetOutputType() == kOutputRtf && !line->IsTextEscaped())
    EscapeRtfText(control, text);
  const TextString none;
  RegisterHeading(ctx, control, line->GetLineType(), text, text, text, LinePosition(ctx, *line),
                  none, none, none);
}

void AddTableAnchorEntry(Context& ctx, FileControl& control, PreHTML* line,
                         const TextString& text) {
  if (line == nullptr)
    return;
  ctx.AddAnchorEntry(control, text, LinePosition(ctx, *line));
}

// A heading that can title a part of numbered chapters: one of another kind than theirs.
static bool CanTitleAPart(int kind) {
  return IsUnderlinedHeadingType(kind) || IsKeyPhraseHeadingType(kind) ||
         kind == kTypeCapitalisedHeading;
}

// The number of a chapter's heading ("3" of "3. Labels"); -1 when it opens with no digit.
static int ChapterNumberOf(const HeadingEntry& entry) {
  const char* number = entry.sectionNumber.GetText();
  if (*number < '0' || *number > '9')
    return -1;
  int value = 0;
  for (; *number >= '0' && *number <= '9' && value < 100000; ++number)
    value = value * 10 + (*number - '0');
  return value;
}

void MarkPartTitles(Context& ctx, int firstNumber) {
  ctx.PartTitles.clear();
  ctx.NumberedLevelShift = 0;
  const HeadingList& list = ctx.Headings;
  int title = -1;  // the last heading that can title a part, no numbered heading after it
  int lastChapter = -1;
  bool numberedAgain = false;  // some part title stands over a chapter numbered again
  std::vector<int> titles;     // the headings directly over a first chapter
  for (int i = 0; i < list.GetCount(); ++i) {
    const HeadingEntry& entry = *list.GetEntry(i);
    if (CanTitleAPart(entry.kind)) {
      title = i;
      continue;
    }
    if (!IsLevelHeadingType(entry.kind))
      continue;
    if (entry.kind == kTypeHeading1) {
      const int number = ChapterNumberOf(entry);
      if (title >= 0 && number == firstNumber) {
        titles.push_back(title);
        numberedAgain = numberedAgain || lastChapter > number;
      }
      lastChapter = number;
    }
    title = -1;
  }
  if (!numberedAgain)
    return;
  for (const int t : titles)
    ctx.PartTitles.push_back(list.GetEntry(t)->position);
  ctx.NumberedLevelShift = 1;
}

static bool IsPartTitle(const Context& ctx, const PreHTML& line) {
  const TextPosition& at = line.GetStartPosition();
  for (const TextPosition& title : ctx.PartTitles) {
    if (title.GetLine() == at.GetLine() && title.GetColumn() == at.GetColumn())
      return true;
  }
  return false;
}

// ---- The outline plan ----

// The character the underline under a heading is drawn with: the first one of the line below
// that the underline test took into the heading; 0 when the heading is not underlined.
static char UnderlineOf(const PreHTML& line) {
  const Statement* below = line.GetNext();
  if (!line.HasFlag(kFlagUnderlined) || below == nullptr ||
      below->GetLineType() != kTypeHeaderNull)
    return 0;
  const std::string_view text = LeftTrimmed(View(*below));
  return text.empty() || IsAsciiLetterOrDigit(text.front()) ? 0 : text.front();
}

void NoteOutlineHeading(Context& ctx, const PreHTML& line) {
  Context::OutlineHeading heading;
  heading.position = line.GetStartPosition();
  heading.kind = line.GetLineType();
  heading.indent = line.GetIndent();
  heading.textAbove = ctx.ContentsTextSeen;
  heading.underline = UnderlineOf(line);
  if (!heading.position.IsSet())
    return;
  // A heading met twice (the window hands a line on again) is noted once.
  if (!ctx.Outline.empty() && ctx.Outline.back().position.Compare(heading.position) >= 0)
    return;
  ctx.Outline.push_back(heading);
}

// The level the heading's type gives it.
static int LevelOfType(const Context::OutlineHeading& heading) {
  return HeadingLevelFromType(heading.kind);
}

// The level the heading stands at: its planned level, else its type's.
static int LevelOf(const Context::OutlineHeading& heading) {
  return heading.level > 0 ? heading.level : LevelOfType(heading);
}

static void Plan(Context::OutlineHeading& heading, int level, LineRule rule) {
  const bool own = level == LevelOfType(heading);
  heading.level = own ? 0 : level;
  heading.rule = own ? LineRule::None : rule;
  heading.keepsRule = false;
}

// The underlined headings stand at consecutive levels from the top of the outline down, in
// the order their characters' levels give them: a document that draws only '=' and '-' has
// its '=' headings at the first level and its '-' ones at the second, no level left empty
// above them. Where headings of another kind open the document, the first underlined heading
// stands a level below the last of them. A document that underlines a numbered heading ties
// its underlines to the numbers' depths, and keeps the levels of their types. A heading whose
// level is planned already (the title at the top) keeps it. The levels hold for the whole
// document, as a part title's shift does: each heading keeps the rule that made it.
constexpr int kDeepestOutlineLevel = 6;

// The slot of a heading's type level in a table of the outline's levels.
static std::size_t LevelSlot(const Context::OutlineHeading& heading) {
  return static_cast<std::size_t>(std::clamp(LevelOfType(heading), 1, kDeepestOutlineLevel));
}

static void PlanUnderlineLevels(std::vector<Context::OutlineHeading>& outline) {
  std::array<bool, kDeepestOutlineLevel + 1> used{};  // the levels of the underlined types
  bool any = false;
  for (const Context::OutlineHeading& heading : outline) {
    if (heading.underline == 0)
      continue;
    if (IsLevelHeadingType(heading.kind))
      return;
    if (!IsUnderlinedHeadingType(heading.kind) || heading.level > 0)
      continue;
    used[LevelSlot(heading)] = true;
    any = true;
  }
  if (!any)
    return;
  int base = 1;
  for (const Context::OutlineHeading& heading : outline) {
    if (heading.underline != 0 && IsUnderlinedHeadingType(heading.kind) && heading.level == 0)
      break;
    base = LevelOf(heading) + 1;
  }
  std::array<int, kDeepestOutlineLevel + 1> levels{};
  int next = base;
  for (std::size_t level = 1; level < used.size(); ++level) {
    if (used[level])
      levels[level] = std::min(next++, kDeepestOutlineLevel);
  }
  for (Context::OutlineHeading& heading : outline) {
    if (heading.underline == 0 || !IsUnderlinedHeadingType(heading.kind) || heading.level > 0)
      continue;
    const int level = levels[LevelSlot(heading)];
    heading.level = level == LevelOfType(heading) ? 0 : level;
    heading.keepsRule = true;
  }
}

// The title at the top: the first heading, with no text above it and no number, that its type
// sets below the shallowest of the other headings stands above them instead (at the first
// level, beside them, when they stand there). One at their level may be the first of them.
static void PlanTitle(std::vector<Context::OutlineHeading>& outline) {
  Context::OutlineHeading& title = outline.front();
  if (outline.size() < 2 || title.textAbove || IsLevelHeadingType(title.kind))
    return;
  int top = LevelOfType(outline[1]);
  for (std::size_t i = 2; i < outline.size(); ++i)
    top = std::min(top, LevelOfType(outline[i]));
  if (LevelOfType(title) > top)
    Plan(title, std::max(1, top - 1), LineRule::TitleOverSections);
}

// Sections set in under a numbered heading, and the numbered sections of a chapter grouped
// under titles set in below it. One walk in document order.
static void PlanSetInSections(std::vector<Context::OutlineHeading>& outline) {
  int chapter = -1;         // the numbered heading the headings after it belong to
  bool grouped = false;     // its sections stand under group titles set in below it
  bool underChapter = false;  // no heading since the chapter
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Context::OutlineHeading& heading = outline[i];
    const int level = LevelOf(heading);
    if (IsLevelHeadingType(heading.kind)) {
      if (grouped && level > LevelOf(outline[static_cast<std::size_t>(chapter)])) {
        Plan(heading, level + 1, LineRule::SectionInGroup);
        continue;
      }
      chapter = static_cast<int>(i);
      grouped = false;
      underChapter = true;
      continue;
    }
    if (chapter < 0 || heading.indent <= outline[static_cast<std::size_t>(chapter)].indent) {
      // A heading at the chapter's column or further out closes the chapter.
      chapter = -1;
      grouped = false;
      continue;
    }
    // A section is set in a step from its chapter, as a paragraph is; a title set in much
    // further stands where centring or a page layout put it, which says nothing of its level.
    constexpr int kWidestSectionStep = 4;
    if (heading.indent - outline[static_cast<std::size_t>(chapter)].indent > kWidestSectionStep)
      continue;
    const int chapterLevel = LevelOf(outline[static_cast<std::size_t>(chapter)]);
    if (level <= chapterLevel)
      Plan(heading, chapterLevel + 1, LineRule::SectionSetIn);
    grouped = grouped || underChapter;
    underChapter = false;
  }
}

void PlanOutlineLevels(Context& ctx) {
  std::vector<Context::OutlineHeading>& outline = ctx.Outline;
  for (Context::OutlineHeading& heading : outline) {
    heading.level = 0;
    heading.rule = LineRule::None;
  }
  if (outline.empty() || ctx.NumberedLevelShift != 0)
    return;
  PlanTitle(outline);
  PlanUnderlineLevels(outline);
  PlanSetInSections(outline);
}

// The heading of the outline plan that stands where line does, or null.
static const Context::OutlineHeading* PlannedHeading(const Context& ctx, const PreHTML& line) {
  const TextPosition& at = line.GetStartPosition();
  const auto found = std::lower_bound(
      ctx.Outline.begin(), ctx.Outline.end(), at,
      [](const Context::OutlineHeading& heading, const TextPosition& position) {
        return heading.position.Compare(position) < 0;
      });
  if (found == ctx.Outline.end() || found->position.Compare(at) != 0)
    return nullptr;
  return &*found;
}

void PlanLineOutline(const Context& ctx, PreHTML& line) {
  const int type = line.GetLineType();
  if (!IsHeadingType(type))
    return;
  if (!ctx.PartTitles.empty() && IsPartTitle(ctx, line)) {
    line.SetOutline({1, LineRule::PartTitle});
    return;
  }
  const Context::OutlineHeading* planned = PlannedHeading(ctx, line);
  if (planned != nullptr && planned->level > 0 && planned->keepsRule) {
    // The underlines' levels hold for the whole document; the heading keeps its own rule.
    line.SetOutline({planned->level, line.GetLineRule()});
    return;
  }
  if (planned != nullptr && planned->level > 0) {
    line.SetOutline({planned->level, planned->rule});
    return;
  }
  if (ctx.NumberedLevelShift != 0 && IsLevelHeadingType(type))
    line.SetOutline({HeadingLevelFromType(type) + ctx.NumberedLevelShift,
                     LineRule::NumberedLevelShift});
}
