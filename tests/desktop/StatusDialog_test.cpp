/*
 * Tests the status window on the headless desktop fixture by appending messages with
 * AppendStatusLines and comparing three views of them: the capped shown text, the full line list
 * that saving writes out, and the text the headless window control holds. Saving uses the
 * file-chooser answers queued on the platform and the message boxes it records. Placement uses the
 * platform work area and the window position kept in the settings. Run pacing is driven by the
 * platform's fake clock between BeginRun and EndRun. Each test calls MakeDialog before it uses
 * status() or FindDialog.
 */
#include "app/StatusDialog.h"

#include <gtest/gtest.h>

#include "DesktopFixture.h"

using StatusWindow = DesktopTest;

TEST_F(StatusWindow, ShowsTheFirstNineLinesOfAMessageAndKeepsEveryLine) {
  MakeDialog();
  // The shown text takes only the first nine raw lines of a message, which are one, two, blank,
  // three, four, five, six, seven and blank. Blanks around a line are trimmed and empty lines are
  // dropped, so seven lines are shown. The saved list keeps all ten non-empty lines.
  status().AppendStatusLines("one\n  two  \n\n\tthree\nfour\nfive\nsix\nseven\n\neight\nnine\nten");
  EXPECT_EQ(status().GetShownText(), "one\ntwo\nthree\nfour\nfive\nsix\nseven\n");
  EXPECT_EQ(status().GetLines().GetCount(), 10);
  EXPECT_EQ(StatusLines(), "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\n");
  HeadlessDialog* window = platform.FindDialog(kDialogStatus);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetText(kStatusText), status().GetShownText());
  EXPECT_GE(window->Repaints(), 1) << "the window repaints at once, inside the conversion";
}

TEST_F(StatusWindow, ShownTextIsCappedWhileEveryLineIsSaved) {
  MakeDialog();
  const std::string filler(99, 'x');
  int added = 0;
  // Each line is its number followed by 99 x characters, so lines keep coming until the shown text
  // first grows past kShownLimit and is cut back.
  while (static_cast<int>(status().GetShownText().size()) <= StatusDialog::kShownLimit) {
    status().AppendStatusLines((std::to_string(added++) + filler).c_str());
  }
  status().AppendStatusLines("last line");
  ++added;
  // Once the cap is crossed, the shown text keeps only the last kTailLines lines.
  EXPECT_EQ(status().GetShownLineCount(), StatusDialog::kTailLines);
  const std::string& shown = status().GetShownText();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), StatusDialog::kTailLines);
  EXPECT_EQ(shown.substr(shown.size() - 10), "last line\n");
  // "added" counts every appended line, including "last line", so the first line still shown is
  // numbered added - kTailLines. If added were 60 and kTailLines 20, the shown text would start
  // with "40x". The trailing x stops "4" from matching "40".
  EXPECT_EQ(shown.rfind(std::to_string(added - StatusDialog::kTailLines) + "x", 0), 0u);

  // The queued chooser answer has no extension, so the log is written to run.log.
  platform.fileAnswers.push_back({folder.File("run")});
  ASSERT_EQ(status().SaveStatusLog(), 1);
  const std::string saved = ReadBytes(folder.File("run.log"));
  // The log holds one line for each message ever appended, not just the shown tail.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), added);
  EXPECT_EQ(saved.substr(0, 1 + filler.size()), "0" + filler);
  ASSERT_FALSE(platform.fileRequests.empty());
  EXPECT_EQ(platform.fileRequests.back().filter, "Log files (*.log)|*.log|All files (*.*)|*.*|");
}

TEST_F(StatusWindow, SaveNamesAndFailures) {
  MakeDialog();
  status().AppendStatusLines("ERROR: something");
  struct Case {
    std::string chosen;
    std::string written;  // empty: the save fails
  };
  // A name without an extension gets ".log" added, a given extension is kept, and a path in a
  // missing folder cannot be opened, so the save returns 0 and shows one message box.
  const Case cases[] = {
      {folder.File("plain"), folder.File("plain.log")},
      {folder.File("given.txt"), folder.File("given.txt")},
      {folder.File("no-such-folder/x.log"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The message list is cleared for each case, so the single expected box belongs to that case
    // alone.
    platform.messages.clear();
    platform.fileAnswers.push_back({c.chosen});
    const int saved = status().SaveStatusLog();
    if (c.written.empty()) {
      EXPECT_EQ(saved, 0);
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, "*** Failed to open log file : " + c.chosen + " ***");
      EXPECT_EQ(platform.messages[0].caption, "Output File Error");
      continue;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ReadBytes(c.written), "ERROR: something\n");
  }
  // A cancelled chooser writes nothing.
  EXPECT_EQ(status().SaveStatusLog(), 0);
}

TEST_F(StatusWindow, PlacedInTheCornerUnlessAPositionIsSaved) {
  platform.workArea = {0, 0, 1000, 800};
  MakeDialog();
  HeadlessDialog* window = platform.FindDialog(kDialogStatus);
  ASSERT_NE(window, nullptr);
  const WindowRect rect = window->GetRect();
  // With no saved position, the right and bottom edges sit 30 pixels inside the work area: 1000 -
  // 30 = 970 and 800 - 30 = 770.
  EXPECT_EQ(rect.left + rect.width, 1000 - 30);
  EXPECT_EQ(rect.top + rect.height, 800 - 30);

  dialog->Settings().statusWindow = {5, -1};
  status().Show();
  EXPECT_EQ(window->GetRect().left, rect.left) << "a negative coordinate means none saved";
  dialog->Settings().statusWindow = {5, 7};
  // The saved position takes effect on a Show, so the window is hidden and shown again after the
  // position changes.
  status().Hide();
  status().Show();
  EXPECT_EQ(window->GetRect().left, 5);
  EXPECT_EQ(window->GetRect().top, 7);
}

TEST_F(StatusWindow, ButtonsCloseClearAndTheCheckBoxFeedTheSettings) {
  MakeDialog();
  HeadlessDialog* window = platform.FindDialog(kDialogStatus);
  ASSERT_NE(window, nullptr);
  status().Show();
  // The close click writes the window's current left and top into the settings, so the window is
  // moved first to give known values.
  window->Move(40, 50);
  (void)window->Fire(kStatusClose, DialogEvent::Click);
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(dialog->Settings().statusWindow.left, 40);
  EXPECT_EQ(dialog->Settings().statusWindow.top, 50);

  status().Show();
  EXPECT_FALSE(window->Fire(0, DialogEvent::CloseRequest)) << "the window is hidden, not destroyed";
  EXPECT_FALSE(window->IsShown());

  status().AppendStatusLines("a line");
  (void)window->Fire(kStatusClear, DialogEvent::Click);
  // Clear empties both the window text and the stored line list.
  EXPECT_EQ(window->GetText(kStatusText), "");
  EXPECT_EQ(status().GetLines().GetCount(), 0);

  EXPECT_EQ(dialog->Settings().autoDismissStatusDialog, 0);
  (void)window->ClickCheck(kStatusAutoClose);
  EXPECT_EQ(dialog->Settings().autoDismissStatusDialog, 1);
}

// The setting is stored as the text "Yes" and must be written before MakeDialog, which reads it
// into the check box state 1.
TEST_F(StatusWindow, CheckBoxStartsFromTheSetting) {
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\AutoDismissStatusDialog",
                                "Yes");
  MakeDialog();
  EXPECT_EQ(platform.FindDialog(kDialogStatus)->GetCheck(kStatusAutoClose), 1);
}

// During a run the window is brought up to date when a message comes a pace after the last
// update, and at the run's end; outside a run every message reaches it at once.
TEST_F(StatusWindow, DuringARunTheWindowIsUpdatedAtAPaceAndAtTheEnd) {
  MakeDialog();
  HeadlessDialog* window = platform.FindDialog(kDialogStatus);
  ASSERT_NE(window, nullptr);
  status().AppendStatusLines("before the run");
  EXPECT_EQ(window->GetText(kStatusText), "before the run\n");

  // From here the window is no longer updated at every message; updates wait for the pace or for
  // EndRun.
  status().BeginRun();
  platform.clock = 1000;
  status().AppendStatusLines("first");
  EXPECT_EQ(window->GetText(kStatusText), status().GetShownText());
  const int repaints = window->Repaints();
  // One millisecond short of a pace after the last update, the message is held back, so neither
  // the window text nor the repaint count changes.
  platform.clock += StatusDialog::kPaceMilliseconds - 1;
  status().AppendStatusLines("soon after");
  EXPECT_EQ(window->GetText(kStatusText), "before the run\nfirst\n");
  EXPECT_EQ(window->Repaints(), repaints);
  // Exactly one pace after the last update, the next message brings both held lines to the window
  // with one repaint.
  platform.clock += 1;
  status().AppendStatusLines("a pace later");
  EXPECT_EQ(window->GetText(kStatusText), status().GetShownText());
  EXPECT_EQ(window->Repaints(), repaints + 1);
  // With no time passed since that update, "last" stays held until EndRun pushes it.
  status().AppendStatusLines("last");
  EXPECT_NE(window->GetText(kStatusText), status().GetShownText());
  status().EndRun();
  EXPECT_EQ(window->GetText(kStatusText), status().GetShownText());
  EXPECT_EQ(status().GetShownText(), "before the run\nfirst\nsoon after\na pace later\nlast\n");
  // Two repaints past the baseline: one at the pace and one at EndRun.
  EXPECT_EQ(window->Repaints(), repaints + 2);

  // A clear is shown whole with the next message, also after a rebuild of the shown text.
  status().ClearStatus();
  // After ClearStatus, the next update must replace the whole window text, or the cleared lines
  // would still show.
  status().AppendStatusLines("after the clear");
  EXPECT_EQ(window->GetText(kStatusText), "after the clear\n");
}

// A message costs the window the same however many came before it: the window is given the
// new lines, not the whole shown text again. The bytes put on the window for 16 n messages
// are about 16 times those for n, in a run and outside one; rewriting the shown text at each
// message gives far more until the shown text reaches its cap.
TEST_F(StatusWindow, ReportingAMessageCostsTheSameHoweverManyCameBefore) {
  MakeDialog();
  HeadlessDialog* window = platform.FindDialog(kDialogStatus);
  ASSERT_NE(window, nullptr);
  const std::string message = "WARNING: a message of some forty bytes";
  for (const bool inARun : {false, true}) {
    SCOPED_TRACE(inARun ? "in a run" : "outside a run");
    // Each batch starts from a clear and counts the characters put on the text control. The clock
    // moves 7 ms per message, so in a run some messages land a pace after the last update.
    const auto bytesPut = [&](int messages) {
      status().ClearStatus();
      const std::size_t before = window->Control(kStatusText)->charactersPut;
      if (inARun)
        status().BeginRun();
      for (int i = 0; i < messages; ++i) {
        platform.clock += 7;
        status().AppendStatusLines(message.c_str());
      }
      status().EndRun();
      EXPECT_EQ(window->GetText(kStatusText), status().GetShownText());
      return static_cast<double>(window->Control(kStatusText)->charactersPut - before);
    };
    const double small = bytesPut(100);
    const double large = bytesPut(16 * 100);
    // With cost linear in the count of messages, the ratio is about 16. A margin up to 20 allows
    // for setup bytes, while a whole rewrite at each message would grow far faster until the cap.
    EXPECT_LT(large / small, 20.0) << small << " bytes for n messages, " << large << " for 16 n";
  }
}
