#pragma once

#include "analysis/PreHTML.h"
#include "text/StatementTypes.h"

class FileControl;

// A line of the window as the analysis of a line near it, or the writer of the line above it,
// reads it. The view asks the line
// itself at each question, so that its answer is what the line is now: its type after a step
// retyped it, its flags after a step set them, its end column after its text changed (read
// from the line's own view, measured once per text). The view of no line reads as a blank
// line: its type blank, its four positions -1, every test false.
//
// Beside that, the view keeps the line's type and roll-out mark as found when it was taken.
// Some steps retype a line above while the line below is analysed (a title over the front
// matter, a run of chapter numbers that reads as a list, an item in sequence); the tests of
// the line below that come after them weigh the line above as it stood before (the *AsFound
// questions). A step that retypes the line through its view retakes them (Retake).
class WindowLine {
 public:
  WindowLine() = default;
  explicit WindowLine(PreHTML* line) : line_(line) { Retake(); }

  // The type and roll-out mark the line has now become those found.
  void Retake() {
    typeAsFound_ = Type();
    rolledOutAsFound_ = Has(kFlagRollOut);
  }

  // The line; null for the view of no line.
  PreHTML* Line() const { return line_; }
  // The line's type; kTypeBlank for no line.
  int Type() const { return line_ != nullptr ? line_->GetLineType() : kTypeBlank; }
  // The line's indent and length (PreHTML::GetIndent, GetLineLength); -1 for no line.
  int Indent() const { return line_ != nullptr ? line_->GetIndent() : -1; }
  int Length() const { return line_ != nullptr ? line_->GetLineLength() : -1; }
  // Of the tidy rendering: the column after its last non-blank byte (0 for blanks alone) and
  // its length; -1 for no line.
  int LastNonBlankColumn() const {
    return line_ != nullptr ? line_->TidyEndColumn() : -1;
  }
  int TidyLength() const { return line_ != nullptr ? line_->GetTidy().GetLength() : -1; }
  // The line's flags kFlagCentred, kFlagRollOut, kFlagUserRegion and kFlagShortLine.
  bool Centred() const { return Has(kFlagCentred); }
  bool RolledOut() const { return Has(kFlagRollOut); }
  bool InUserRegion() const { return Has(kFlagUserRegion); }
  bool ShortLine() const { return Has(kFlagShortLine); }
  // Its type is a bullet (210-216, 219) or a bullet's blank line (217, 218).
  bool IsBullet() const { return line_ != nullptr && IsBulletTextType(line_->GetLineType()); }
  bool IsBulletBlankLine() const {
    return line_ != nullptr && IsBulletBlankType(line_->GetLineType());
  }
  // Its type is a list line: 1004, 1006, or 1005 while the current pass's tracker has a list
  // open (fc's Context; none without one).
  bool IsListLine(const FileControl& fc) const;

  // The line's type and roll-out mark as found when the view was taken or last retaken, and
  // the class tests of that type.
  int TypeAsFound() const { return typeAsFound_; }
  bool RolledOutAsFound() const { return rolledOutAsFound_; }
  bool IsBulletAsFound() const { return line_ != nullptr && IsBulletTextType(typeAsFound_); }
  bool IsBulletBlankLineAsFound() const {
    return line_ != nullptr && IsBulletBlankType(typeAsFound_);
  }

 private:
  bool Has(unsigned flag) const { return line_ != nullptr && line_->HasFlag(flag); }

  PreHTML* line_ = nullptr;  // not owned; null for the view of no line
  int typeAsFound_ = kTypeBlank;
  bool rolledOutAsFound_ = false;
};
