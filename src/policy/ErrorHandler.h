#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "text/TextString.h"

class TextFile;

// Longest message shown, in bytes; a longer one (it quotes the input) is cut to this length,
// its last three bytes "...".
inline constexpr std::size_t kMaxShownMessage = 1000;
// True when text can be shown as it is: not longer than kMaxShownMessage and free of the
// bytes a terminal acts on (control characters other than tab and line feed, DEL, and the
// C1 controls, in UTF-8 form or as single bytes 0x80-0x9F outside a UTF-8 sequence), which
// a crafted input could quote into a message.
bool IsShowableMessage(const char* text);
// out = text with each byte of such a character written as "\xNN" (capital hex digits), cut
// between characters with "..." appended where it would grow beyond kMaxShownMessage bytes.
void MakeShowableMessage(const char* text, TextString& out);

// Receives one message or diagnostic text (never null). Installed by the user interface;
// an empty callback means console output.
using MessageCallback = std::function<void(const char*)>;

// The end of every message of a conversion: decides whether a text is shown (by its level
// and by the kind named in it) and where it goes (the installed callback, else the console).
// It knows nothing of policies: the caller copies the message policies in with SetLevel and
// SetSuppression before each message. Nothing here fails.
class ErrorHandler {
 public:
  // Set up as Init does.
  ErrorHandler();
  virtual ~ErrorHandler();

  // ---- Settings ----
  // The "Error reporting level": a message of level L is dropped when L < 10 - level.
  void SetLevel(int level);
  // The "Display messages" flag (0 drops everything shown) and the five kind filters.
  void SetSuppression(int enabled, int url, int info, int warning, int programError,
                      int tagError);
  // An empty callback restores console output.
  void SetMessageCallback(MessageCallback callback);
  void SetDiagnosticCallback(MessageCallback callback);
  // On, progress lines pass whatever the reporting level and the "Display messages" flag: a
  // window that shows a run's progress keeps showing each file's start and each pass when the
  // messages are filtered. A progress line marked as a kind ("INFO: ...") still obeys its
  // kind's filter. Off by default, as the console program has it.
  void SetProgressUnfiltered(bool on) { progressUnfiltered_ = on; }
  // Compose a message in the handler's own text, then send it with ReportBuffer or
  // DiagnoseBuffer. A null text counts as empty.
  void SetMessageText(const char* text);
  void AppendMessageText(const char* text);

  int GetLevel() const { return level_; }
  int IsEnabled() const { return enabled_; }
  // The last text handed to Report or Diagnostic (or composed with SetMessageText).
  const TextString& GetMessageText() const { return messageText_; }
  // How many reports named a "PROGRAM ERROR", shown or not: a fault of the program that may
  // have marred its output. Counted over the handler's life; Init leaves the count.
  int GetProgramErrorCount() const { return programErrors_; }
  // How many reports were of the kind "ERROR: " (a failure of input, output or files: the
  // first kind the text names, after a place such as "Line 12 - "), or told of a file the user
  // named that could not be used (a text of no other kind framed as "** ... ***": a styles
  // file, link dictionary, text-command file or policy include missing or refused), shown or
  // not. A run or a conversion that reported one did not do all it was asked. Init leaves the
  // count.
  int GetErrorCount() const { return errors_; }

  // ---- Virtual operations ----
  // Init, then the callbacks, level, enabled flag and suppression flags of other
  // (not its message text nor, for a log handler, its log).
  virtual void CopySettings(const ErrorHandler& other);
  // No callbacks, level 0, enabled, no suppression.
  virtual void Init();
  // Report(message text, level).
  virtual void ReportBuffer(int level);
  // Shows text unless it is below the level or suppressed: through the message callback,
  // else on standard error with a newline. The text, made showable (MakeShowableMessage)
  // when it is not, becomes the message text; the log receives the same.
  virtual void Report(const char* text, int level);
  // Diagnostic(message text).
  virtual void DiagnoseBuffer();
  // A progress line: only when the level is above 0, the kind is not suppressed and display
  // is on; through the diagnostic callback, else on standard output with a newline.
  virtual void Diagnostic(const char* text);
  // Non-zero when a suppression flag is on and its marker ("URL:", "INFO:", "WARNING:",
  // "PROGRAM ERROR:", "TAG ERROR:") occurs anywhere in the text, case ignored.
  virtual int IsSuppressed(const TextString& text) const;
  // 1 when a message of this level must not be shown (below the reporting level, or display
  // is off).
  virtual int IsBelowLevel(int level) const;

  // Shows a line that no filter applies to (a line of the session before policies exist, a
  // trace): through the message callback when one is installed (the desktop's status
  // window), else with a newline on the console stream given.
  void ShowUnfiltered(const char* text, std::FILE* console) const;

 protected:
  // Shows a message that passed the filter: callback or standard error.
  void ShowMessage(const char* text) const;
  // Shows a diagnostic that passed the filter: callback or standard output.
  void ShowDiagnostic(const char* text) const;
  // Steps 1 and 2 of a diagnostic: stores the text and tells whether it goes on.
  bool AcceptDiagnostic(const char* text);
  // Counts the message text of a report.
  void CountReport(const TextString& text);

  MessageCallback messageCallback_;
  MessageCallback diagnosticCallback_;
  TextString messageText_;
  int level_ = 0;
  int enabled_ = 1;
  bool progressUnfiltered_ = false;
  int suppressUrl_ = 0;
  int suppressInfo_ = 0;
  int suppressWarning_ = 0;
  int suppressProgramError_ = 0;
  int suppressTagError_ = 0;
  int programErrors_ = 0;
  int errors_ = 0;
};

// Of a run of messages of one kind in a row (texts equal but for their numbers, such as the
// line a message names), this many are shown; the rest are counted, and one line says how
// many were left out when the run ends.
inline constexpr int kShownOfAKind = 5;
// A message equal to one shown before (the same text about the same line) is not shown
// again; this many texts are remembered, then forgotten at once, and all of them when the
// repeats end (EndRepeats).
inline constexpr std::size_t kRememberedMessages = 4096;

// True when a and b are equal but for the digits of their numbers: each run of digits in one
// stands for any run of digits in the other.
bool SameMessageKind(std::string_view a, std::string_view b);

// The handler of the conversion context: as ErrorHandler, and also copies into a log file
// every message that no suppression flag matches, whatever its level or the display flag.
// The programs bound repeated messages (SetRepeatBound), in the log and on display alike:
// what a user reads says each thing once.
// The log file is not owned: whoever opens it closes it and detaches it with
// SetLogFile(nullptr) first (CloseRunLog ends the run of messages first).
class LogErrorHandler : public ErrorHandler {
 public:
  LogErrorHandler();
  ~LogErrorHandler() override;

  // Kept for the user interface; the handler never opens a file by this name. Returns 1.
  int SetLogFileName(const char* name);
  // Attaches (or with null detaches) the open log. Returns 1.
  int SetLogFile(TextFile* file);
  const TextString& GetLogFileName() const { return logFileName_; }
  TextFile* pGetLogFile() const { return logFile_; }

  // Also forgets the log name and file (without closing the file).
  void Init() override;
  // A null text does nothing.
  void Report(const char* text, int level) override;
  // A null text does nothing; an accepted diagnostic also goes to the log. A diagnostic ends
  // the run of messages before it.
  void Diagnostic(const char* text) override;
  // Switches the bound of repeated messages on or off (off at construction; Init leaves it):
  // with it on, a text shown before is not shown again and a run of one kind is cut at
  // kShownOfAKind, until EndRepeats. Off, every message goes out as it comes, as the parts of
  // the engine raise them.
  void SetRepeatBound(bool on) { repeatBound_ = on; }
  // Ends the run of messages of one kind: when some of it were left out, one line of the
  // run's kind says how many ("INFO: 6 more messages like the one above were left out"),
  // wherever the run's messages went. The next message starts a run of its own, and a text
  // shown before may be shown again. Called where a conversion or a run ends.
  void EndRepeats();
  // 1 when Report at this level neither logs nor shows any text: no log is attached and the
  // level is below the reporting level (or display is off). A caller may then skip composing
  // the message; the handler's message text is then left as it was.
  int IsDiscarded(int level) const;
  // 1 when a log file is attached and open.
  virtual int IsLogOpen() const;
  // Writes text as one line of the log; the write's result, or 0 when no log is open.
  virtual int WriteLogLine(const char* text);

 private:
  // True when text (passing the filter, shown when shown) is left out: shown before, or one
  // more of the run of messages of its kind; otherwise it starts or goes on with that run.
  bool HoldsBack(const TextString& text, bool shown);
  // EndRepeats without forgetting the texts shown.
  void EndRun();

  // The run of messages of one kind that the last message belongs to.
  struct Repeats {
    TextString last;  // the last message of the run that went out
    int run = 0;      // messages of the run so far
    long long held = 0;   // messages of the run left out
    TextString heldText;  // the last of them
    bool shown = false;   // a held message would have been shown
    bool logged = false;  // a held message would have gone to the log
  };

  TextString logFileName_;
  TextFile* logFile_ = nullptr;
  bool repeatBound_ = false;
  Repeats repeats_;
  std::unordered_set<std::size_t> shownTexts_;  // hashes of the texts that went out
};
