#include "app/TipsDialog.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/BaseDialog.h"
#include "app/DialogTemplates.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "platform/DesktopPlatform.h"
#include "text/TextMeasure.h"
#include "text/TextString.h"

// ---- StartupTip ----

void StartupTip::Attach(DialogWindow* window, int controlId) {
  window_ = window;
  controlId_ = controlId;
  if (window_ != nullptr)
    window_->SetPainter(controlId_, this, kAreaWidth, kAreaHeight);
}

// The line with a blank and the word after it fits the width of a tip line.
static bool WordFits(const std::string& line, std::string_view word, std::string& work) {
  work.assign(line);
  work.push_back(' ');
  work.append(word);
  return EstimateTextWidth(1, TextString(work.c_str()), StartupTip::kMeasureSize, 0) <=
         StartupTip::kMaxLineTwips;
}

void StartupTip::SetTip(const char* text, int number, int count) {
  for (std::string& line : lines_)
    line.clear();
  linesInUse_ = 0;
  const std::string_view all = text != nullptr ? text : "";
  std::string work;
  std::size_t at = 0;
  int current = 0;
  while (at < all.size()) {
    if (all[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(all.find(' ', at), all.size());
    const std::string_view word = all.substr(at, end - at);
    at = end;
    std::string* line = &lines_[static_cast<std::size_t>(current)];
    // A word too wide for a line of its own still takes the empty line it comes to.
    if (!line->empty() && !WordFits(*line, word, work)) {
      // The tenth line is full: this word and the ones after it are not shown, so no
      // later, shorter word closes the gap.
      if (current + 1 == kMaxLines)
        break;
      line = &lines_[static_cast<std::size_t>(++current)];
    }
    line->append(word);
    line->push_back(' ');
    linesInUse_ = current + 1;
  }
  if (number != count && linesInUse_ < kMaxLines) {
    std::string& ninth = lines_[kMaxLines - 2];
    ninth += MessageWithPlaceholder(kMsgTipNumber, "nnn",
                                    std::to_string(number) + "/" + std::to_string(count - 1));
    linesInUse_ = kMaxLines - 1;
  }
  if (window_ != nullptr)
    window_->Invalidate(controlId_);
}

// The longest start of text that is at most room pixels wide in the current font.
static std::string FittingStart(DrawingContext& dc, const std::string& text, int room) {
  if (dc.TextExtent(text) <= room)
    return text;
  // Bisection over the length keeps the measuring to a few calls per line.
  std::size_t fits = 0;
  std::size_t tooLong = text.size();
  while (tooLong - fits > 1) {
    const std::size_t middle = fits + (tooLong - fits) / 2;
    if (dc.TextExtent(text.substr(0, middle)) <= room)
      fits = middle;
    else
      tooLong = middle;
  }
  return text.substr(0, fits);
}

void StartupTip::Paint(int /*controlId*/, DrawingContext& dc) {
  const int width = dc.Width();
  const int height = dc.Height();
  dc.FillRect(0, 0, width, height, kBackgroundColour);
  dc.FillRect(0, 0, kBandWidth, height, kBandColour);
  dc.DrawProgramIcon(kBandWidth / 2 - kProgramIconSize / 2, kIconTop);
  dc.FillRect(kBandWidth, kTitleHeight, width - kBandWidth, kRuleHeight, kBandColour);
  dc.SetFont(FontFamily::Serif, true, 22);
  dc.DrawText(kTextLeft, 5, GetMessageText(kMsgTipsHeading));
  dc.SetFont(FontFamily::Sans, false, kLineHeight);
  const int room = width - kRightMargin - kTextLeft;
  for (int i = 0; i < linesInUse_; ++i)
    dc.DrawText(kTextLeft, kFirstLineTop + kLineHeight * i,
                FittingStart(dc, lines_[static_cast<std::size_t>(i)], room));
}

// ---- TipsDialog ----

TipsDialog::TipsDialog(BaseDialog& mainDialog, DialogWindow* parent)
    : main_(mainDialog), parent_(parent) {}

TipsDialog::~TipsDialog() {
  tip_.Attach(nullptr, 0);
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

int TipsDialog::RunModal() {
  window_ = main_.GetPlatform().CreateDialog(*FindDialogTemplate(kDialogTips), parent_);
  window_->SetEventHandler(this);
  OnInitDialog();
  const int result = window_->RunModal();
  tip_.Attach(nullptr, 0);
  window_.reset();
  // The tip shown and the start-up choice are kept now, not only when the program ends: a
  // program ended otherwise (the session closed, a signal) shows the next tip at its next
  // start all the same.
  main_.SaveSettings();
  return result;
}

void TipsDialog::OnInitDialog() {
  tip_.Attach(window_.get(), kTipsArea);
  // The tips in the interface language, as the main dialog's language left the tables.
  tips_.Clear();
  for (int i = 0; i < kTipEntries; ++i)
    tips_.Append(GetMessageText(kMsgFirstTip + i));
  ShowNextTip();
  SetLanguage(main_.GetLanguage());
  showOnStartup_ = main_.Settings().showTipsOnStartup;
  window_->SetCheck(kTipsShowOnStartup, showOnStartup_);
}

void TipsDialog::SetLanguage(int /*code*/) {
  // The tips dialog registers no tooltips; a language switch puts its dialog texts back.
  ApplyDialogTexts(window_.get(), kDialogTips);
}

int TipsDialog::GetTipNumber() const { return main_.Settings().lastTipNumber; }

void TipsDialog::ShowNextTip() {
  int number = GetTipNumber() + 1;
  // A stored number outside the list (an edited setting) starts again at the first tip.
  if (number > tips_.GetCount() || number < 1)
    number = 1;
  ShowTip(number);
}

void TipsDialog::ShowPreviousTip() {
  int number = GetTipNumber() - 1;
  if (number <= 0 || number > tips_.GetCount())
    number = tips_.GetCount();
  ShowTip(number);
}

void TipsDialog::ShowTip(int number) {
  const StringListEntry* entry = tips_.GetItem(number - 1);
  if (entry == nullptr)
    return;
  main_.Settings().lastTipNumber = number;
  tip_.SetTip(entry->text.GetText(), number, tips_.GetCount());
}

bool TipsDialog::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr)
    return true;
  if (event == DialogEvent::CloseRequest || event == DialogEvent::Cancel ||
      (event == DialogEvent::Click && controlId == kTipsClose)) {
    window_->EndModal(kTipsClose);
    return true;
  }
  if (event != DialogEvent::Click)
    return true;
  switch (controlId) {
    case kTipsShowOnStartup:
      showOnStartup_ = window_->GetCheck(kTipsShowOnStartup);
      main_.Settings().showTipsOnStartup = showOnStartup_;
      break;
    case kTipsPrevious:
      ShowPreviousTip();
      break;
    case kTipsNext:
      ShowNextTip();
      break;
    default:
      break;
  }
  return true;
}
