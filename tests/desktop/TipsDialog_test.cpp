/*
 * Tests the tip-of-the-day feature in layers: the tip texts in each interface language,
 * StartupTip's word wrap with its "(tip n/total)" suffix, TipsDialog paging and the stored tip
 * number, the draw operations recorded when the tip area is painted, and when OxvApp start-up
 * opens the dialog. Dialog tests run TipsDialog modally on the headless desktop. There the
 * platform's modal script for the tips dialog acts on the open window and returns the button that
 * ends the dialog. Tests that switch the text language derive from TipLanguages, which puts
 * English back afterwards.
 */
#include "app/TipsDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/OxvApp.h"
#include "app/ProgramSettings.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"

namespace {

// The words of a text, split at blanks.
std::vector<std::string> Words(const std::string& text) {
  // Stream extraction splits at any run of whitespace, so line breaks and repeated blanks give no
  // empty words.
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// The words the tip area shows, in order, the numbering suffix of the interface language left
// out.
std::vector<std::string> ShownWords(const StartupTip& tip) {
  // The first four characters of the language's numbering text mark where the suffix starts. In
  // English the suffix reads like "(tip 3/50)", so the marker is "(tip".
  const std::string before = std::string(GetMessageText(kMsgTipNumber)).substr(0, 4);
  std::string all;
  for (int i = 0; i < tip.GetLineCount(); ++i) {
    std::string line = tip.GetLine(i);
    const std::size_t suffix = line.rfind(before);
    // Only the suffix line, at kMaxLines - 2, is cut, and from the last match of the marker, so
    // tip words earlier on that line are kept.
    if (i == StartupTip::kMaxLines - 2 && suffix != std::string::npos)
      line.erase(suffix);
    // Lines are joined with a blank so that a line break also splits words for Words.
    all += line + " ";
  }
  return Words(all);
}

// The built-in interface languages.
constexpr int kLanguages[] = {kLanguageEnglish, kLanguageGerman,    kLanguageSpanish,
                              kLanguageFrench,  kLanguagePortuguese, kLanguageItalian,
                              kLanguageSwedish, kLanguageRussian,   kLanguageDutch};

// Leaves the text tables in English whatever a test switched them to.
class TipLanguages : public ::testing::Test {
 protected:
  // The destructor runs even after a failed assertion, so later tests always start in English.
  ~TipLanguages() override { SelectInterfaceLanguage(kLanguageEnglish); }
};

// The tips dialog over a main dialog on the headless desktop; the modal script of a test
// drives the window while it runs.
class TipsDialogTest : public DesktopTest {
 protected:
  TipsDialogTest() { MakeDialog(); }

  // Runs the dialog with the stored tip number; script acts on the open window.
  void RunTips(int storedNumber, const std::function<void(HeadlessDialog&)>& script = {}) {
    dialog->Settings().lastTipNumber = storedNumber;
    // The script runs inside RunModal. It records the number already stored when the window opens
    // and the tip's ninth line, then runs the test's own actions and returns kTipsClose to end the
    // dialog.
    platform.modalScripts[kDialogTips] = [&](HeadlessDialog& window) {
      shownFirst = dialog->Settings().lastTipNumber;
      // The ninth line is read only when the window has its tip area, so a missing control leaves
      // it empty instead of causing a crash.
      ninthLineFirst = window.Control(kTipsArea) != nullptr ? tips->GetTip().GetLine(8) : "";
      if (script)
        script(window);
      return kTipsClose;
    };
    // A fresh TipsDialog for each run keeps cases run in a loop from sharing paging state.
    tips = std::make_unique<TipsDialog>(*dialog, nullptr);
    (void)tips->RunModal();
  }

  // Kept after RunModal returns, so scripts and later checks can read its tip and number.
  std::unique_ptr<TipsDialog> tips;
  // Stays -1 if the modal script never ran.
  int shownFirst = -1;
  std::string ninthLineFirst;
};

}  // namespace

// ---- The tip list ----

TEST_F(TipLanguages, HoldFiftyTipsAndTheEndMarker) {
  SelectMessageLanguage(kLanguageEnglish);
  EXPECT_STREQ(GetMessageText(kMsgFirstTip),
               "You can view these tips (or switch them on and off) via the Settings menu");
  // The end marker is the entry at kTipEntries - 1, so it takes tip number kTipEntries, 51. The
  // suffix counts only the fifty real tips.
  EXPECT_STREQ(GetMessageText(kMsgFirstTip + kTipEntries - 1),
               "** This is the last tip. Now read them all again :-) **");
  EXPECT_NE(std::string(GetMessageText(kMsgFirstTip + 6)).find("available at https://"),
            std::string::npos);
  EXPECT_STREQ(GetMessageText(kMsgTipsHeading), "Did you know...");
}

// Every language has every tip, the heading and the numbering of its own: no tip of a
// translated language is the English one, and none is missing.
TEST_F(TipLanguages, EveryLanguageHasTipsOfItsOwn) {
  SelectMessageLanguage(kLanguageEnglish);
  std::vector<std::string> english;
  // Starting two entries before kMsgFirstTip takes in the entries just ahead of the tips, among
  // them kMsgTipNumber. The English copy is indexed with i + 2.
  for (int i = -2; i < kTipEntries; ++i)
    english.emplace_back(GetMessageText(kMsgFirstTip + i));
  for (const int language : kLanguages) {
    // Languages without a built-in translation have no texts of their own to compare.
    if (language == kLanguageEnglish || !HasBuiltInTranslation(language))
      continue;
    SCOPED_TRACE(language);
    SelectMessageLanguage(language);
    for (int i = -2; i < kTipEntries; ++i) {
      const std::string text = GetMessageText(kMsgFirstTip + i);
      if (kMsgFirstTip + i == kMsgTipNumber)
        continue;  // "(tip nnn)" may be the same word
      EXPECT_FALSE(text.empty()) << "entry " << kMsgFirstTip + i;
      EXPECT_NE(text, english[static_cast<std::size_t>(i + 2)]) << "entry " << kMsgFirstTip + i;
    }
    // Each language's numbering text must keep the "nnn" placeholder.
    EXPECT_NE(std::string(GetMessageText(kMsgTipNumber)).find("nnn"), std::string::npos);
  }
}

// ---- Word wrap ----

TEST_F(TipLanguages, EveryTipIsShownWholeInEveryLanguage) {
  // One StartupTip is reused for every language and tip, so each SetTip must replace all the lines
  // from the call before.
  StartupTip tip;
  for (const int language : kLanguages) {
    SelectMessageLanguage(language);
    for (int i = 0; i < kTipEntries; ++i) {
      SCOPED_TRACE(testing::Message() << "language " << language << ", tip " << i + 1);
      const std::string text = GetMessageText(kMsgFirstTip + i);
      // Numbered i + 1, so every real tip gets the suffix. The last entry, number kTipEntries, is
      // the end marker and gets none.
      tip.SetTip(text.c_str(), i + 1, kTipEntries);
      // Comparing the words in order shows that wrapping loses, repeats and reorders none.
      EXPECT_EQ(ShownWords(tip), Words(text));
      EXPECT_LE(tip.GetLineCount(), StartupTip::kMaxLines - 1) << "room for the suffix";
    }
  }
}

TEST(StartupTip, SuffixEndsTheNinthLineExceptOnTheEndMarker) {
  struct Case {
    int number;
    const char* ninthLine;
  };
  const Case cases[] = {
      {3, "(tip 3/50)"},
      {1, "(tip 1/50)"},
      {50, "(tip 50/50)"},
      {51, ""},  // the end marker
  };
  StartupTip tip;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    tip.SetTip("A short tip", c.number, kTipEntries);
    // Each word is followed by a blank, so a one-line tip ends in a trailing blank.
    EXPECT_EQ(tip.GetLine(0), "A short tip ");
    EXPECT_EQ(tip.GetLine(8), c.ninthLine);
    // With a suffix, empty lines pad the tip down to the ninth line, giving nine lines. The end
    // marker keeps its single line.
    EXPECT_EQ(tip.GetLineCount(), c.ninthLine[0] != '\0' ? 9 : 1);
  }
}

TEST(StartupTip, TooLongATipLosesItsLastWordsAndTheSuffix) {
  std::string text;
  // 300 words, far more than the area's lines can hold.
  for (int i = 0; i < 100; ++i)
    text += "extraordinarily a ";
  StartupTip tip;
  tip.SetTip(text.c_str(), 3, kTipEntries);
  // The tip fills all kMaxLines lines, one more than a tip with a suffix may use, so the suffix is
  // dropped.
  EXPECT_EQ(tip.GetLineCount(), StartupTip::kMaxLines);
  const std::vector<std::string> shown = ShownWords(tip);
  const std::vector<std::string> all = Words(text);
  ASSERT_LT(shown.size(), all.size());
  // The shown words are the tip's first ones: no later word fills a gap.
  EXPECT_EQ(shown, std::vector<std::string>(all.begin(), all.begin() + shown.size()));
  for (int i = 0; i < StartupTip::kMaxLines; ++i)
    EXPECT_EQ(tip.GetLine(i).find("(tip"), std::string::npos) << "line " << i;
}

TEST(StartupTip, TipOfNineLinesGetsTheSuffixAfterItsLastWord) {
  // The longest start of a long text that wraps into nine lines.
  std::string text, nine;
  StartupTip tip;
  // The text grows by a word or two each pass and is wrapped as the end marker, with no suffix.
  // The last text that wraps into exactly nine lines is kept.
  for (int i = 0; i < 200; ++i) {
    text += i % 3 == 0 ? "wrapping " : "the words ";
    tip.SetTip(text.c_str(), kTipEntries, kTipEntries);
    if (tip.GetLineCount() == 9)
      nine = text;
  }
  ASSERT_FALSE(nine.empty());
  tip.SetTip(nine.c_str(), kTipEntries, kTipEntries);
  const std::string ninth = tip.GetLine(8);
  // Numbered 17, the same text keeps its nine lines, and the suffix is added right after the last
  // word of the ninth line.
  tip.SetTip(nine.c_str(), 17, kTipEntries);
  EXPECT_EQ(tip.GetLineCount(), 9);
  EXPECT_EQ(tip.GetLine(8), ninth + "(tip 17/50)");
}

TEST(StartupTip, WordWiderThanALineStillStartsTheTip) {
  const std::string word(150, 'w');
  StartupTip tip;
  // A 150-character word is wider than a line, yet it takes the first line alone rather than being
  // dropped or leaving that line empty.
  tip.SetTip((word + " end").c_str(), kTipEntries, kTipEntries);
  EXPECT_EQ(tip.GetLine(0), word + " ");
  EXPECT_EQ(tip.GetLine(1), "end ");
  // Text made only of blanks gives no lines, and as the end marker it gets no suffix line either.
  tip.SetTip("   ", kTipEntries, kTipEntries);
  EXPECT_EQ(tip.GetLineCount(), 0);
}

// ---- Paging and the stored number ----

TEST_F(TipsDialogTest, StartShowsTheTipAfterTheStoredOne) {
  struct Case {
    int stored;
    int shown;
  };
  // A stored number n shows tip n + 1. After the end marker, or with a stored number outside 0 to
  // 50, the dialog starts again at tip 1.
  const Case cases[] = {
      {0, 1},    // first start
      {2, 3},
      {50, 51},  // the end marker
      {51, 1},   // after the end marker
      {-7, 1},   // a setting edited out of range
      {900, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    RunTips(c.stored);
    EXPECT_EQ(shownFirst, c.shown);
    // The shown number is stored at once, before any paging.
    EXPECT_EQ(dialog->Settings().lastTipNumber, c.shown);
  }
}

// The tip shown is in the settings store as soon as the dialog closes, while the program
// still runs: a program ended without closing its main dialog starts with the next tip.
TEST_F(TipsDialogTest, TipShownIsStoredWhenTheDialogCloses) {
  // Stored 4 opens tip 5, and Next moves to tip 6.
  RunTips(4, [&](HeadlessDialog& window) { window.Fire(kTipsNext, DialogEvent::Click); });
  ProgramSettings stored;
  // Loading from the platform store, not the dialog's settings in memory, shows that 6 was written
  // when the dialog closed.
  LoadProgramSettings(stored, platform.Settings(), {});
  EXPECT_EQ(stored.lastTipNumber, 6);
}

TEST_F(TipsDialogTest, TipThreeCarriesItsNumber) {
  RunTips(2);
  EXPECT_EQ(shownFirst, 3);
  EXPECT_EQ(ninthLineFirst, "(tip 3/50)");
}

TEST_F(TipsDialogTest, PagingWrapsAroundBothEnds) {
  std::vector<int> seen;
  std::string endMarkerNinthLine = "unset";
  // From tip 1, Previous wraps to the end marker, 51. Next wraps back to 1, then goes on to 2,
  // which becomes the stored number.
  RunTips(0, [&](HeadlessDialog& window) {
    window.Fire(kTipsPrevious, DialogEvent::Click);
    seen.push_back(tips->GetTipNumber());
    endMarkerNinthLine = tips->GetTip().GetLine(8);
    window.Fire(kTipsNext, DialogEvent::Click);
    seen.push_back(tips->GetTipNumber());
    window.Fire(kTipsNext, DialogEvent::Click);
    seen.push_back(tips->GetTipNumber());
  });
  EXPECT_EQ(seen, (std::vector<int>{51, 1, 2}));
  EXPECT_EQ(endMarkerNinthLine, "");
  EXPECT_EQ(dialog->Settings().lastTipNumber, 2);
}

TEST_F(TipsDialogTest, EachPageAsksForARepaint) {
  int before = -1;
  int after = -1;
  RunTips(0, [&](HeadlessDialog& window) {
    // Opening the dialog asks for at least one repaint of the tip area, and each Next asks for
    // exactly one more.
    before = window.Control(kTipsArea)->invalidated;
    window.Fire(kTipsNext, DialogEvent::Click);
    after = window.Control(kTipsArea)->invalidated;
  });
  EXPECT_GE(before, 1);
  EXPECT_EQ(after, before + 1);
}

TEST_F(TipsDialogTest, CheckBoxShowsAndKeepsTheStartUpSwitch) {
  dialog->Settings().showTipsOnStartup = 1;
  int shownCheck = -1;
  RunTips(0, [&](HeadlessDialog& window) {
    shownCheck = window.GetCheck(kTipsShowOnStartup);
    // Clicking the check box turns the setting off at once.
    window.ClickCheck(kTipsShowOnStartup);
  });
  EXPECT_EQ(shownCheck, 1);
  EXPECT_EQ(dialog->Settings().showTipsOnStartup, 0);
  // Both values read back come from the store written on reset: "No" for the switch and 1 for the
  // tip shown from stored 0.
  dialog.reset();  // saves the settings
  std::string stored;
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup", stored));
  EXPECT_EQ(stored, "No");
  ASSERT_TRUE(platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\LastTipNumber", stored));
  EXPECT_EQ(std::atoi(stored.c_str()), 1);
}

TEST_F(TipsDialogTest, WindowTakesTheDialogTexts) {
  dialog->SetLanguage(kLanguageEnglish);
  std::string title, check, close;
  RunTips(0, [&](HeadlessDialog& window) {
    title = window.GetTitle();
    check = window.GetText(kTipsShowOnStartup);
    close = window.GetText(kTipsClose);
  });
  EXPECT_EQ(title, "Tip of the Day");
  EXPECT_EQ(check, "Show on startup");
  EXPECT_EQ(close, "Close");
}

TEST_F(TipsDialogTest, CloseButtonAndCloseRequestEndTheDialog) {
  for (const DialogEvent event : {DialogEvent::Click, DialogEvent::CloseRequest}) {
    bool stillModal = true;
    RunTips(0, [&](HeadlessDialog& window) {
      window.Fire(event == DialogEvent::Click ? kTipsClose : 0, event);
      // Read inside the script after the event and before the script returns, so it shows that the
      // event itself ended the modal loop.
      stillModal = window.IsInModalLoop();
    });
    EXPECT_FALSE(stillModal);
  }
}

// ---- Painting ----

// The heading and the tip the dialog paints are those of the interface language.
TEST_F(TipsDialogTest, HeadingAndTipAreInTheInterfaceLanguage) {
  for (const int language : {kLanguageGerman, kLanguageFrench}) {
    SCOPED_TRACE(language);
    dialog->SetLanguage(language);
    std::vector<DrawOp> ops;
    std::vector<std::string> shown;
    RunTips(2, [&](HeadlessDialog& window) {
      ops = window.Paint(kTipsArea);
      shown = ShownWords(tips->GetTip());
    });
    ASSERT_GE(ops.size(), 8u);
    EXPECT_EQ(ops[5].text, GetMessageText(kMsgTipsHeading));
    EXPECT_EQ(shown, Words(GetMessageText(kMsgFirstTip + 2)));
    // In English, tip 3 starts with "You can". A German or French first line starting that way
    // would be English text.
    EXPECT_NE(ops[7].text.rfind("You can", 0), 0u) << ops[7].text;
  }
  dialog->SetLanguage(kLanguageEnglish);
}

TEST_F(TipsDialogTest, PaintsBandRuleTitleAndLines) {
  std::vector<DrawOp> ops;
  RunTips(2, [&](HeadlessDialog& window) { ops = window.Paint(kTipsArea); });
  const int width = StartupTip::kAreaWidth;
  const int height = StartupTip::kAreaHeight;
  ASSERT_GE(ops.size(), 7u);
  auto expectFill = [](const DrawOp& op, int x, int y, int w, int h, unsigned colour) {
    EXPECT_EQ(op.kind, DrawKind::Fill);
    EXPECT_EQ(op.x, x);
    EXPECT_EQ(op.y, y);
    EXPECT_EQ(op.width, w);
    EXPECT_EQ(op.height, h);
    EXPECT_EQ(op.colour, colour);
  };
  expectFill(ops[0], 0, 0, width, height, 0xFFFFFFu);  // background
  // The band is 50 pixels wide, and the heading and tip lines start five pixels to its right, at x
  // = 55.
  expectFill(ops[1], 0, 0, 50, height, 0x848284u);     // band
  // The program's icon in the band: centred, 6 pixels from its top.
  EXPECT_EQ(ops[2].kind, DrawKind::Icon);
  // 50 / 2 - 16 = 9, which centres a 32-pixel-wide icon in the band.
  EXPECT_EQ(ops[2].x, 50 / 2 - 16);
  EXPECT_EQ(ops[2].y, 6);
  // The rule under the heading runs from the band's edge at y = 30 and is 3 pixels thick.
  expectFill(ops[3], 50, 30, width - 50, 3, 0x848284u);  // rule
  EXPECT_EQ(ops[4].kind, DrawKind::Font);
  EXPECT_EQ(ops[4].family, FontFamily::Serif);
  EXPECT_TRUE(ops[4].bold);
  EXPECT_EQ(ops[4].height, 22);
  EXPECT_EQ(ops[5].kind, DrawKind::Text);
  EXPECT_EQ(ops[5].text, "Did you know...");
  EXPECT_EQ(ops[5].x, 55);
  EXPECT_EQ(ops[5].y, 5);
  EXPECT_EQ(ops[6].kind, DrawKind::Font);
  EXPECT_EQ(ops[6].family, FontFamily::Sans);
  EXPECT_FALSE(ops[6].bold);
  EXPECT_EQ(ops[6].height, 16);
  // Tip 3's lines, the empty ones below them and the suffix line: nine, 16 pixels apart.
  ASSERT_EQ(ops.size(), 7u + 9u);
  for (int i = 0; i < 9; ++i) {
    const DrawOp& op = ops[7 + static_cast<std::size_t>(i)];
    EXPECT_EQ(op.kind, DrawKind::Text);
    EXPECT_EQ(op.x, 55);
    // The lines are 16 pixels apart from y = 38, so the ninth line, holding the suffix, is at 38 +
    // 128 = 166.
    EXPECT_EQ(op.y, 38 + 16 * i);
  }
  EXPECT_EQ(ops[7].text.rfind("You can set a default policy file", 0), 0u);
  EXPECT_EQ(ops.back().text, "(tip 3/50)");
}

TEST(StartupTipPainting, LineWiderThanTheAreaStopsFiveSmallerThanItsEdge) {
  StartupTip tip;
  // A bare window made from the tips dialog template, with the tip attached to its area directly
  // and no TipsDialog.
  HeadlessDialog window(*FindDialogTemplate(kDialogTips), {}, nullptr);
  tip.Attach(&window, kTipsArea);
  const std::string word(200, 'w');
  tip.SetTip(word.c_str(), kTipEntries, kTipEntries);
  const std::vector<DrawOp> ops = window.Paint(kTipsArea);
  ASSERT_EQ(ops.back().kind, DrawKind::Text);
  // Text starts at x = 55 and must stop 5 pixels short of the area's right edge.
  const int room = StartupTip::kAreaWidth - 5 - 55;
  const int drawn = HeadlessTextExtent(ops.back().text, 16);
  EXPECT_LE(drawn, room);
  // One more character would overflow, so the line is cut no shorter than needed.
  EXPECT_GT(HeadlessTextExtent(ops.back().text + "w", 16), room) << "no more is cut than needed";
  EXPECT_EQ(ops.back().text, word.substr(0, ops.back().text.size()));
}

// ---- At start-up ----

TEST_F(DesktopTest, TipsShowAtAnInteractiveStartOnlyWhenChosen) {
  struct Case {
    const char* selectedLanguage;
    const char* showTips;
    bool withInput;
    int tipsShown;
  };
  // Tips open only when a language was already selected, the start-up switch is on, and no input
  // file is given on the command line.
  const Case cases[] = {
      {"Yes", "Yes", false, 1},
      {"No", "Yes", false, 0},  // the language is asked for first
      {"Yes", "No", false, 0},
      {"Yes", "Yes", true, 0},  // a command-line run
  };
  const std::string input = WriteText("tips-start.txt", kSampleText);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selectedLanguage << c.showTips << c.withInput);
    (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage",
                                  c.selectedLanguage);
    (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup",
                                  c.showTips);
    int tipsShown = 0;
    bool tipsBeforeMain = true;
    bool mainShown = false;
    platform.modalScripts[kDialogTips] = [&](HeadlessDialog&) {
      ++tipsShown;
      // Records whether the main dialog had already been shown when the tips opened.
      tipsBeforeMain = !mainShown;
      return 2;
    };
    platform.modalScripts[kDialogMain] = [&](HeadlessDialog&) {
      mainShown = true;
      return 2;
    };
    // A new OxvApp is made for each case on the same platform, so it reads the settings just
    // written.
    OxvApp app(platform);
    (void)app.InitInstance(c.withInput ? std::vector<std::string>{input} : std::vector<std::string>{});
    EXPECT_EQ(tipsShown, c.tipsShown);
    EXPECT_TRUE(tipsBeforeMain);
  }
}

// ---- Across starts ----

// Each interactive start shows the tip after the one the last start showed, in the interface
// language of the profile: the number is kept in the settings between starts.
TEST_F(TipLanguages, EachStartShowsTheNextTipInTheProfilesLanguage) {
  // A platform of its own whose settings store lasts across the three starts below.
  HeadlessPlatform platform;
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\BrowserCommand", "/bin/true");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage", "Yes");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\Language", "German");
  std::vector<std::string> titles;
  platform.modalScripts[kDialogTips] = [&](HeadlessDialog& window) {
    titles.push_back(window.GetTitle());
    return kTipsClose;
  };
  platform.modalScripts[kDialogMain] = [](HeadlessDialog&) { return 2; };
  std::vector<std::string> stored;
  for (int start = 0; start < 3; ++start) {
    OxvApp app(platform);
    EXPECT_EQ(app.InitInstance({}), 0);
    std::string number;
    (void)platform.settings.Read("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\LastTipNumber", number);
    // Parsing the stored text and printing it again ignores how the number happens to be
    // formatted.
    stored.push_back(std::to_string(std::atoi(number.c_str())));
  }
  // With no number stored before, the three starts show tips 1, 2 and 3 in turn.
  EXPECT_EQ(stored, (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_EQ(titles.size(), 3u);
  // The title is the table's dialog text for the profile's German language, not the English title.
  EXPECT_EQ(titles[0], GetDialogText(265));
  EXPECT_NE(titles[0], "Tip of the Day");
  // GlobalStatusWindow is process-wide state outside this test's platform, so it is destroyed
  // before the test ends.
  GlobalStatusWindow().Destroy();
}
