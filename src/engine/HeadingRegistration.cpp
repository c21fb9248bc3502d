#include "engine/HeadingRegistration.h"

#include "engine/BlockList.h"
#include "engine/Context.h"
#include "engine/HeadingList.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/StatementTypes.h"

void ResetHeadingList(HeadingList& list) {
  list.Clear();
  list.levelFirst.fill(-1);
  list.levelSecond.fill(-1);
  list.lowestLevel = -1;
  list.highestLevel = -1;
}

void Context::AddAnchorEntry(FileControl& control, const TextString& text,
                             const TextPosition& position) {
  const TextString none;
  Anchors.AddHeading(*this, control, kAnchorEntryKind, text, text, text, position, none, none, none);
}

// A reference written "3.", "3-0", "3.0" or "3-00" names the heading one kind up: the
// length of that trailing form, or 0.
static int TrailingFormLength(const TextString& reference) {
  const int length = reference.GetLength();
  if (reference.EndsWith(".", 1))
    return 1;
  if (length >= 3 && (reference.EndsWith("-0", 1) || reference.EndsWith(".0", 1)))
    return 2;
  return length >= 4 && reference.EndsWith("-00", 1) ? 3 : 0;
}

// The earlier of two places of the list; -1 stands for none.
static int EarlierPlace(int a, int b) {
  if (a < 0)
    return b;
  return b < 0 || a < b ? a : b;
}

int Context::FindSectionReference(FileControl& control, int kind, const TextString& reference,
                                  TextString& filePart, TextString& extension) {
  filePart.SetEmpty();
  extension.SetEmpty();
  if (Headings.GetCount() == 0)
    return 0;
  const int trailing = TrailingFormLength(reference);
  const int requiredKind = trailing > 0 ? kind - 1 : kind;
  // The first heading of the kind whose section number is the reference, or (section numbers
  // are kept tidied, "3." as "3") the reference without its trailing form, or whose second
  // word is the reference when second words name sections.
  int first = Headings.FirstWithSectionNumber(requiredKind, reference);
  if (trailing > 0) {
    TextString number;
    number.AssignBytes(reference.GetText(), reference.GetLength() - trailing);
    first = EarlierPlace(first, Headings.FirstWithSectionNumber(requiredKind, number));
  }
  if (control.GetInt(PolicyId::ExpectSecondWordHeadings) != 0)
    first = EarlierPlace(first, Headings.FirstWithSecondWord(requiredKind, reference));
  if (first < 0)
    return 0;
  filePart.Assign(Headings.GetEntry(first)->filePart.GetText());
  extension.Assign(control.GetWorkingExtension());
  return 1;
}

void Context::ChangeFont(FileControl& control, const FontSpec& font, int deferred) {
  // In the output stages only the font tags of the text change fonts.
  if (IsOutputStage() && FontTagsExecuted == 0)
    return;
  if (deferred != 0) {
    if (PendingFontChange != 0)
      control.ReportMessage("INFO: Unimplemented font change being discarded", 10);
    PendingFontChange = 1;
    PendingFont = font;
    return;
  }
  PendingFontChange = 0;
  PendingFont.Reset();
  for (BlockList* blocks : {&Blocks, &SecondBlocks}) {
    for (int i = 0; i < blocks->GetCount(); ++i) {
      BlockRecord* block = blocks->GetItem(i);
      block->handOutward = 1;
      block->font = font;
    }
  }
  CurrentFont = font;
  CurrentBold = font.IsBold();
  CurrentItalic = font.IsItalic();
}

const FontSpec* Context::GetActiveFont() const {
  const BlockRecord* innermost = Blocks.pGetInnermost();
  const FontSpec& chosen =
      innermost != nullptr && innermost->font.WasSet() != 0 ? innermost->font : CurrentFont;
  return chosen.WasSet() != 0 ? &chosen : nullptr;
}
