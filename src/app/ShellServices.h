#pragma once

class LogErrorHandler;
class TextFile;

// What the application shell gives the conversion engine: the status output that the
// handler's callbacks feed, and the run log.

// The message and diagnostic callback: each text goes to the status window while its window
// exists (the desktop program), else to standard error as one line (standard output may
// carry the document).
void LogToStatusWindow(const char* text);

// Writes text and a line end to standard error, the bytes a terminal acts on escaped
// (MakeShowableMessage), as the console program writes its messages.
void WriteToStandardError(const char* text);

// Opens the log file name for writing, reports "Generating log file <name>" through the
// handler's diagnostic stream and attaches the file (and its name) to the handler.
// 0 when the log cannot be opened (nothing is attached).
[[nodiscard]] int OpenRunLog(LogErrorHandler& handler, TextFile& log, const char* name);
// Detaches the log from the handler, then closes it: the log, written under a temporary name,
// takes its own. 0 when it could not (a write failed, or the name is a file the run read:
// TextFile::FinishReplacement, whose reason the log keeps).
int CloseRunLog(LogErrorHandler& handler, TextFile& log);
