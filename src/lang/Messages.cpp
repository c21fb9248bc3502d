/*
 * Shows message-table texts in warning boxes with an OK button, the caption also looked up by
 * index.
 */
#include "lang/Messages.h"

#include "lang/InterfaceTexts.h"
#include "platform/DesktopPlatform.h"

void ShowMessageText(DesktopPlatform& platform, int textIndex, int captionIndex) {
  ShowMessageText(platform, GetMessageText(textIndex), captionIndex);
}

void ShowMessageText(DesktopPlatform& platform, const std::string& text, int captionIndex) {
  platform.ShowMessageBox(text, GetMessageText(captionIndex), MessageIcon::Warning,
                          MessageButtons::Ok);
}

std::string ReplaceBoxLineBreaks(std::string text) {
  // Drops the "\r" of each "\n\r", so "a\n\rb" becomes "a\nb"; the search resumes after the kept
  // line feed.
  for (std::size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 1))
    text.erase(at + 1, 1);
  return text;
}
