#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DialogWindow.h"
#include "text/StringList.h"

class BaseDialog;
class DesktopPlatform;

// The modeless status window: shows every message of a conversion as it is reported. It
// keeps every line it was given since the last clear (for "Save to file") and shows a
// bounded tail of them. A message costs the same however many came before it: the window
// is given the new lines only, and during a run it is brought up to date a few times a
// second rather than at every message, since putting text on a window and repainting it
// cost far more than the engine's work for a message, and a long run reports thousands.
class StatusDialog : public DialogEventHandler {
 public:
  // The shown text is rebuilt from the newest lines once it is longer than this.
  static constexpr int kShownLimit = 19999;
  static constexpr int kTailLines = 50;
  // Pieces of one message that are shown; the rest are kept for saving only.
  static constexpr int kShownPieces = 9;
  // Pixels between the default position and the work area's right and bottom edges.
  static constexpr int kCornerMargin = 30;
  // During a run the windows are painted (and this one brought up to date) when a message
  // comes, or the run goes on, this long after they last were, and at the run's end.
  static constexpr std::int64_t kPaceMilliseconds = 100;

  StatusDialog() = default;
  ~StatusDialog() override;
  // One window, one line history: never copied.
  StatusDialog(const StatusDialog&) = delete;
  StatusDialog& operator=(const StatusDialog&) = delete;

  // Makes the window (hidden) on the platform and binds it to the main dialog (borrowed, may
  // be null); the check box takes "\Dialogs\AutoDismissStatusDialog".
  void Create(DesktopPlatform& platform, BaseDialog* mainDialog);
  // Forgets the window and the main dialog (before either goes away).
  void Destroy();
  bool Exists() const { return window_ != nullptr; }
  DialogWindow* GetWindow() { return window_.get(); }
  void SetMainDialog(BaseDialog* mainDialog) { main_ = mainDialog; }

  // Adds the lines of a message: the text split at line feeds, each piece trimmed of blanks
  // and tabs, empty pieces skipped. Every piece is kept; the first nine are shown.
  void AppendStatusLines(const char* text);
  // Forgets every line and the shown text; the window shows the empty text at once.
  void ClearStatus();
  // A conversion run begins and ends: in between the window is updated at the pace above;
  // EndRun brings it up to date. Outside a run every message reaches the window at once.
  void BeginRun() { paced_ = true; }
  void EndRun();
  // Brings the window up to date at once, also during a run (before a box stands over it).
  void ShowPendingLines();
  // Called again and again while a run works (also when it reports nothing): at the pace
  // above, the window shows the lines it lacks and every window paints what it lacks, a part
  // that another window uncovered included. The user's input still waits for the run's end.
  void WhileBusy();
  // "Save to file": asks for a name and writes every kept line. 1 when written.
  int SaveStatusLog();
  // Applies the dialog texts of a language (the language last applied is remembered).
  void SetLanguage(int code);

  void Show();
  void Hide();
  void BringToTop();
  bool IsShown() const { return window_ != nullptr && window_->IsShown(); }

  const std::string& GetShownText() const { return shown_; }
  int GetShownLineCount() const { return shownLines_; }
  const StringList& GetLines() const { return lines_; }
  int GetAutoClose() const { return autoClose_; }

  bool OnDialogEvent(int controlId, DialogEvent event) override;

 private:
  // Default corner, or the saved position when both coordinates are 0 or more.
  void PlaceWindow();
  void PutText();
  // Gives the window what it lacks of the shown text, scrolls it to the end and repaints it.
  void UpdateWindow();
  void RememberPosition();

  std::unique_ptr<DialogWindow> window_;
  DesktopPlatform* platform_ = nullptr;
  BaseDialog* main_ = nullptr;
  std::string shown_;
  int autoClose_ = 0;
  int language_ = -1;
  StringList lines_;
  int shownLines_ = 0;
  // The end of the shown text that the window lacks; when wholeTextDue_,
  // the shown text was rebuilt or cleared and the window takes all of it.
  std::string unput_;
  bool wholeTextDue_ = false;
  bool paced_ = false;
  std::int64_t lastUpdate_ = 0;
  bool updatedOnce_ = false;
};

// The process's status window; LogToStatusWindow feeds it while it exists.
StatusDialog& GlobalStatusWindow();
