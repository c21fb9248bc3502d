#include "policy/ErrorHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "text/CharacterUtils.h"
#include "text/TextFile.h"

ErrorHandler::ErrorHandler() { ErrorHandler::Init(); }

ErrorHandler::~ErrorHandler() = default;

void ErrorHandler::SetLevel(int level) { level_ = level; }

void ErrorHandler::SetSuppression(int enabled, int url, int info, int warning, int programError,
                                  int tagError) {
  enabled_ = enabled;
  suppressUrl_ = url;
  suppressInfo_ = info;
  suppressWarning_ = warning;
  suppressProgramError_ = programError;
  suppressTagError_ = tagError;
}

void ErrorHandler::SetMessageCallback(MessageCallback callback) {
  messageCallback_ = std::move(callback);
}

void ErrorHandler::SetDiagnosticCallback(MessageCallback callback) {
  diagnosticCallback_ = std::move(callback);
}

void ErrorHandler::SetMessageText(const char* text) { messageText_.Assign(text); }

void ErrorHandler::AppendMessageText(const char* text) {
  if (text != nullptr)
    messageText_.Append(text);
}

void ErrorHandler::CopySettings(const ErrorHandler& other) {
  Init();
  messageCallback_ = other.messageCallback_;
  diagnosticCallback_ = other.diagnosticCallback_;
  level_ = other.level_;
  enabled_ = other.enabled_;
  progressUnfiltered_ = other.progressUnfiltered_;
  suppressUrl_ = other.suppressUrl_;
  suppressInfo_ = other.suppressInfo_;
  suppressWarning_ = other.suppressWarning_;
  suppressProgramError_ = other.suppressProgramError_;
  suppressTagError_ = other.suppressTagError_;
}

void ErrorHandler::Init() {
  messageCallback_ = nullptr;
  diagnosticCallback_ = nullptr;
  level_ = 0;
  enabled_ = 1;
  progressUnfiltered_ = false;
  suppressUrl_ = 0;
  suppressInfo_ = 0;
  suppressWarning_ = 0;
  suppressProgramError_ = 0;
  suppressTagError_ = 0;
}

void ErrorHandler::ReportBuffer(int level) { Report(messageText_.GetText(), level); }

// One character of a message: a valid UTF-8 sequence or a single byte, and whether a terminal
// would act on it rather than show it: the C0 controls but tab and line feed, DEL, and the C1
// controls (U+0080 to U+009F, and the bytes 0x80-0x9F outside a UTF-8 sequence, which a
// terminal of eight-bit controls takes as such).
struct MessageUnit {
  int length;
  bool control;
};

static MessageUnit UnitAt(const unsigned char* at, std::size_t left) {
  const unsigned char c = at[0];
  if (c < 0x80)
    return {1, (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F};
  int codePoint = 0;
  const int used = DecodeUtf8Sequence(at, static_cast<int>(std::min<std::size_t>(left, 4)), codePoint);
  if (used > 0)
    return {used, codePoint >= 0x80 && codePoint <= 0x9F};
  return {1, c <= 0x9F};
}

bool IsShowableMessage(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t length = std::strlen(text);
  if (length > kMaxShownMessage)
    return false;
  for (std::size_t i = 0; i < length;) {
    const MessageUnit unit = UnitAt(bytes + i, length - i);
    if (unit.control)
      return false;
    i += static_cast<std::size_t>(unit.length);
  }
  return true;
}

void MakeShowableMessage(const char* text, TextString& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t length = std::strlen(text);
  out.SetEmpty();
  for (std::size_t i = 0; i < length;) {
    const MessageUnit unit = UnitAt(bytes + i, length - i);
    const int shown = unit.control ? 4 * unit.length : unit.length;
    // Cut between characters, never inside a UTF-8 sequence or an escape, so that the text
    // and its "..." take kMaxShownMessage bytes at most.
    if (static_cast<std::size_t>(out.GetLength() + shown) > kMaxShownMessage - 3) {
      out.Append("...");
      return;
    }
    if (!unit.control) {
      out.AppendBytes(text + i, unit.length);
      i += static_cast<std::size_t>(unit.length);
      continue;
    }
    for (int k = 0; k < unit.length; ++k, ++i) {
      const char escape[4] = {'\\', 'x', kHex[bytes[i] >> 4], kHex[bytes[i] & 0xF]};
      out.AppendBytes(escape, 4);
    }
  }
}

// The text as it may be shown: ReportBuffer and DiagnoseBuffer hand in the handler's own
// buffer, which is then only rewritten when it is not showable as it is.
static void StoreText(TextString& store, const char* text) {
  if (IsShowableMessage(text)) {
    if (text != store.GetText())
      store.Assign(text);
    return;
  }
  TextString showable;
  MakeShowableMessage(text, showable);
  store = std::move(showable);
}

// The kinds a message names, earliest first where one holds another ("TAG ERROR: " holds
// "ERROR: ").
static constexpr std::string_view kMessageMarkers[] = {
    "PROGRAM ERROR: ", "UNSUPPORTED CASE: ", "TAG ERROR: ", "ERROR: ", "WARNING: ", "INFO: ",
    "POLICY: ", "SESSION: ", "URL: ", "Policy calculation: ", "Policy Calculation: ",
};

// The marker of the kind text names: the one that stands first in it; empty when none does.
static std::string_view MarkerOf(std::string_view text) {
  std::string_view marker;
  std::size_t first = std::string_view::npos;
  for (const std::string_view candidate : kMessageMarkers) {
    const std::size_t at = text.find(candidate);
    if (at < first) {
      first = at;
      marker = candidate;
    }
  }
  return marker;
}

// A file the user named that could not be used ("** Failed to open styles file x ***", a
// policy include refused): framed in stars, of no other kind.
static bool IsFileFailure(std::string_view text) {
  return MarkerOf(text).empty() && text.size() > 7 && text.ends_with(" ***") &&
         text.find("** ") != std::string_view::npos;
}

void ErrorHandler::CountReport(const TextString& text) {
  const std::string_view bytes(text.GetText(), static_cast<std::size_t>(text.GetLength()));
  if (bytes.find("PROGRAM ERROR") != std::string_view::npos)
    ++programErrors_;
  if (MarkerOf(bytes) == "ERROR: " || IsFileFailure(bytes))
    ++errors_;
}

void ErrorHandler::Report(const char* text, int level) {
  StoreText(messageText_, text);
  CountReport(messageText_);
  // Both tests always run, in this order (a derived test may watch them).
  const int below = IsBelowLevel(level);
  const int suppressed = IsSuppressed(messageText_);
  if (below != 0 || suppressed != 0)
    return;
  ShowMessage(messageText_.GetText());
}

void ErrorHandler::DiagnoseBuffer() { Diagnostic(messageText_.GetText()); }

bool ErrorHandler::AcceptDiagnostic(const char* text) {
  if (level_ <= 0 && !progressUnfiltered_)
    return false;
  StoreText(messageText_, text);
  return IsSuppressed(messageText_) == 0 && (enabled_ != 0 || progressUnfiltered_);
}

void ErrorHandler::Diagnostic(const char* text) {
  if (!AcceptDiagnostic(text))
    return;
  ShowDiagnostic(messageText_.GetText());
}

// The bytes of text ending just before end equal marker, ASCII letters in either case. The
// markers are written in capitals.
static bool EndsWithMarker(const char* text, std::size_t end, std::string_view marker) {
  if (end < marker.size())
    return false;
  const char* at = text + (end - marker.size());
  for (std::size_t i = 0; i < marker.size(); ++i) {
    const auto c = static_cast<unsigned char>(at[i]);
    const int upper = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    if (upper != static_cast<unsigned char>(marker[i]))
      return false;
  }
  return true;
}

int ErrorHandler::IsSuppressed(const TextString& text) const {
  // The marker may stand anywhere ("Line 12 - INFO: ..."). Every marker ends in a colon, so
  // only the colons of the text are tried, each against the words of the kinds turned off.
  if (suppressUrl_ == 0 && suppressInfo_ == 0 && suppressWarning_ == 0 &&
      suppressProgramError_ == 0 && suppressTagError_ == 0)
    return 0;
  const struct {
    int flag;
    std::string_view words;  // the marker without its colon
  } filters[] = {
      {suppressUrl_, "URL"},
      {suppressInfo_, "INFO"},
      {suppressWarning_, "WARNING"},
      {suppressProgramError_, "PROGRAM ERROR"},
      {suppressTagError_, "TAG ERROR"},
  };
  const char* bytes = text.GetText();
  const auto length = static_cast<std::size_t>(text.GetLength());
  for (std::size_t from = 0; from < length;) {
    const void* hit = std::memchr(bytes + from, ':', length - from);
    if (hit == nullptr)
      return 0;
    const auto colon = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
    for (const auto& filter : filters) {
      if (filter.flag != 0 && EndsWithMarker(bytes, colon, filter.words))
        return 1;
    }
    from = colon + 1;
  }
  return 0;
}

int ErrorHandler::IsBelowLevel(int level) const {
  if (level < 10 - level_)
    return 1;
  return enabled_ == 0 ? 1 : 0;
}

static void WriteLineTo(std::FILE* stream, const char* text) {
  std::fputs(text, stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void ErrorHandler::ShowMessage(const char* text) const {
  if (messageCallback_) {
    messageCallback_(text);
    return;
  }
  WriteLineTo(stderr, text);
}

void ErrorHandler::ShowUnfiltered(const char* text, std::FILE* console) const {
  if (messageCallback_) {
    messageCallback_(text);
    return;
  }
  WriteLineTo(console, text);
}

void ErrorHandler::ShowDiagnostic(const char* text) const {
  if (diagnosticCallback_) {
    diagnosticCallback_(text);
    return;
  }
  WriteLineTo(stdout, text);
}

// ---- LogErrorHandler ----

LogErrorHandler::LogErrorHandler() { LogErrorHandler::Init(); }

// The log file belongs to whoever opened it: it is forgotten, not closed.
LogErrorHandler::~LogErrorHandler() = default;

int LogErrorHandler::SetLogFileName(const char* name) {
  logFileName_.Assign(name);
  return 1;
}

int LogErrorHandler::SetLogFile(TextFile* file) {
  logFile_ = file;
  return 1;
}

void LogErrorHandler::Init() {
  ErrorHandler::Init();
  logFileName_.SetEmpty();
  logFile_ = nullptr;
  repeats_ = Repeats();
  shownTexts_.clear();
}

void LogErrorHandler::Report(const char* text, int level) {
  if (text == nullptr)
    return;
  StoreText(messageText_, text);
  CountReport(messageText_);
  const int below = IsBelowLevel(level);
  // Neither logged nor shown, whatever its kind.
  if (below != 0 && logFile_ == nullptr)
    return;
  if (IsSuppressed(messageText_) != 0)
    return;
  if (HoldsBack(messageText_, below == 0))
    return;
  // The log keeps every message of a shown kind, whatever its level or the display flag.
  if (logFile_ != nullptr)
    WriteLogLine(messageText_.GetText());
  if (below != 0)
    return;
  ShowMessage(messageText_.GetText());
}

static std::string_view View(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameMessageKind(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && IsDigit(a[i])) ++i;
      while (j < b.size() && IsDigit(b[j])) ++j;
      continue;
    }
    if (a[i] != b[j])
      return false;
    ++i;
    ++j;
  }
  return i == a.size() && j == b.size();
}

bool LogErrorHandler::HoldsBack(const TextString& text, bool shown) {
  if (!repeatBound_)
    return false;
  const std::string_view view = View(text);
  // The same message again (the same text about the same line) says nothing new.
  if (!shownTexts_.insert(std::hash<std::string_view>{}(view)).second)
    return true;
  if (shownTexts_.size() >= kRememberedMessages)
    shownTexts_.clear();
  if (repeats_.run > 0 && SameMessageKind(view, View(repeats_.last))) {
    ++repeats_.run;
    if (repeats_.run <= kShownOfAKind) {
      repeats_.last.Assign(text);
      return false;
    }
    ++repeats_.held;
    repeats_.heldText.Assign(text);
    repeats_.shown = repeats_.shown || shown;
    repeats_.logged = repeats_.logged || logFile_ != nullptr;
    return true;
  }
  EndRun();
  repeats_.last.Assign(text);
  repeats_.run = 1;
  return false;
}

void LogErrorHandler::EndRepeats() {
  EndRun();
  shownTexts_.clear();
}

void LogErrorHandler::EndRun() {
  Repeats ended = std::move(repeats_);
  repeats_ = Repeats();
  if (ended.held == 0)
    return;
  // One message left out takes no more room than the line that would count it.
  if (ended.held == 1) {
    if (ended.logged && logFile_ != nullptr)
      WriteLogLine(ended.heldText.GetText());
    if (ended.shown)
      ShowMessage(ended.heldText.GetText());
    return;
  }
  const std::string_view marker = MarkerOf(View(ended.last));
  TextString summary;
  summary.AppendBytes(marker.data(), static_cast<int>(marker.size()));
  summary.Append(std::to_string(ended.held).c_str());
  summary.Append(" more messages like the one above were left out");
  if (ended.logged && logFile_ != nullptr)
    WriteLogLine(summary.GetText());
  if (ended.shown)
    ShowMessage(summary.GetText());
}

void LogErrorHandler::Diagnostic(const char* text) {
  if (text == nullptr)
    return;
  EndRepeats();
  if (!AcceptDiagnostic(text))
    return;
  if (logFile_ != nullptr)
    WriteLogLine(messageText_.GetText());
  ShowDiagnostic(messageText_.GetText());
}

int LogErrorHandler::IsDiscarded(int level) const {
  return logFile_ == nullptr && IsBelowLevel(level) != 0 ? 1 : 0;
}

int LogErrorHandler::IsLogOpen() const {
  if (logFile_ == nullptr)
    return 0;
  return logFile_->IsOpen() ? 1 : 0;
}

int LogErrorHandler::WriteLogLine(const char* text) {
  if (IsLogOpen() == 0)
    return 0;
  return logFile_->WriteText(text) ? 1 : 0;
}
