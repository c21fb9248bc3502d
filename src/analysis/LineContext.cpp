/*
 * Builds the LineContext summaries of lines by copying each line's type, geometry and flags and
 * running the class tests on its type. WindowLine's list test uses the same list rule, so a writer
 * record and an analysis view agree on list lines.
 */
#include "analysis/LineContext.h"

#include "analysis/PreHTML.h"
#include "analysis/WindowLine.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"

// Lists opened and not yet closed in the pass at work; 0 without a Context.
static int OpenListCount(const FileControl& fc) {
  Context* ctx = fc.pGetContext();
  // Without a Context no list counts as open, so an end-of-list line (1005) is then no list line.
  return ctx == nullptr ? 0 : ctx->GetPassTracker(ctx->CodeLocation).openListCount;
}

// The tracker is asked only for the end of a list: records are filled several times a line.
static bool IsListLineType(int type, const FileControl& fc) {
  return type == kTagBeginList || type == kTagListItem ||
         (type == kTagEndList && OpenListCount(fc) > 0);
}

void FillLineContext(FileControl& fc, LineContext& record, PreHTML* line) {
  if (line == nullptr) {
    record = LineContext::Blank();
    return;
  }
  const int type = line->GetLineType();
  const TextString& tidy = line->GetTidy();
  const char* tidyText = tidy.GetText();
  // Blanks here are spaces and tabs. For a tidy rendering "ab \t", lastColumn falls from 4 to 2,
  // the column after 'b'.
  int lastColumn = tidy.GetLength();
  while (lastColumn > 0 && (tidyText[lastColumn - 1] == ' ' || tidyText[lastColumn - 1] == '\t'))
    --lastColumn;

  // Each field is copied at this moment, so a line re-typed later needs its record filled again.
  record.line = line;
  record.type = type;
  record.indent = line->GetIndent();
  record.length = line->GetLineLength();
  record.lastNonBlankColumn = lastColumn;
  record.tidyLength = tidy.GetLength();
  record.centred = line->HasFlag(kFlagCentred);
  record.rollOut = line->HasFlag(kFlagRollOut);
  record.inUserRegion = line->HasFlag(kFlagUserRegion);
  record.isHeading = IsHeadingType(type);
  record.isBullet = IsBulletTextType(type);
  record.isBulletBlankLine = IsBulletBlankType(type);
  record.isListLine = IsListLineType(type, fc);
  record.shortLine = line->HasFlag(kFlagShortLine);
  record.mailHeader = line->HasFlag(kFlagMailHeader);
  record.changeBar = line->HasFlag(kFlagChangeBar);
  record.specialFormat = line->GetSpecialFormat();
}

bool WindowLine::IsListLine(const FileControl& fc) const {
  // A null line is no list line here, while FillLineContext describes a null line as blank.
  return line_ != nullptr && IsListLineType(line_->GetLineType(), fc);
}
