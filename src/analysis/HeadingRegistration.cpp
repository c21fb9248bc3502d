// The registration of the headings the line analysis finds: the heading and contents lists
// of the Context, and the anchors of tables.
#include "analysis/HeadingRegistration.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/LineServices.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "analysis/UnderlinesAndTitles.h"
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
// that the underline test took into the heading (its key, RuleMarkKey, for a mark of several
// bytes); 0 when the heading is not underlined.
static char UnderlineOf(const PreHTML& line) {
  const Statement* below = line.GetNext();
  if (!line.HasFlag(kFlagUnderlined) || below == nullptr ||
      below->GetLineType() != kTypeHeaderNull)
    return 0;
  const std::string_view text = LeftTrimmed(View(*below));
  return text.empty() || IsAsciiLetterOrDigit(text.front()) ? 0 : RuleMarkKey(text);
}

// Whether the underlined heading is framed: a rule drawn above it as well as below. The
// rule above has left the window when the heading is noted; the heading's facts tell.
static bool IsOverlined(const PreHTML& line) {
  return line.GetFacts().framedTitle;
}

void NoteOutlineHeading(Context& ctx, const PreHTML& line) {
  Context::OutlineHeading heading;
  heading.position = line.GetStartPosition();
  heading.kind = line.GetLineType();
  heading.indent = line.GetIndent();
  heading.textAbove = ctx.ContentsTextSeen;
  heading.underline = UnderlineOf(line);
  heading.overlined = heading.underline != 0 && IsOverlined(line);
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

// The underlined headings stand at consecutive levels from the top of the outline down, one
// level for each kind of underline, in the order a reader ranks the kinds: the first kind he
// meets stands at the top and each new one a level below the kinds met before it, unless the
// document shows the new kind above an earlier one. A heading of one kind followed by two or
// more of another before the next of its own opens a group of them, which puts its kind above
// theirs ("OVERVIEW" over "===" with "Functions" and "Outline" over "---" below it, though a
// "TABLE OF CONTENTS" over "---" came first). A document that draws '=', then '-', then '~' so
// has its '=' headings at the first level, its '-' ones at the second and its '~' ones at the
// third, whatever levels the characters' types give, and no level is left empty above them. A
// kind is the character, whether a rule stands over the heading too, and the level its type
// gives (a numbered heading's depth may set two headings underlined alike apart). Where
// headings of another kind open the document, the first underlined heading stands a level
// below the last of them. A document that underlines a numbered heading ties its underlines to
// the numbers' depths, and keeps the levels of their types. A heading whose level is planned
// already (the title at the top) keeps it. The levels hold for the whole document, as a part
// title's shift does: each heading keeps the rule that made it.
constexpr int kDeepestOutlineLevel = 6;

// An underline kind: its character, its overline, and the level its heading's type gives.
struct UnderlineKind {
  char mark = 0;
  bool overlined = false;
  int typeLevel = 0;
  bool operator==(const UnderlineKind&) const = default;
};

static UnderlineKind KindOf(const Context::OutlineHeading& heading) {
  return {heading.underline, heading.overlined, LevelOfType(heading)};
}

// Whether the underline plan places the heading: underlined, of an underlined type, and not
// placed already.
static bool TakesUnderlineLevel(const Context::OutlineHeading& heading) {
  return heading.underline != 0 && IsUnderlinedHeadingType(heading.kind) && heading.level == 0;
}

// The kinds of a document in the order they first appear (at most one per outline level; the
// headings of any further kind share the deepest level), and for each the kinds a heading of
// it opens a group of.
struct UnderlineKinds {
  std::array<UnderlineKind, kDeepestOutlineLevel> kinds{};
  int count = 0;
  std::array<std::array<bool, kDeepestOutlineLevel>, kDeepestOutlineLevel> opens{};

  // The index of kind, count when it is not listed.
  int IndexOf(const UnderlineKind& kind) const {
    const auto end = kinds.begin() + count;
    return static_cast<int>(std::find(kinds.begin(), end, kind) - kinds.begin());
  }
  bool Above(int upper, int lower) const {
    return opens[static_cast<std::size_t>(upper)][static_cast<std::size_t>(lower)] &&
           !opens[static_cast<std::size_t>(lower)][static_cast<std::size_t>(upper)];
  }
};

// The kind indices of the headings the underline plan places, in document order (count for a
// kind past the deepest level), and the kinds in order of first appearance.
static std::vector<int> IndexUnderlineKinds(const std::vector<Context::OutlineHeading>& outline,
                                            UnderlineKinds& kinds) {
  std::vector<int> order;
  for (const Context::OutlineHeading& heading : outline) {
    if (!TakesUnderlineLevel(heading))
      continue;
    const UnderlineKind kind = KindOf(heading);
    int index = kinds.IndexOf(kind);
    if (index == kinds.count && kinds.count < kDeepestOutlineLevel)
      kinds.kinds[static_cast<std::size_t>(kinds.count++)] = kind;
    order.push_back(index);
  }
  return order;
}

// Notes which kinds open groups of which: a heading of kind A directly followed by one of kind
// B, after which the next heading of either kind is a B. One walk from the end; at each
// heading, nextOf holds where the next heading of each kind after it stands.
// Only the kind of the first heading that opens a group of a lower kind, and the kinds that
// appeared before it, stand above the lower kind so: a kind that first appears later finds the
// lower kind's level set, and a heading of it among the lower kind's headings stands below them
// (sections over '-' under chapters over '=', then a lone section over '^' followed by more
// over '-'), as the order of first appearance puts it.
static void NoteOpenedGroups(const std::vector<int>& order, UnderlineKinds& kinds) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::array<std::size_t, kDeepestOutlineLevel> nextOf;
  nextOf.fill(kNone);
  // For each lower kind, the kind of the first heading in the document that opens a group of it.
  std::array<int, kDeepestOutlineLevel> firstOpener;
  firstOpener.fill(kDeepestOutlineLevel);
  for (std::size_t j = order.size(); j-- > 1;) {
    const int upper = order[j - 1];
    const int lower = order[j];
    if (lower < kinds.count && upper < kinds.count && upper != lower) {
      const std::size_t sibling = nextOf[static_cast<std::size_t>(lower)];
      const std::size_t own = nextOf[static_cast<std::size_t>(upper)];
      if (sibling != kNone && (own == kNone || sibling < own)) {
        kinds.opens[static_cast<std::size_t>(upper)][static_cast<std::size_t>(lower)] = true;
        firstOpener[static_cast<std::size_t>(lower)] = upper;
      }
    }
    if (lower < kinds.count)
      nextOf[static_cast<std::size_t>(lower)] = j;
  }
  for (std::size_t lower = 0; lower < static_cast<std::size_t>(kinds.count); ++lower) {
    for (int upper = firstOpener[lower] + 1; upper < kinds.count; ++upper)
      kinds.opens[static_cast<std::size_t>(upper)][lower] = false;
  }
}

// The rank of each kind: the order of first appearance, with a kind the document shows above
// an earlier one moved before it. Few kinds: a pass over neighbours until none moves.
static std::array<int, kDeepestOutlineLevel> RankUnderlineKinds(const UnderlineKinds& kinds) {
  std::array<int, kDeepestOutlineLevel> ranked{};  // kind indices, top first
  for (int k = 0; k < kinds.count; ++k)
    ranked[static_cast<std::size_t>(k)] = k;
  for (int pass = 0; pass < kinds.count; ++pass) {
    bool moved = false;
    for (std::size_t k = 1; k < static_cast<std::size_t>(kinds.count); ++k) {
      if (kinds.Above(ranked[k], ranked[k - 1])) {
        std::swap(ranked[k], ranked[k - 1]);
        moved = true;
      }
    }
    if (!moved)
      break;
  }
  std::array<int, kDeepestOutlineLevel> rank{};
  for (int r = 0; r < kinds.count; ++r)
    rank[static_cast<std::size_t>(ranked[static_cast<std::size_t>(r)])] = r;
  return rank;
}

static void PlanUnderlineLevels(std::vector<Context::OutlineHeading>& outline) {
  for (const Context::OutlineHeading& heading : outline) {
    if (heading.underline != 0 && IsLevelHeadingType(heading.kind))
      return;
  }
  UnderlineKinds kinds;
  const std::vector<int> order = IndexUnderlineKinds(outline, kinds);
  if (order.empty())
    return;
  NoteOpenedGroups(order, kinds);
  const std::array<int, kDeepestOutlineLevel> rank = RankUnderlineKinds(kinds);
  int base = 1;
  for (const Context::OutlineHeading& heading : outline) {
    if (TakesUnderlineLevel(heading))
      break;
    base = LevelOf(heading) + 1;
  }
  std::size_t next = 0;
  for (Context::OutlineHeading& heading : outline) {
    if (!TakesUnderlineLevel(heading))
      continue;
    const int index = order[next++];
    const int step = index < kinds.count ? rank[static_cast<std::size_t>(index)] : kinds.count;
    const int level = std::min(base + step, kDeepestOutlineLevel);
    heading.level = level == LevelOfType(heading) ? 0 : level;
    heading.keepsRule = true;
  }
}
// The title at the top: the first heading, with no text above it and no number, that its type
// sets below the shallowest of the other headings stands above them instead (at the first
// level, beside them, when they stand there). One at their level may be the first of them.
// A title underlined as later headings are is left to the plan of the underlines.
static void PlanTitle(std::vector<Context::OutlineHeading>& outline) {
  Context::OutlineHeading& title = outline.front();
  if (outline.size() < 2 || title.textAbove || IsLevelHeadingType(title.kind))
    return;
  // A heading underlined as later ones are is the first of them, no title over them.
  if (TakesUnderlineLevel(title) &&
      std::any_of(outline.begin() + 1, outline.end(),
                  [&title](const Context::OutlineHeading& heading) {
                    return TakesUnderlineLevel(heading) && KindOf(heading) == KindOf(title);
                  }))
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

// Writes the plan into the document's reading, once per file: the headings placed at a level
// of their own, in document order, which the outline step of each line reads.
static void NotePlan(Context& ctx, const char* reason) {
  std::vector<PlannedHeading> plan;
  for (const Context::OutlineHeading& heading : ctx.Outline) {
    if (heading.level > 0)
      plan.push_back({heading.position, heading.position.GetColumn(), heading.level,
                      heading.rule, heading.keepsRule});
  }
  const std::string evidence = "headings " + std::to_string(ctx.Outline.size()) +
                               ", placed " + std::to_string(plan.size()) +
                               ", numbered levels shifted by " +
                               std::to_string(ctx.NumberedLevelShift);
  ctx.Reading.WritePlan(std::move(plan), reason, evidence);
}

void PlanOutlineLevels(Context& ctx) {
  std::vector<Context::OutlineHeading>& outline = ctx.Outline;
  for (Context::OutlineHeading& heading : outline) {
    heading.level = 0;
    heading.rule = LineRule::None;
  }
  if (outline.empty() || ctx.NumberedLevelShift != 0) {
    NotePlan(ctx, outline.empty() ? "no heading in the contents pass"
                                  : "the numbered headings move under the part titles whole");
    return;
  }
  PlanTitle(outline);
  PlanUnderlineLevels(outline);
  PlanSetInSections(outline);
  NotePlan(ctx, "the title, the levels of the underlines' kinds and the sections set in");
}

// The outline level the plan places a heading line at, with the rule that placed it; nothing
// for a heading that keeps the level of its type.
static std::optional<OutlinePlacement> PlannedPlacement(const Context& ctx,
                                                        const PreHTML& line, int type) {
  if (!ctx.PartTitles.empty() && IsPartTitle(ctx, line))
    return OutlinePlacement{1, LineRule::PartTitle};
  const PlannedHeading* planned = ctx.Reading.PlannedAt(line.GetStartPosition());
  // The underlines' levels hold for the whole document; the heading keeps its own rule.
  if (planned != nullptr && planned->level > 0 && planned->keepsRule)
    return OutlinePlacement{planned->level, line.GetLineRule()};
  if (planned != nullptr && planned->level > 0)
    return OutlinePlacement{planned->level, planned->rule};
  if (ctx.NumberedLevelShift != 0 && IsLevelHeadingType(type))
    return OutlinePlacement{HeadingLevelFromType(type) + ctx.NumberedLevelShift,
                            LineRule::NumberedLevelShift};
  return std::nullopt;
}

void PlanLineOutline(StepKey key, FileControl& fc, Context& ctx, PreHTML& line) {
  const int type = line.GetLineType();
  if (!IsHeadingType(type))
    return;
  if (const std::optional<OutlinePlacement> placement = PlannedPlacement(ctx, line, type))
    DecideAlone(key, line, fc, ctx, "PlanLineOutline", Verdict().Outline(*placement));
}
