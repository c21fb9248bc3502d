/*
 * Tests the error handler's filters and routes. A text passes a level filter and a marker filter
 * (URL, INFO, WARNING, PROGRAM ERROR, TAG ERROR), then goes to the message or diagnostic callback,
 * or to stderr or stdout when no callback is set, and also to an optional log file. The tests also
 * cover escaping of control bytes, cutting of long texts, and the repeat bound that folds a run of
 * one kind of message into a count. Capture takes the place of both callbacks and the log, so each
 * route can be checked as a list of strings.
 */
#include "policy/ErrorHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/StringList.h"
#include "text/TextFile.h"

namespace {

// Collects what reaches the callbacks and the log of one handler.
struct Capture {
  std::vector<std::string> messages;
  std::vector<std::string> diagnostics;
  // Log lines land here through the TextFile sink, and Log() joins them for comparison.
  StringList logLines;
  TextFile log;

  // Duplicates are allowed so that the same line logged twice stays twice; the control-byte test
  // expects the shown text and a "|" and the shown text again.
  Capture() { logLines.SetDuplicatesAllowed(true); }

  void Install(ErrorHandler& handler) {
    handler.SetMessageCallback([this](const char* text) { messages.emplace_back(text); });
    handler.SetDiagnosticCallback([this](const char* text) { diagnostics.emplace_back(text); });
  }
  void AttachLog(LogErrorHandler& handler) {
    log.SetSink(&logLines);
    // ASSERT_TRUE inside a void helper stops only AttachLog, so a test whose log failed to open
    // goes on and fails later on an empty Log().
    ASSERT_TRUE(log.OpenForWrite("log", 0, 0));
    handler.SetLogFile(&log);
  }
  std::string Log() const {
    TextString joined;
    // Lines are joined with "|", so "a" and "b" read as "a|b", and no line reads as the empty
    // string.
    logLines.Join(joined, "|");
    return joined.GetText();
  }
};

struct LevelCase {
  int reportingLevel;
  int messageLevel;
  bool shown;
};

// A message is shown only when its level is at least 10 minus the reporting level. With reporting
// level 7, level 2 is below 3 and dropped, and level 3 is shown.
TEST(ErrorHandler, DropsMessagesBelowTenMinusReportingLevel) {
  // The edges are reporting 0, which needs level 10, and reporting 10, which takes level 0 but not
  // -1.
  constexpr LevelCase kCases[] = {
      {5, 4, false}, {5, 5, true},  {5, 10, true}, {0, 9, false}, {0, 10, true},
      {10, 0, true}, {10, -1, false}, {7, 2, false}, {7, 3, true},
  };
  for (const LevelCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "reporting " << c.reportingLevel << " message "
                                    << c.messageLevel);
    LogErrorHandler handler;
    Capture capture;
    capture.Install(handler);
    handler.SetLevel(c.reportingLevel);
    handler.Report("ERROR: something", c.messageLevel);
    EXPECT_EQ(capture.messages.size(), c.shown ? 1u : 0u);
    // IsBelowLevel answers 1 exactly for the levels that were dropped.
    EXPECT_EQ(handler.IsBelowLevel(c.messageLevel), c.shown ? 0 : 1);
  }
}

struct KindCase {
  const char* text;
  int flagIndex;  // which of the five flags is on (-1: none)
  bool suppressed;
};

TEST(ErrorHandler, SuppressesByMarkerAnywhereIgnoringCase) {
  // flagIndex picks the SetSuppression argument after the enable flag: 0 URL, 1 INFO, 2 WARNING, 3
  // PROGRAM ERROR, 4 TAG ERROR. The cases show a marker must be the whole word run, with single
  // blanks, followed at once by a colon, in any case and at any place in the text.
  constexpr KindCase kCases[] = {
      {"URL: http://x", 0, true},
      {"Line 12 - info: in the middle", 1, true},
      {"INFO: plain", 1, true},
      {"INFO without colon", 1, false},
      {"WARNING: doubtful", 2, true},
      {"PROGRAM ERROR: FC::Method", 3, true},
      {"TAG ERROR: bad tag", 4, true},
      {"ERROR: not a tag error", 4, false},
      {"INFO: flag off", 2, false},
      {"WARNING: nothing on", -1, false},
      // Only the colon closes a marker, and the marker may stand at either end.
      {"url:", 0, true},
      {"see xUrL: and more", 0, true},
      {"::URL:", 0, true},
      {"URL", 0, false},
      {"UR:L: split", 0, false},
      {"URL :", 0, false},
      {"RL:", 0, false},
      {"Program Error:", 3, true},
      {"PROGRAM  ERROR: two blanks", 3, false},
      {"TAG ERROR: other kind", 3, false},
      {"a: b: warning:", 2, true},
  };
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(c.text);
    LogErrorHandler handler;
    int flags[5] = {0, 0, 0, 0, 0};
    if (c.flagIndex >= 0)
      flags[c.flagIndex] = 1;
    // The first argument turns display on; the five after it switch off the marker kinds in the
    // order above.
    handler.SetSuppression(1, flags[0], flags[1], flags[2], flags[3], flags[4]);
    EXPECT_EQ(handler.IsSuppressed(TextString(c.text)) != 0, c.suppressed);

    Capture capture;
    capture.Install(handler);
    capture.AttachLog(handler);
    // Level 10 lets every message level through, so only the marker decides whether Report shows
    // the text.
    handler.SetLevel(10);
    handler.Report(c.text, 10);
    // A suppressed kind reaches neither the callback nor the log.
    EXPECT_EQ(capture.messages.size(), c.suppressed ? 0u : 1u);
    // Log() is empty exactly when nothing was written, because the handler is new for each case.
    EXPECT_EQ(capture.Log().empty(), c.suppressed);
  }
}

// Only suppression keeps a message out of the log; a level below the threshold or display turned
// off hides it from the callback only.
TEST(LogErrorHandler, LogKeepsEveryUnsuppressedMessageWhateverLevelOrDisplay) {
  LogErrorHandler handler;
  Capture capture;
  capture.Install(handler);
  capture.AttachLog(handler);
  handler.SetLevel(5);
  // Display on, with INFO suppressed.
  handler.SetSuppression(1, 0, 1, 0, 0, 0);
  handler.Report("ERROR: low level", 1);    // below the level: log only
  handler.Report("INFO: suppressed", 10);  // suppressed: nowhere
  // The first argument 0 turns display off while INFO stays suppressed.
  handler.SetSuppression(0, 0, 1, 0, 0, 0);
  handler.Report("ERROR: display off", 10);  // display off: log only
  handler.SetSuppression(1, 0, 1, 0, 0, 0);
  handler.Report("ERROR: shown", 10);
  EXPECT_EQ(capture.Log(), "ERROR: low level|ERROR: display off|ERROR: shown");
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0], "ERROR: shown");
}

// enabled is the display flag passed as the first SetSuppression argument.
struct DiscardCase {
  int reportingLevel;
  int enabled;
  bool withLog;
  int messageLevel;
  bool discarded;
};

// A discarded level reaches neither the callback nor the log, whatever the text, and its text
// still becomes the handler's message text.
TEST(LogErrorHandler, DiscardsLevelsNeitherShownNorLogged) {
  // A text is discarded only when it would be neither shown nor logged. At reporting level 5,
  // message level 4 with no log is discarded, but with a log it is kept; display off with no log
  // discards even level 10.
  constexpr DiscardCase kCases[] = {
      {5, 1, false, 4, true},  {5, 1, false, 5, false}, {5, 1, true, 4, false},
      {5, 0, false, 10, true}, {5, 0, true, 10, false}, {10, 1, false, 0, false},
  };
  for (const DiscardCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "reporting " << c.reportingLevel << " enabled "
                                    << c.enabled << " log " << c.withLog << " message "
                                    << c.messageLevel);
    LogErrorHandler handler;
    Capture capture;
    capture.Install(handler);
    if (c.withLog)
      capture.AttachLog(handler);
    handler.SetLevel(c.reportingLevel);
    handler.SetSuppression(c.enabled, 0, 0, 0, 0, 0);
    // IsDiscarded is checked before Report, so it must judge from the level, the display flag and
    // the log alone.
    EXPECT_EQ(handler.IsDiscarded(c.messageLevel) != 0, c.discarded);
    handler.Report("ERROR: something", c.messageLevel);
    // Report stores the text as the message text even when it is discarded.
    EXPECT_STREQ(handler.GetMessageText().GetText(), "ERROR: something");
    const bool reached = !capture.messages.empty() || !capture.Log().empty();
    EXPECT_EQ(reached, !c.discarded);
  }
}

// Diagnostics differ from messages: at level 0, and also with display off, they reach neither the
// callback nor the log.
TEST(LogErrorHandler, DiagnosticsNeedAReportingLevelAboveZero) {
  LogErrorHandler handler;
  Capture capture;
  capture.Install(handler);
  capture.AttachLog(handler);
  handler.SetLevel(0);
  handler.Diagnostic("---- Making First Pass ----");
  EXPECT_TRUE(capture.diagnostics.empty());
  EXPECT_EQ(capture.Log(), "");

  handler.SetLevel(1);
  handler.Diagnostic("---- Making Second Pass ----");
  // Display off: unlike Report, this diagnostic is not logged either, as the single log line below
  // shows.
  handler.SetSuppression(0, 0, 0, 0, 0, 0);
  handler.Diagnostic("display off");
  handler.SetSuppression(1, 0, 1, 0, 0, 0);
  // Marker suppression applies to diagnostics too.
  handler.Diagnostic("INFO: suppressed");
  ASSERT_EQ(capture.diagnostics.size(), 1u);
  EXPECT_EQ(capture.diagnostics[0], "---- Making Second Pass ----");
  EXPECT_EQ(capture.Log(), "---- Making Second Pass ----");
  // Diagnostics never go through the message callback.
  EXPECT_TRUE(capture.messages.empty());
}

// A plain ErrorHandler with no callbacks writes each text with a trailing newline, messages to
// stderr and diagnostics to stdout.
TEST(ErrorHandler, WithoutCallbacksMessagesGoToStderrAndDiagnosticsToStdout) {
  ErrorHandler handler;
  handler.SetLevel(5);
  // Both streams are captured before any output, so the dropped level-1 message can be shown to
  // reach neither.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  handler.Report("ERROR: to stderr", 10);
  handler.Report("ERROR: dropped", 1);
  handler.Diagnostic("progress");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ERROR: to stderr\n");
  EXPECT_EQ(out, "progress\n");
}

TEST(LogErrorHandler, NullTextsAreIgnored) {
  LogErrorHandler handler;
  Capture capture;
  capture.Install(handler);
  capture.AttachLog(handler);
  handler.SetLevel(10);
  // The message text is set first so that the test can show a null Report leaves it unchanged.
  handler.SetMessageText("kept");
  handler.Report(nullptr, 10);
  handler.Diagnostic(nullptr);
  EXPECT_TRUE(capture.messages.empty());
  EXPECT_TRUE(capture.diagnostics.empty());
  EXPECT_EQ(capture.Log(), "");
  EXPECT_STREQ(handler.GetMessageText().GetText(), "kept");
}

// SetMessageText and AppendMessageText build a text in the handler. ReportBuffer sends it as a
// message at the given level, and DiagnoseBuffer sends the same text as a diagnostic.
TEST(ErrorHandler, ReportBufferSendsTheComposedText) {
  LogErrorHandler handler;
  Capture capture;
  capture.Install(handler);
  handler.SetLevel(5);
  handler.SetMessageText("POLICY: Ignored - ");
  handler.AppendMessageText("line");
  // Appending null adds nothing.
  handler.AppendMessageText(nullptr);
  handler.ReportBuffer(10);
  handler.DiagnoseBuffer();
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0], "POLICY: Ignored - line");
  ASSERT_EQ(capture.diagnostics.size(), 1u);
  EXPECT_EQ(capture.diagnostics[0], "POLICY: Ignored - line");
}

// CopySettings takes the level, the suppression flags and both callbacks. It takes neither the log
// file, its name nor the message text.
TEST(LogErrorHandler, CopySettingsTakesFiltersAndCallbacksButNotTextOrLog) {
  LogErrorHandler source;
  Capture capture;
  capture.Install(source);
  capture.AttachLog(source);
  source.SetLogFileName("run.log");
  source.SetLevel(3);
  source.SetSuppression(1, 1, 0, 1, 0, 0);
  source.SetMessageText("source text");

  LogErrorHandler copy;
  copy.SetMessageText("own text");
  copy.CopySettings(source);
  EXPECT_EQ(copy.GetLevel(), 3);
  // The source's log file and name do not travel, so the copy reports as not open.
  EXPECT_EQ(copy.pGetLogFile(), nullptr);
  EXPECT_TRUE(copy.GetLogFileName().IsEmpty());
  EXPECT_EQ(copy.IsLogOpen(), 0);
  EXPECT_STREQ(copy.GetMessageText().GetText(), "own text");
  EXPECT_NE(copy.IsSuppressed(TextString("URL: x")), 0);
  EXPECT_NE(copy.IsSuppressed(TextString("WARNING: x")), 0);
  EXPECT_EQ(copy.IsSuppressed(TextString("INFO: x")), 0);
  copy.Report("ERROR: through the copied callback", 10);
  ASSERT_EQ(capture.messages.size(), 1u);
  // The copied callback reaches the source's capture, but nothing is logged, because the log stays
  // with the source.
  EXPECT_EQ(capture.Log(), "");  // the copy has no log

  // Init goes back to level 0, display on and no marker suppressed.
  copy.Init();
  EXPECT_EQ(copy.GetLevel(), 0);
  EXPECT_EQ(copy.IsEnabled(), 1);
  EXPECT_EQ(copy.IsSuppressed(TextString("URL: x")), 0);
}

TEST(LogErrorHandler, WritesNothingToAClosedOrMissingLog) {
  LogErrorHandler handler;
  // With no log set, WriteLogLine writes nothing and returns 0.
  EXPECT_EQ(handler.WriteLogLine("x"), 0);
  TextFile closed;
  // SetLogFile returns 1 for a file that is not open, and for null, yet writing still fails.
  EXPECT_EQ(handler.SetLogFile(&closed), 1);
  EXPECT_EQ(handler.IsLogOpen(), 0);
  EXPECT_EQ(handler.WriteLogLine("x"), 0);
  EXPECT_EQ(handler.SetLogFile(nullptr), 1);
}

}  // namespace

// A message that quotes input bytes reaches no terminal raw: control bytes (C0 but tab and
// line feed, DEL, C1 in UTF-8 or as a byte) show as \xNN, whatever the road (console,
// callback, log, the composed buffer), and a message longer than the limit is cut between
// characters.
TEST(ErrorHandler, ShowsControlBytesEscapedAndCutsLongQuotes) {
  // Three times the limit makes sure the quote is cut.
  const std::string longQuote(3 * kMaxShownMessage, 'q');
  // The two-byte UTF-8 letter takes bytes kMaxShownMessage - 4 and kMaxShownMessage - 3. A cut at
  // kMaxShownMessage - 3 bytes, before "...", would split it, so the whole letter is dropped and
  // only the 'a's are left.
  const std::string cutUtf8 = std::string(kMaxShownMessage - 4, 'a') + "\xC3\xA9 tail";
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // Each control byte becomes four characters, as in \x1B, with upper-case hex. Tab and the valid
  // letters stay as they are. For the long case, "WARNING: " is 9 bytes and the quote is kept to
  // kMaxShownMessage - 12 bytes, so with "..." the shown text is exactly kMaxShownMessage bytes.
  const Case cases[] = {
      {"plain", "ERROR: plain text\twith a tab", "ERROR: plain text\twith a tab"},
      {"escape sequence", "TAG ERROR: \x1B[2J\x1B]0;owned\x07", "TAG ERROR: \\x1B[2J\\x1B]0;owned\\x07"},
      {"carriage return, backspace, DEL", "a\rb\bc\x7F", "a\\x0Db\\x08c\\x7F"},
      {"UTF-8 C1 CSI, letters kept", "\xC2\x9B" "31m caf\xC3\xA9", "\\xC2\\x9B" "31m caf\xC3\xA9"},
      {"eight-bit CSI, Latin-1 letter kept", "a\x9B" "1m caf\xE9", "a\\x9B" "1m caf\xE9"},
      {"long", "WARNING: " + longQuote,
       "WARNING: " + longQuote.substr(0, kMaxShownMessage - 12) + "..."},
      {"cut before a character", cutUtf8, std::string(kMaxShownMessage - 4, 'a') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IsShowableMessage is true exactly when the text would be shown unchanged.
    EXPECT_EQ(IsShowableMessage(c.text.c_str()), c.text == c.shown);
    LogErrorHandler handler;
    Capture capture;
    capture.Install(handler);
    capture.AttachLog(handler);
    handler.SetLevel(10);
    handler.Report(c.text.c_str(), 10);
    // The same text goes through the composed buffer, so the callback gets it twice and the log
    // holds both copies.
    handler.SetMessageText(c.text.c_str());
    handler.ReportBuffer(10);
    ASSERT_EQ(capture.messages.size(), 2u);
    EXPECT_EQ(capture.messages[0], c.shown);
    EXPECT_EQ(capture.messages[1], c.shown);
    EXPECT_EQ(capture.Log(), c.shown + "|" + c.shown);

    // A handler without callbacks must apply the same escaping on stderr.
    ErrorHandler console;
    console.SetLevel(10);
    testing::internal::CaptureStderr();
    console.Report(c.text.c_str(), 10);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown + "\n");
  }
}

// Any run of digits stands for any other run, with any number of digits, but a run must meet a
// run. "INFO: 12" and "INFO: " differ, as do texts that differ anywhere outside the digits. The
// comparison is checked in both orders.
TEST(SameMessageKind, TakesEveryRunOfDigitsForAnyOther) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } const kCases[] = {
      {"Line 7 - INFO: x", "Line 1234 - INFO: x", true},
      {"Line 2 of a.pol - POLICY: y", "Line 65000 of a.pol - POLICY: y", true},
      {"WARNING: section \"2.5\"", "WARNING: section \"10.31\"", true},
      {"INFO: x", "INFO: x", true},
      {"Line 7 - INFO: x", "Line 7 - INFO: y", false},
      {"INFO: \"a@b\"", "INFO: \"c@b\"", false},
      {"INFO: 12", "INFO: 12 more", false},
      {"INFO: 12", "INFO: ", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameMessageKind(c.a, c.b), c.same);
    EXPECT_EQ(SameMessageKind(c.b, c.a), c.same);
  }
}

// A message says each thing once: the same text again is not shown, and of a run of messages
// of one kind a few are shown and one line counts the rest, on display and in the log alike.
TEST(LogErrorHandler, RepeatedMessagesAreBounded) {
  // Gives the line-numbered form whose only varying part is the digits, so all the lines are of
  // one kind.
  const auto numbered = [](int line, const char* text) {
    return "Line " + std::to_string(line) + " of big.pol - " + text;
  };
  LogErrorHandler handler;
  Capture capture;
  capture.Install(handler);
  capture.AttachLog(handler);
  handler.SetLevel(5);
  handler.SetRepeatBound(true);
  // Level 7 is at or above 10 - 5, so these are shown.
  handler.Report("Line 3 - INFO: Ignoring potential email URL \"@a.edu\"", 7);
  // The exact same text right away is dropped.
  handler.Report("Line 3 - INFO: Ignoring potential email URL \"@a.edu\"", 7);
  // This differs outside the digits ("@b.edu"), so it starts a new kind and is shown.
  handler.Report("Line 4 - INFO: Ignoring potential email URL \"@b.edu\"", 7);
  // Exact text seen earlier in the run is still dropped, even after another message.
  handler.Report("Line 3 - INFO: Ignoring potential email URL \"@a.edu\"", 7);
  for (int line = 2; line <= 100001; ++line)
    handler.Report(numbered(line, "POLICY: Ignoring repeated policy \\Page Width\\").c_str(), 10);
  // A message of another kind ends the run, so the count line comes before it.
  handler.Report("ERROR: Something else", 10);
  // One more than kShownOfAKind: a single left-over message is shown rather than counted.
  for (int line = 1; line <= kShownOfAKind + 1; ++line)
    handler.Report(numbered(line, "POLICY: Ignored - Missing colon in \"x\"").c_str(), 10);
  // EndRepeats clears what the bound remembers, so the earlier text may come out again.
  handler.EndRepeats();
  // Once the repeats ended, a message may be shown again.
  handler.Report("Line 3 - INFO: Ignoring potential email URL \"@a.edu\"", 7);

  std::vector<std::string> expected = {"Line 3 - INFO: Ignoring potential email URL \"@a.edu\"",
                                       "Line 4 - INFO: Ignoring potential email URL \"@b.edu\""};
  for (int line = 2; line < 2 + kShownOfAKind; ++line)
    expected.push_back(numbered(line, "POLICY: Ignoring repeated policy \\Page Width\\"));
  // The count line starts with the kind's marker, here POLICY.
  expected.push_back("POLICY: " + std::to_string(100000 - kShownOfAKind) +
                     " more messages like the one above were left out");
  expected.push_back("ERROR: Something else");
  // One left out takes no more room than its count: it is shown.
  for (int line = 1; line <= kShownOfAKind + 1; ++line)
    expected.push_back(numbered(line, "POLICY: Ignored - Missing colon in \"x\""));
  expected.push_back("Line 3 - INFO: Ignoring potential email URL \"@a.edu\"");
  EXPECT_EQ(capture.messages, expected);
  TextString log;
  for (std::size_t i = 0; i < expected.size(); ++i)
    log.Append(((i > 0 ? "|" : "") + expected[i]).c_str());
  // The log must match the display line for line, count line included.
  EXPECT_EQ(capture.Log(), log.GetText());

  // Without the bound every message goes out as it comes.
  LogErrorHandler unbound;
  Capture all;
  all.Install(unbound);
  unbound.SetLevel(5);
  // Without SetRepeatBound, even identical texts all go out.
  for (int i = 0; i < 2 * kShownOfAKind; ++i)
    unbound.Report("Line 3 - INFO: the same", 7);
  EXPECT_EQ(all.messages.size(), static_cast<std::size_t>(2 * kShownOfAKind));
}

// A progress line ends a run: the count of what was left out comes before it.
TEST(LogErrorHandler, AProgressLineEndsARunOfMessages) {
  LogErrorHandler handler;
  Capture capture;
  // Both callbacks feed one list, so the order of messages and diagnostics can be checked;
  // diagnostics are marked with "> ".
  handler.SetMessageCallback([&capture](const char* text) { capture.messages.emplace_back(text); });
  handler.SetDiagnosticCallback(
      [&capture](const char* text) { capture.messages.emplace_back(std::string("> ") + text); });
  handler.SetLevel(5);
  handler.SetRepeatBound(true);
  // kShownOfAKind + 3 warnings of one kind: kShownOfAKind are shown and 3 are left out.
  for (int line = 1; line <= kShownOfAKind + 3; ++line)
    handler.Report(("Line " + std::to_string(line) + " - WARNING: odd").c_str(), 10);
  handler.Diagnostic("---- Starting Output pass ----");
  // kShownOfAKind shown, one count line and the diagnostic.
  ASSERT_EQ(capture.messages.size(), static_cast<std::size_t>(kShownOfAKind + 2));
  // The count comes from the diagnostic ending the run, ahead of the diagnostic itself.
  EXPECT_EQ(capture.messages[kShownOfAKind],
            "WARNING: 3 more messages like the one above were left out");
  EXPECT_EQ(capture.messages.back(), "> ---- Starting Output pass ----");
}
