/*
 * Sends engine text to the global status window while it exists, or else to standard error. It
 * also opens and closes the run log that a LogErrorHandler writes to. CloseRunLog detaches the
 * handler first, and is meant for the file that OpenRunLog attached.
 */
#include "app/ShellServices.h"

#include <cstdio>

#include "app/StatusDialog.h"
#include "policy/ErrorHandler.h"
#include "text/TextFile.h"

void LogToStatusWindow(const char* text) {
  if (text == nullptr)
    return;
  StatusDialog& status = GlobalStatusWindow();
  if (status.Exists()) {
    status.AppendStatusLines(text);
    return;
  }
  WriteToStandardError(text);
}

void WriteToStandardError(const char* text) {
  if (text == nullptr)
    return;
  TextString showable;
  // Text that fails the check is copied, escaped, into showable, which must stay alive until the
  // fputs below.
  if (!IsShowableMessage(text)) {
    MakeShowableMessage(text, showable);
    text = showable.GetText();
  }
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int OpenRunLog(LogErrorHandler& handler, TextFile& log, const char* name) {
  if (name == nullptr || name[0] == '\0')
    return 0;
  if (!log.OpenForWrite(name, 0, 0))
    return 0;
  TextString progress("Generating log file ");
  progress.Append(name);
  handler.Diagnostic(progress.GetText());
  handler.SetLogFile(&log);
  handler.SetLogFileName(name);
  return 1;
}

int CloseRunLog(LogErrorHandler& handler, TextFile& log) {
  // The log gets the count of a run of messages left out before it closes.
  handler.EndRepeats();
  // Detached first, so no message reaches a closed file.
  handler.SetLogFile(nullptr);
  // A log that is not being written under a temporary name is just closed, and this counts as
  // written.
  if (!log.IsReplacing()) {
    log.CloseAll();
    return 1;
  }
  return log.FinishReplacement(true) == TextFile::Replacement::kReplaced ? 1 : 0;
}
