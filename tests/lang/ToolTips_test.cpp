/*
 * Tests how SetDialogToolTips handles a dialog's tooltip control and its control texts in each
 * mode, and how the tooltip text table is filled, looked up, set and written out. The ToolTipsTest
 * fixture builds a headless copy of dialog 102, selects English and creates the tooltip control.
 * Each mode test then calls SetDialogToolTips with kToolTipAdd, kToolTipSetTexts or kToolTipRemove
 * and reads the tool count, tool texts and control texts back through HeadlessDialog.
 * ToolTipTextsTest uses only the table fixture, to check language selection, shared entries and
 * the range SetToolTipEntry accepts. The plain TEST cases check the registration table and the
 * English table directly, and the last test writes the language-file section to a temporary file
 * and parses its lines.
 */
#include "lang/ToolTips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/HeadlessPlatform.h"
#include "support/TestFiles.h"
#include "text/TextFile.h"
#include "TextTablesTest.h"

namespace {

// Part of the main dialog: five registered controls (1015, 1077, 1078, 1520, 1505; the others
// of its registration are missing) and the labels 1349 and 4242, which register none.
constexpr ControlTemplate kMainControls[] = {
    {1349, ControlKind::Label, 0, "template 1349", 0},
    {1015, ControlKind::Button, 0, "template 1015", 0},
    {1077, ControlKind::Radio, 0, "template 1077", 0},
    {1078, ControlKind::Radio, 0, "template 1078", 0},
    {1520, ControlKind::Button, 0, "template 1520", 0},
    {1505, ControlKind::ComboEdit, 0, "", 0},
    {4242, ControlKind::Label, 0, "template 4242", 0},
};
// Every test passes 102 to SetDialogToolTips, so that dialog's registrations are matched against
// kMainControls.
constexpr DialogTemplate kMainTemplate = {102, "template caption", kMainControls, 0, 0};
// This is the tool count after a full add: one tool per registered control that the template
// holds. Tests that remove one tool compare against kMainTools - 1.
constexpr int kMainTools = 5;

class ToolTipsTest : public TextTablesTest {
 protected:
  // English is selected first, so the dialog and tooltip texts the tests compare are the English
  // ones. The tooltip control is created so that modes one and two have somewhere to add tools;
  // WithoutToolTipControlOnlyTheDialogTextsChange covers a dialog without one.
  ToolTipsTest() : window(kMainTemplate, nullptr, nullptr) {
    SelectInterfaceLanguage(kLanguageEnglish);
    window.CreateToolTipControl();
  }
  HeadlessDialog window;
};

using ToolTipTextsTest = TextTablesTest;

}  // namespace

// ---- Modes ----

TEST_F(ToolTipsTest, ModeOneAddsToolsWithoutTextForTheControlsTheDialogHas) {
  // Mode one registers a tool for each registered control but gives it no text. Control 4242 has
  // no registration, so it gets no tool.
  SetDialogToolTips(kToolTipAdd, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), kMainTools);
  EXPECT_TRUE(window.HasTool(1015));
  EXPECT_EQ(window.GetToolText(1015), "");
  EXPECT_FALSE(window.HasTool(4242));
  EXPECT_EQ(window.GetText(1349), "template 1349") << "only mode 2 applies the dialog texts";
}

TEST_F(ToolTipsTest, ModeTwoOnAnEmptyToolControlAddsSetsAndApplies) {
  // On a control that holds no tools, mode two adds the tools, fills their texts and also replaces
  // the template texts of the dialog's controls.
  SetDialogToolTips(kToolTipSetTexts, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), kMainTools);
  EXPECT_EQ(window.GetToolText(1015), "Start the conversion");
  EXPECT_EQ(window.GetText(1349), "File(s) to convert");
  EXPECT_EQ(window.GetText(1015), "Convert File(s)...");
}

TEST_F(ToolTipsTest, ModeTwoWithToolsOnlyChangesTexts) {
  SetDialogToolTips(kToolTipAdd, &window, 102, true);
  // Removing 1015's tool leaves the control with some tools, so the next mode two only changes
  // texts and does not add that tool back.
  window.RemoveTool(1015);
  SetDialogToolTips(kToolTipSetTexts, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), kMainTools - 1);
  EXPECT_FALSE(window.HasTool(1015)) << "a control without a tool is left alone";
  EXPECT_EQ(window.GetToolText(1077), "Select the output file extension");
  // Entry 5009 is the text shared by 1077 and 1078. Changing it and running mode two again shows
  // that the tool text is read from the table on each call.
  SetToolTipEntry(5009, "changed");
  SetDialogToolTips(kToolTipSetTexts, &window, 102, true);
  EXPECT_EQ(window.GetToolText(1077), "changed");
  EXPECT_EQ(window.ToolCount(), kMainTools - 1);
}

// A language switch runs mode 2 on every open dialog: with "Show tool tips" off it must not
// bring the tools back, but the dialog texts change.
TEST_F(ToolTipsTest, ModeTwoAddsNoToolsWhileTooltipsAreOff) {
  // The last argument is the "tooltips shown" flag; with false, mode two adds nothing to an empty
  // tooltip control.
  SetDialogToolTips(kToolTipSetTexts, &window, 102, false);
  EXPECT_EQ(window.ToolCount(), 0);
  EXPECT_EQ(window.GetText(1349), "File(s) to convert");

  // Tools that exist still take the texts of the new language.
  SetDialogToolTips(kToolTipAdd, &window, 102, true);
  SetToolTipEntry(5001, "new language");
  SetDialogToolTips(kToolTipSetTexts, &window, 102, false);
  EXPECT_EQ(window.ToolCount(), kMainTools);
  EXPECT_EQ(window.GetToolText(1015), "new language");
}

TEST_F(ToolTipsTest, ModeThreeRemovesEveryToolAndTwiceIsHarmless) {
  SetDialogToolTips(kToolTipSetTexts, &window, 102, true);
  // The title is captured after mode two so the test can show that mode three leaves the title and
  // the control texts as they were.
  const std::string title = window.GetTitle();
  SetDialogToolTips(kToolTipRemove, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), 0);
  // A second removal on a control that has no tools must change nothing.
  SetDialogToolTips(kToolTipRemove, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), 0);
  EXPECT_EQ(window.GetTitle(), title);
  EXPECT_EQ(window.GetText(1349), "File(s) to convert");
  // Turning tooltips on again adds and sets them in one step.
  SetDialogToolTips(kToolTipSetTexts, &window, 102, true);
  EXPECT_EQ(window.ToolCount(), kMainTools);
  EXPECT_EQ(window.GetToolText(1078), "Select the output file extension");
}

TEST_F(ToolTipsTest, OtherModesDoNothing) {
  // 0, 4 and -1 lie outside the three modes, so neither tools nor control texts change.
  for (int mode : {0, 4, -1}) {
    SCOPED_TRACE(mode);
    SetDialogToolTips(mode, &window, 102, true);
    EXPECT_EQ(window.ToolCount(), 0);
    EXPECT_EQ(window.GetText(1349), "template 1349");
  }
  SetDialogToolTips(kToolTipAdd, &window, 102, true);
  // Mode 0 on a dialog that already has tools leaves their texts empty as mode one left them.
  SetDialogToolTips(0, &window, 102, true);
  EXPECT_EQ(window.GetToolText(1015), "");
}

TEST_F(ToolTipsTest, WithoutToolTipControlOnlyTheDialogTextsChange) {
  // This dialog never has CreateToolTipControl called, so no tools can be added to it.
  HeadlessDialog bare(kMainTemplate, nullptr, nullptr);
  SetDialogToolTips(kToolTipAdd, &bare, 102, true);
  SetDialogToolTips(kToolTipSetTexts, &bare, 102, true);
  EXPECT_EQ(bare.ToolCount(), 0);
  EXPECT_EQ(bare.GetText(1349), "File(s) to convert");
  // A null dialog pointer only has to return; nothing is checked afterwards.
  SetDialogToolTips(kToolTipSetTexts, nullptr, 102, true);
}

TEST_F(ToolTipsTest, DialogsWithoutRegistrationsGetOnlyTheirTexts) {
  // One control list serves three dialog ids that have no registrations. ToolCount therefore stays
  // 0, while the dialog-text table still supplies each title and one control text.
  static constexpr ControlTemplate kControls[] = {
      {1767, ControlKind::CheckBox, 0, "template 1767", 0},
      {2, ControlKind::Button, kControlButtonRow, "template 2", 0},
      {1428, ControlKind::Label, 0, "template 1428", 0},
      {1439, ControlKind::Label, 0, "template 1439", 0},
  };
  struct Case {
    int dialogId;
    int controlId;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {178, 1428, "Policy files", "Default policy file"},
      {231, 1439, "Link Dictionary Edit", "Text to be matched"},
      {233, 1767, "Tip of the Day", "Show on startup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogId);
    // The template is rebuilt for each case so that only its dialog id differs.
    const DialogTemplate dialog = {c.dialogId, "template", kControls, 0, 0};
    HeadlessDialog page(dialog, nullptr, nullptr);
    page.CreateToolTipControl();
    SetDialogToolTips(kToolTipSetTexts, &page, c.dialogId, true);
    EXPECT_EQ(page.GetTitle(), c.title);
    EXPECT_EQ(page.GetText(c.controlId), c.text);
    EXPECT_EQ(page.ToolCount(), 0);
  }
}

// ---- Texts ----

TEST_F(ToolTipTextsTest, FirstToolTipLookupFillsEnglish) {
  // Before any lookup the table reports kTableNeverFilled. The first GetToolTipText fills it with
  // English.
  EXPECT_EQ(ToolTipTexts().GetLanguage(), kTableNeverFilled);
  EXPECT_STREQ(GetToolTipText(1015), "Start the conversion");
  EXPECT_EQ(ToolTipTexts().GetLanguage(), kLanguageEnglish);
  EXPECT_STREQ(GetToolTipText(1520), "") << "entries 5012 and 5013 have no built-in text";
  EXPECT_STREQ(GetToolTipText(1505), "");
  // 4242 has no registration, so the lookup gives this fixed marker text rather than an empty
  // string.
  EXPECT_STREQ(GetToolTipText(4242), "*** No Tool Tip text for this control ***");
}

TEST_F(ToolTipTextsTest, ControlsThatShareATooltipShowOneText) {
  SelectToolTipLanguage(kLanguageEnglish);
  struct Case {
    int first;
    int second;
    const char* text;
  };
  const Case cases[] = {
      {1077, 1078, "Select the output file extension"},
      {1075, 1127, "Browser command to be used when viewing generated HTML files"},
      {1131, 2077, "Browser command to be used when viewing generated RTF files"},
      {1736, 1737, "Name of file containing the Style Definitions"},
      {1739, 1740, "Name of file containing the Table Definitions"},
      {1745, 1747, "What is the scope of any FO tags?"},
      {1742, 1743, "Name of file containing the Text Commands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_STREQ(GetToolTipText(c.first), c.text);
    EXPECT_STREQ(GetToolTipText(c.second), c.text);
  }
  // Setting the one shared entry changes the text of both controls, which shows they read the same
  // slot.
  SetToolTipEntry(5009, "shared");
  EXPECT_STREQ(GetToolTipText(1077), "shared");
  EXPECT_STREQ(GetToolTipText(1078), "shared");
}

TEST_F(ToolTipTextsTest, ToolTipSetterTakesOnlyItsIdsAndKeepsTheText) {
  SelectToolTipLanguage(kLanguageEnglish);
  // Entry ids map to slots by subtracting kToolTipTextFirstId, so 5549 lands in slot 549. 5550 and
  // 4999 fall outside the table and are dropped, and slot 0 stays empty.
  SetToolTipEntry(5549, "last");
  SetToolTipEntry(5550, "past");
  SetToolTipEntry(4999, "before");
  // The text is kept byte for byte; the escaped backslash-n stays two characters.
  SetToolTipEntry(5001, "fr: D\xE9marrer\\n");
  EXPECT_STREQ(ToolTipTexts().Get(549), "last");
  EXPECT_STREQ(ToolTipTexts().Get(0), "");
  EXPECT_STREQ(GetToolTipText(1015), "fr: D\xE9marrer\\n");
  // The next selection shows the marker as "**: ".
  SelectToolTipLanguage(kLanguageOther);
  SelectToolTipLanguage(kLanguageGerman);
  const std::string shown = GetToolTipText(1015);
  if (!HasBuiltInTranslation(kLanguageGerman)) {
    EXPECT_EQ(shown, "**: Start the conversion");
  }
  EXPECT_EQ(shown.find("fr: "), std::string::npos);
}

TEST_F(ToolTipTextsTest, ToolTipSelectionRecordsEnglishForUnknownIds) {
  // 12 is not a language the selector knows, so English is recorded and English texts are loaded.
  SelectToolTipLanguage(12);
  EXPECT_EQ(ToolTipTexts().GetLanguage(), kLanguageEnglish);
  EXPECT_STREQ(GetToolTipText(1015), "Start the conversion");
  SelectToolTipLanguage(kLanguageOther);
  EXPECT_EQ(ToolTipTexts().GetLanguage(), kLanguageOther);
}

// The English tooltips every English user sees are plain, correct English.
TEST_F(ToolTipTextsTest, EnglishTooltipsOfTheBinaryDataAndRomanBulletsAreCorrect) {
  SelectToolTipLanguage(kLanguageEnglish);
  EXPECT_STREQ(ToolTipTexts().Get(26),
               "Input file may contain binary-encoded data that could be interpreted as a "
               "premature end-of-file (EOF) marker");
  EXPECT_STREQ(ToolTipTexts().Get(68), "Do we expect roman numeral bullets - i), ii)...?");
}

// The French tooltip of the font stretch, the French File menu and the German name of English
// are translated like every other text, whatever language was loaded before.
TEST_F(ToolTipTextsTest, FrenchAndGermanTranslateEveryMenuAndTooltip) {
  // English is filled first so that the French selection must replace an already filled table.
  SelectToolTipLanguage(kLanguageEnglish);
  SelectToolTipLanguage(kLanguageFrench);
  EXPECT_STRNE(GetToolTipText(1757),
               "Extra scaling factor (in percent) using in calculating text size inside tables");
  struct Case {
    int language;
    int index;
    const char* text;
  };
  const Case cases[] = {{kLanguageFrench, 10, "&Fichier"}, {kLanguageGerman, 131, "&Englisch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The menu table is reset to English before each case, so every language replaces a filled
    // table.
    SelectMenuLanguage(kLanguageEnglish);
    SelectMenuLanguage(c.language);
    EXPECT_STREQ(MenuTexts().Get(c.index), c.text);
  }
  // English is restored so that later tests start from the English tables.
  SelectMenuLanguage(kLanguageEnglish);
  SelectToolTipLanguage(kLanguageEnglish);
}

// ---- The tables ----

TEST(ToolTipRegistrations, AControlHasOneTextInEveryDialog) {
  // Maps each control to the first text id seen for it; any later row for that control, in any
  // dialog, must repeat it.
  std::map<int, int> textOfControl;
  std::set<int> english;
  for (const TextRow& row : EnglishToolTipTexts())
    english.insert(kToolTipTextFirstId + row.index);
  for (const ToolTipRegistration& row : ToolTipRegistrations()) {
    SCOPED_TRACE(row.dialogId);
    const auto [known, isNew] = textOfControl.emplace(row.controlId, row.textId);
    EXPECT_EQ(known->second, row.textId) << "control " << row.controlId;
    // Entries 5012 and 5013 have no English text, so only the per-control check applies to them.
    if (row.textId == 5012 || row.textId == 5013)
      continue;
    EXPECT_EQ(english.count(row.textId), 1u) << row.textId;
  }
}

TEST(ToolTipRegistrations, EachDialogsControlsAreOneRunInOrder) {
  std::set<int> finished;
  // current starts at 0, so 0 goes into finished at the first row; only a dialog that appears
  // again after a different one fails the insert.
  int current = 0;
  for (const ToolTipRegistration& row : ToolTipRegistrations()) {
    if (row.dialogId == current)
      continue;
    EXPECT_TRUE(finished.insert(current).second) << "dialog " << current << " split";
    current = row.dialogId;
  }
  // The table opens with the main dialog's rows, in this order.
  const std::vector<int> firstOfMain = {1015, 1122, 1001};
  for (std::size_t i = 0; i < firstOfMain.size(); ++i)
    EXPECT_EQ(ToolTipRegistrations()[i].controlId, firstOfMain[i]);
}

TEST(EnglishToolTipTexts, IndicesAreUniqueAndTextsExact) {
  std::map<int, std::string_view> texts;
  for (const TextRow& row : EnglishToolTipTexts()) {
    EXPECT_TRUE(texts.emplace(row.index, row.text).second) << "duplicate " << row.index;
    EXPECT_GE(row.index, 0);
    EXPECT_LT(row.index, kToolTipTextCount);
  }
  // Slots 12 and 13, that is entries 5012 and 5013, have no English row.
  EXPECT_EQ(texts.count(12), 0u);
  EXPECT_EQ(texts.count(13), 0u);
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {5005, "Select the text encoding used on the file (e.g. if it's Unicode).  If in doubt, "
             "select 'auto'"},
      {5054, "Is the \"-\" character used in definitions?"},
      {5265, "Location of the HTML doco on the local disk (file kelvane.html)"},
      {5266, "Location of the HTML doco on the local disk (file kelvane.html)"},
      {5319, "Layout in the form: <no_cols>,<position_of_end_of_col_1>,<p_2>,<p_3>..."},
      {5325, "Default header size in each table. A value of 0 means \"calculate\""},
      {5354, "Character encoding to be used for document.  Should match original character set "
             "(default is ascii)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // This is an ASSERT because the map lookup on the next line would otherwise insert an empty
    // text.
    ASSERT_EQ(texts.count(c.id - kToolTipTextFirstId), 1u);
    EXPECT_EQ(texts[c.id - kToolTipTextFirstId], c.text);
  }
}

// ---- The language-file section ----

TEST_F(ToolTipTextsTest, ToolTipSectionHasItsGroupsAndEntries) {
  SelectToolTipLanguage(kLanguageEnglish);
  // Entry 5002 is emptied to show that an empty entry is still written, as "5002  : ".
  SetToolTipEntry(5002, "");
  const std::string path = TempPath("tooltips", "section.lng");
  {
    // The braces close the file before its bytes are read back.
    TextFile file;
    ASSERT_TRUE(file.OpenForWrite(path.c_str(), 0, 0));
    WriteToolTipSection(file);
    file.CloseAll();
  }
  const std::string written = ReadBytes(path);
  std::remove(path.c_str());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The text is split at each '\n'. Bytes after the last newline would be dropped, which is why
  // the next check requires start to equal the size.
  for (std::size_t end = written.find('\n'); end != std::string::npos;
       start = end + 1, end = written.find('\n', start))
    lines.push_back(written.substr(start, end - start));
  EXPECT_EQ(start, written.size()) << "every line ends";
  // There are 27 groups with three heading lines each ("!", "!- name", "!") and 208 entry lines.
  ASSERT_EQ(lines.size(), 27u * 3 + 208);
  const std::vector<std::string> head = {
      "!", "!- [Ombrevix] Main dialog", "!", "5001  : Start the conversion", "5002  : ",
  };
  for (std::size_t i = 0; i < head.size(); ++i)
    EXPECT_EQ(lines[i], head[i]);
  EXPECT_EQ(lines.back(), "5322  : How easily should adjacent columns be merged if they appear "
                          "mostly empty");
  int headings = 0;
  std::set<std::string> ids;
  for (const std::string& line : lines) {
    // rfind from position 0 is a starts-with test.
    headings += line.rfind("!- ", 0) == 0 ? 1 : 0;
    // Each entry line begins with its four-digit id, so an id written in two groups fails the
    // insert.
    if (line[0] != '!') {
      EXPECT_TRUE(ids.insert(line.substr(0, 4)).second) << line;
    }
  }
  EXPECT_EQ(headings, 27);
  // 5031 is one of the entries shown only as tooltips, so it is not written.
  EXPECT_EQ(ids.count("5031"), 0u) << "the entries shown only as tooltips are not written";
  EXPECT_EQ(ids.count("5012"), 0u);
  // The heading keeps its trailing space and must appear exactly once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "!- [Ombrevix] Output->Fonts properties sheet "),
            1);
}
