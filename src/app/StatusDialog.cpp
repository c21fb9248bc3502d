/*
 * Keeps every status line of a run and shows a shortened view of them in a platform dialog.
 * AppendStatusLines splits each message into pieces and stores all of them in lines_, but adds
 * only the first kShownPieces of each message to shown_. Text not yet in the control waits in
 * unput_; after a rebuild, wholeTextDue_ asks for all of shown_ to be set instead. UpdateWindow
 * puts that text into the control, held back by kPaceMilliseconds while paced_ is set and flushed
 * by EndRun. GlobalStatusWindow holds the one program-wide instance; window methods do nothing
 * until Create has run.
 */
#include "app/StatusDialog.h"

#include <algorithm>
#include <vector>

#include "app/BaseDialog.h"
#include "app/DialogTemplates.h"
#include "engine/Context.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "platform/DesktopPlatform.h"
#include "text/PathUtils.h"
#include "text/TextFile.h"

// The line end of the shown text (the edit control of this platform breaks lines at LF).
static constexpr const char* kShownLineEnd = "\n";

// A function-local static: the same object is returned on every call, built on the first.
StatusDialog& GlobalStatusWindow() {
  static StatusDialog window;
  return window;
}

StatusDialog::~StatusDialog() = default;

// The window is created with no owner. The auto-close check starts from the main dialog's saved
// setting, or 0 without a main dialog, and any text already kept is put in before the window is
// placed.
void StatusDialog::Create(DesktopPlatform& platform, BaseDialog* mainDialog) {
  platform_ = &platform;
  main_ = mainDialog;
  const DialogTemplate* dialog = FindDialogTemplate(kDialogStatus);
  window_ = platform.CreateDialog(*dialog, nullptr);
  window_->SetEventHandler(this);
  autoClose_ = main_ != nullptr ? main_->Settings().autoDismissStatusDialog : 0;
  window_->SetCheck(kStatusAutoClose, autoClose_);
  PutText();
  PlaceWindow();
}

// Only the window and pointers go; the kept lines and shown text stay for a later Create.
void StatusDialog::Destroy() {
  window_.reset();
  main_ = nullptr;
  platform_ = nullptr;
}

// One kept piece of a message and its place among the message's lines.
struct MessagePiece {
  int line;
  std::string text;
};

// The pieces of a message: split at line feeds, trimmed of blanks and tabs, empty ones
// dropped.
static void SplitMessage(const char* text, std::vector<MessagePiece>& pieces) {
  pieces.clear();
  const std::string_view all(text);
  std::size_t from = 0;
  int line = 0;
  while (from <= all.size()) {
    std::size_t end = all.find('\n', from);
    if (end == std::string_view::npos)
      end = all.size();
    std::string_view piece = all.substr(from, end - from);
    const std::size_t first = piece.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      const std::size_t last = piece.find_last_not_of(" \t");
      pieces.push_back({line, std::string(piece.substr(first, last - first + 1))});
    }
    ++line;
    from = end + 1;
  }
}

void StatusDialog::AppendStatusLines(const char* text) {
  if (text == nullptr)
    return;
  std::vector<MessagePiece> pieces;
  SplitMessage(text, pieces);
  // block joins this message's shown pieces. A message with no kept piece leaves it empty, yet an
  // empty line is still added below.
  std::string block;
  for (const MessagePiece& piece : pieces) {
    lines_.Append(piece.text.c_str());
    // Only the message's first lines are shown; every piece is kept for saving.
    if (piece.line >= kShownPieces)
      continue;
    if (!block.empty())
      block += kShownLineEnd;
    block += piece.text;
  }
  // The length is checked before this message is added, so shown_ may pass kShownLimit by one
  // message. The rebuild takes the last kTailLines entries of lines_, which already hold this
  // message and also pieces that were never shown.
  if (static_cast<int>(shown_.size()) > kShownLimit) {
    // Rebuilt from the newest lines: the shown text stays short however long the run.
    shown_.clear();
    const int count = lines_.GetCount();
    const int first = std::max(0, count - kTailLines);
    for (int i = first; i < count; ++i) {
      shown_ += lines_.GetItem(i)->text.GetText();
      shown_ += kShownLineEnd;
    }
    shownLines_ = count - first;
    wholeTextDue_ = true;
    unput_.clear();
  } else {
    shown_ += block;
    shown_ += kShownLineEnd;
    ++shownLines_;
    // While a whole-text put is due, unput_ is not grown, since that SetText already carries these
    // lines.
    if (!wholeTextDue_) {
      unput_ += block;
      unput_ += kShownLineEnd;
    }
  }
  if (window_ == nullptr || platform_ == nullptr)
    return;
  // While paced, a message within kPaceMilliseconds of the last update only waits in the buffers
  // for WhileBusy or EndRun. The first update is never held back.
  if (paced_ && updatedOnce_ && platform_->Milliseconds() - lastUpdate_ < kPaceMilliseconds)
    return;
  UpdateWindow();
}

void StatusDialog::UpdateWindow() {
  if (window_ == nullptr || platform_ == nullptr)
    return;
  if (wholeTextDue_)
    window_->SetText(kStatusText, shown_);
  else if (!unput_.empty())
    window_->AppendText(kStatusText, unput_);
  wholeTextDue_ = false;
  unput_.clear();
  if (window_->CanScrollVertically(kStatusText))
    window_->ScrollToEnd(kStatusText);
  window_->RepaintNow();
  lastUpdate_ = platform_->Milliseconds();
  updatedOnce_ = true;
}

// Called during long work. At most once per kPaceMilliseconds it puts out waiting text, or
// repaints the platform's windows when none waits. This pacing holds whether or not paced_ is set.
void StatusDialog::WhileBusy() {
  if (platform_ == nullptr)
    return;
  const std::int64_t now = platform_->Milliseconds();
  if (updatedOnce_ && now - lastUpdate_ < kPaceMilliseconds)
    return;
  if (window_ != nullptr && (wholeTextDue_ || !unput_.empty())) {
    UpdateWindow();
    return;
  }
  platform_->PaintWindows();
  lastUpdate_ = now;
  updatedOnce_ = true;
}

// Later messages show at once, and whatever pacing held back is put out now.
void StatusDialog::EndRun() {
  paced_ = false;
  ShowPendingLines();
}

void StatusDialog::ShowPendingLines() {
  if (wholeTextDue_ || !unput_.empty())
    UpdateWindow();
}

void StatusDialog::ClearStatus() {
  lines_.Clear();
  shown_.clear();
  shownLines_ = 0;
  // Left true when there is no window, so the next update replaces the control's whole text with
  // the emptied shown_.
  wholeTextDue_ = true;
  unput_.clear();
  // A window that shows again shows this run's lines, not the last run's.
  PutText();
}

void StatusDialog::PutText() {
  if (window_ == nullptr)
    return;
  window_->SetText(kStatusText, shown_);
  wholeTextDue_ = false;
  unput_.clear();
}

// Returns 1 only when every kept line was written and the file took its name. It returns 0 on
// cancel or failure, with write failures shown in a box. The auto-close check is read before the
// chooser opens and set again afterwards.
int StatusDialog::SaveStatusLog() {
  if (platform_ == nullptr)
    return 0;
  if (window_ != nullptr)
    autoClose_ = window_->GetCheck(kStatusAutoClose);
  FileChooserRequest request;
  request.save = true;
  request.mustExist = false;
  request.filter = GetMessageText(kMsgFilterLogFiles);
  const Context* ctx = main_ != nullptr ? main_->GetContext() : nullptr;
  // The proposal is the first output file's folder and base name with ".log" in place of its
  // extension.
  if (ctx != nullptr && !ctx->FirstOutputFileName.IsEmpty()) {
    TextString folder, baseName, extension;
    SplitPath(ctx->FirstOutputFileName, folder, baseName, extension);
    request.folder = folder.GetText();
    request.proposedName = std::string(folder.GetText()) + baseName.GetText() + ".log";
  }
  std::vector<std::string> chosen;
  if (!platform_->ChooseFiles(request, chosen) || chosen.empty())
    return 0;
  std::string path = chosen.front();
  // A name without an extension gets ".log" (a "." in a folder name does not count).
  const std::size_t slash = path.find_last_of('/');
  // Only '/' counts as a folder end. For example "/a.b/log" searches from index 5, finds no dot
  // and becomes "/a.b/log.log".
  const std::size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (path.empty() || dot == std::string::npos)
    path += ".log";
  TextFile file;
  if (!file.OpenForWrite(path.c_str(), 0, 0)) {
    ShowMessageText(*platform_, MessageWithPlaceholder(kMsgLogFileFailed, "ffffff", path),
                    kMsgCaptionOutputFile);
    return 0;
  }
  int written = 1;
  for (int i = 0; i < lines_.GetCount(); ++i) {
    // A failed write does not stop the loop; it makes FinishReplacement receive false.
    if (!file.WriteText(lines_.GetItem(i)->text.GetText()))
      written = 0;
  }
  // The log takes its name only when written whole.
  if (file.FinishReplacement(written != 0) != TextFile::Replacement::kReplaced)
    written = 0;
  if (!written) {
    platform_->ShowMessageBox("*** Failed to write log file : " + path + " ***",
                              GetMessageText(kMsgCaptionOutputFile), MessageIcon::Warning,
                              MessageButtons::Ok);
  }
  if (window_ != nullptr)
    window_->SetCheck(kStatusAutoClose, autoClose_);
  return written;
}

void StatusDialog::SetLanguage(int code) {
  if (window_ == nullptr)
    return;
  language_ = code;
  ApplyDialogTexts(window_.get(), kDialogStatus);
}

// Without a saved place, the window goes to the bottom-right corner of the work area. Taking
// kCornerMargin as 10, a 1920x1040 area at 0,0 and a 400x300 window give 1510,730.
void StatusDialog::PlaceWindow() {
  if (window_ == nullptr || platform_ == nullptr)
    return;
  // A saved place from a larger screen is brought inside the work area, Close button and all.
  const WindowRect area = platform_->GetWorkArea();
  if (main_ != nullptr && main_->Settings().statusWindow.IsSaved()) {
    MoveInside(*window_, main_->Settings().statusWindow.left, main_->Settings().statusWindow.top,
               area);
  } else {
    const WindowRect rect = window_->GetRect();
    MoveInside(*window_, area.left + area.width - rect.width - kCornerMargin,
               area.top + area.height - rect.height - kCornerMargin, area);
  }
  // Checked here so each Show or Hide also applies a language the main dialog has changed since.
  if (main_ != nullptr && main_->GetLanguage() != language_)
    SetLanguage(main_->GetLanguage());
}

void StatusDialog::Show() {
  if (window_ == nullptr)
    return;
  PlaceWindow();
  window_->Show(true);
}

void StatusDialog::Hide() {
  if (window_ == nullptr)
    return;
  window_->Show(false);
  PlaceWindow();
}

void StatusDialog::BringToTop() {
  if (window_ != nullptr)
    window_->BringToTop();
}

void StatusDialog::RememberPosition() {
  if (window_ == nullptr || main_ == nullptr)
    return;
  const WindowRect rect = window_->GetRect();
  // Only the left and top are stored.
  main_->Settings().statusWindow = {rect.left, rect.top};
}

bool StatusDialog::OnDialogEvent(int controlId, DialogEvent event) {
  if (event == DialogEvent::CloseRequest ||
      (event == DialogEvent::Click && controlId == kStatusClose)) {
    RememberPosition();
    window_->Show(false);
    // The window stays; a close request is answered by hiding.
    return event != DialogEvent::CloseRequest;
  }
  if (event != DialogEvent::Click)
    return true;
  switch (controlId) {
    case kStatusClear:
      ClearStatus();
      PutText();
      return true;
    case kStatusSave:
      (void)SaveStatusLog();
      return true;
    // The setting changes in the main dialog as soon as the box is clicked.
    case kStatusAutoClose:
      autoClose_ = window_->GetCheck(kStatusAutoClose);
      if (main_ != nullptr)
        main_->Settings().autoDismissStatusDialog = autoClose_;
      return true;
    default:
      return true;
  }
}
