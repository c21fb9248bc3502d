#include "lang/InterfaceTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "lang/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/HeadlessPlatform.h"
#include "TextTablesTest.h"

using InterfaceTextsTest = TextTablesTest;

TEST_F(InterfaceTextsTest, TablesStartEmptyWithTheirSizesAndLanguages) {
  struct Case {
    const char* name;
    // A reference, so each case checks the live table the accessor returns.
    TextTable& table;
    int count;
    int language;
  };
  // The starting language value differs by table; valid ids run from 0 to count - 1.
  const Case cases[] = {
      {"messages", MessageTexts(), kMessageTextCount, -2},
      {"dialog", DialogTexts(), 1000, 0},
      {"tooltips", ToolTipTexts(), 550, -2},
      {"menus", MenuTexts(), 210, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.Count(), c.count);
    EXPECT_EQ(c.table.GetLanguage(), c.language);
    EXPECT_STREQ(c.table.Get(0), "");
    EXPECT_STREQ(c.table.Get(c.count - 1), "");
    EXPECT_STREQ(c.table.Get(c.count), "???");
    EXPECT_STREQ(c.table.Get(-1), "???");
  }
}

TEST_F(InterfaceTextsTest, FirstMessageLookupFillsEnglish) {
  // This first lookup fills the table with English and sets its language; ids no English row
  // defines, such as 0, 7 and 120, stay "".
  EXPECT_STREQ(GetMessageText(104), "Output RTF to file");
  EXPECT_EQ(MessageTexts().GetLanguage(), kLanguageEnglish);
  EXPECT_STREQ(GetMessageText(0), "");
  EXPECT_STREQ(GetMessageText(7), "");
  EXPECT_STREQ(GetMessageText(119), "No program to view RTF files was found.\nChoose one on the "
                                    "'Viewers' page, which opens now.");
  EXPECT_STREQ(GetMessageText(120), "");
  EXPECT_STREQ(GetMessageText(250), "** This is the last tip. Now read them all again :-) **");
  EXPECT_STREQ(GetMessageText(kMessageTextCount), "???");
}

TEST_F(InterfaceTextsTest, DialogLookupNeverFills) {
  // Unlike messages, looking up a dialog text neither fills the table nor sets its language; only
  // SelectDialogLanguage does.
  EXPECT_STREQ(GetDialogText(689), "");
  EXPECT_EQ(DialogTexts().GetLanguage(), kTableNoLanguage);
  EXPECT_STREQ(GetDialogText(1000), "???");
  SelectDialogLanguage(kLanguageEnglish);
  EXPECT_STREQ(GetDialogText(689), "OK");
  EXPECT_STREQ(GetDialogText(999), "");
}

// The text that selecting language from English gives index of table: the language's own
// row, or the English text with the common marker when the language is not built in.
static std::string TextAfterSwitch(int language, TextTableKind table, int index,
                                   std::string_view english) {
  // A row of the language's filler overwrites the entry, with "**: " before it when the filler has
  // a prefix; with no row the entry keeps what it held before the switch, passed in as english.
  const TextFiller filler = FillerOf(language, table);
  for (const TextRow& row : filler.rows) {
    if (row.index == index)
      return filler.prefix.empty() ? std::string(row.text) : "**: " + std::string(row.text);
  }
  return std::string(english);
}

TEST_F(InterfaceTextsTest, OtherLanguagesFillTheirOwnTextsOrTheMarkedEnglish) {
  for (int language = kLanguageGerman; language <= kLanguageDutch; ++language) {
    SCOPED_TRACE(language);
    // Selecting English first makes every switch start from the same English tables, whatever the
    // previous iteration left.
    SelectInterfaceLanguage(kLanguageEnglish);
    SelectInterfaceLanguage(language);
    EXPECT_EQ(MessageTexts().GetLanguage(), language);
    EXPECT_EQ(GetMessageText(104),
              TextAfterSwitch(language, TextTableKind::Messages, 104, "Output RTF to file"));
    EXPECT_EQ(GetDialogText(690), TextAfterSwitch(language, TextTableKind::Dialog, 690, "Cancel"));
    EXPECT_STREQ(GetMessageText(0), "");
    // For a language without built-in rows the filler supplies English under a marker, shown as
    // "**: ", as these two expectations show.
    if (!HasBuiltInTranslation(language)) {
      EXPECT_STREQ(GetMessageText(104), "**: Output RTF to file");
      EXPECT_STREQ(GetDialogText(690), "**: Cancel");
    }
  }
  // Ids outside 1-9 and -1 are English.
  SelectInterfaceLanguage(12);
  // Id 12 is outside the built-in languages: the texts are English, yet GetLanguage reports 12.
  EXPECT_STREQ(GetMessageText(104), "Output RTF to file");
  EXPECT_EQ(MessageTexts().GetLanguage(), 12);
}

TEST_F(InterfaceTextsTest, SelectingTheLanguageInForceKeepsChangedTexts) {
  SelectMessageLanguage(kLanguageEnglish);
  // 15104 is message 104 in setter numbering; reselecting English, already in force, does not
  // refill, so the change survives.
  SetMessageText(15104, "changed");
  SelectMessageLanguage(kLanguageEnglish);
  EXPECT_STREQ(GetMessageText(104), "changed");
  // A real switch overwrites 104 only if French's filler has a row for it; otherwise "changed"
  // stays.
  SelectMessageLanguage(kLanguageFrench);
  EXPECT_EQ(GetMessageText(104),
            TextAfterSwitch(kLanguageFrench, TextTableKind::Messages, 104, "changed"));
}

TEST_F(InterfaceTextsTest, OtherKeepsTheTextsAndTheFormerLanguageLoadsAgain) {
  SelectDialogLanguage(kLanguageEnglish);
  SetDialogTextEntry(690, "Abbrechen");
  // kLanguageOther records the language but keeps every text in place, the changed 690 included;
  // selecting English afterwards reloads the English 690.
  SelectDialogLanguage(kLanguageOther);
  EXPECT_EQ(DialogTexts().GetLanguage(), kLanguageOther);
  EXPECT_STREQ(GetDialogText(690), "Abbrechen");
  EXPECT_STREQ(GetDialogText(689), "OK");
  SelectDialogLanguage(kLanguageEnglish);
  EXPECT_STREQ(GetDialogText(690), "Cancel");
}

TEST_F(InterfaceTextsTest, MarkerIsReplacedOncePerMarkerAndText) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // The cases show a marker such as "fr: " turned into "**: " wherever it stands, only its first
  // occurrence replaced, different markers in one text each replaced, and "FR: " or "fr:" without
  // its blank left alone.
  const Case cases[] = {
      {"fr: Annuler", "**: Annuler"},
      {"Annuler fr: x", "Annuler **: x"},
      {"fr: a fr: b", "**: a fr: b"},
      {"de: a nl: b", "**: a **: b"},
      {"FR: a", "FR: a"},
      {"fr:a", "fr:a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDialogTextEntry(61, c.text);
    EXPECT_STREQ(GetDialogText(61), c.shown);
  }
}

TEST_F(InterfaceTextsTest, SettersTakeOnlyTheirIds) {
  // Message setter ids run from 15000 to 15000 + kMessageTextCount - 1; the two just outside are
  // ignored.
  SetMessageText(14999, "low");
  SetMessageText(15000 + kMessageTextCount, "high");
  // The escapes \n and \r become line breaks; any other backslash sequence stays as written.
  SetMessageText(15000, "first\\nsecond\\rthird\\x");
  EXPECT_STREQ(GetMessageText(0), "first\nsecond\rthird\\x");
  // The first lookup filled English without clearing what the setter put.
  EXPECT_STREQ(GetMessageText(1), "No file selected");
  SetMessageText(15250, "last");
  EXPECT_STREQ(GetMessageText(250), "last");

  SetDialogTextEntry(-1, "low");
  SetDialogTextEntry(1000, "high");
  SetDialogTextEntry(999, "last");
  EXPECT_STREQ(GetDialogText(999), "last");
  EXPECT_STREQ(GetDialogText(1000), "???");
}

TEST_F(InterfaceTextsTest, PlaceholdersAreReplacedInTheShownCopyOnly) {
  // The placeholder is replaced in the returned copy only, so the table entry still holds "xxxxxx"
  // afterwards.
  EXPECT_EQ(MessageWithPlaceholder(32, "xxxxxx", "a.pol"), "Can't find policy file \"a.pol\"");
  EXPECT_STREQ(GetMessageText(32), "Can't find policy file \"xxxxxx\"");
  // A value that holds the placeholder is not replaced again.
  EXPECT_EQ(MessageWithPlaceholder(49, "ffffff", "ffffff.txt"),
            "Unable to locate file \"ffffff.txt\"");
}

TEST(EnglishTexts, IndicesAreUniqueAndInsideTheirTables) {
  struct Case {
    const char* name;
    std::span<const TextRow> rows;
    int count;
  };
  const Case cases[] = {
      {"messages", EnglishMessageTexts(), kMessageTextCount},
      {"dialog", EnglishDialogTexts(), kDialogTextCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    for (const TextRow& row : c.rows) {
      // insert reports false for an index seen before, and the message names that duplicate.
      EXPECT_TRUE(seen.insert(row.index).second) << "duplicate " << row.index;
      EXPECT_GE(row.index, 0);
      EXPECT_LT(row.index, c.count);
    }
  }
}

TEST(EnglishTexts, MessageTextsKeepTheirExactBytes) {
  struct Case {
    int index;
    const char* text;
  };
  // The expected strings keep the table's exact bytes, including the "\n\r" pairs and the runs of
  // '%'.
  const Case cases[] = {
      {25, "Problems detected using DDE last time.\n\rDisabling DDE.  Use Settings/Viewers to "
           "re-enable"},
      {47, "Command \"ccc url\" failed.\n\r  Error code=nnn"},
      {71, "%%%%%%%%%%%%%%%%%%% Conversion complete %%%%%%%%%%%%%%%%%%"},
      {86, "Text files (*.txt,*.asc)|*.txt;*.asc|Include files (*.inc)|*.inc|All files "
           "(*.*)|*.*||"},
      {87, "Policy files (*.pol)|*.pol|All files (*.*)|*.*|"},
      {116, "File \"ffffff\" already exists.\nEither enable 'May overwrite existing files', or change "
            "the output name or folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    bool found = false;
    for (const TextRow& row : EnglishMessageTexts()) {
      if (row.index != c.index)
        continue;
      EXPECT_EQ(row.text, c.text);
      found = true;
    }
    EXPECT_TRUE(found);
  }
  // Entry 0 is defined by no filler.
  for (const TextRow& row : EnglishMessageTexts())
    EXPECT_NE(row.index, 0);
}

// A dialog with OK, Cancel and Apply but no Help button, and one label.
static constexpr ControlTemplate kSheetControls[] = {
    {1, ControlKind::Button, kControlButtonRow, "ok", 0},
    {2, ControlKind::Button, kControlButtonRow, "cancel", 0},
    {12321, ControlKind::Button, kControlButtonRow, "apply", 0},
    {1246, ControlKind::CheckBox, 0, "template text", 0},
};
// Dialog 129 with the four controls above; its caption and labels are template texts that a test
// can tell apart from table texts.
static constexpr DialogTemplate kSheetTemplate = {129, "template caption", kSheetControls, 0, 0};

TEST_F(InterfaceTextsTest, SetDialogTextsSetsOnlyTheButtonsThatExist) {
  SelectDialogLanguage(kLanguageEnglish);
  HeadlessDialog window(kSheetTemplate, nullptr, nullptr);
  // A null window gives 0; with a window, text 686 becomes the caption and OK, Cancel and Apply
  // get their texts.
  EXPECT_EQ(SetDialogTexts(nullptr, 686), 0);
  EXPECT_EQ(SetDialogTexts(&window, 686), 1);
  EXPECT_EQ(window.GetTitle(), "Output policies for generated RTF file(s)");
  EXPECT_EQ(window.GetText(1), "OK");
  EXPECT_EQ(window.GetText(2), "Cancel");
  EXPECT_EQ(window.GetText(12321), "Apply");
  // The template has no Help button, so setting its text reports 0 and adds no control.
  EXPECT_FALSE(window.HasControl(kButtonHelp));
  EXPECT_EQ(SetControlText(&window, kButtonHelp, 692), 0);
  EXPECT_EQ(SetControlText(nullptr, 1, 689), 0);
  EXPECT_EQ(SetDialogCaption(nullptr, 686), 0);
}

TEST_F(InterfaceTextsTest, ApplyDialogTextsRunsTheDialogsSteps) {
  SelectDialogLanguage(kLanguageEnglish);
  HeadlessDialog window(kSheetTemplate, nullptr, nullptr);
  // Dialog 197 has no steps, so control 1246 keeps its template text.
  ApplyDialogTexts(&window, 197);
  EXPECT_EQ(window.GetText(1246), "template text");
  // Dialog 129's step for 1246 reads dialog text 61 when it runs, so the entry set here shows on
  // the next apply.
  SetDialogTextEntry(61, "from a language file");
  ApplyDialogTexts(&window, 129);
  EXPECT_EQ(window.GetTitle(), "Bullets");
  EXPECT_EQ(window.GetText(1246), "from a language file");
  // A null window must be accepted.
  ApplyDialogTexts(nullptr, 129);
}

TEST(DialogTextSteps, EveryStepNamesADefinedText) {
  std::set<int> defined;
  for (const TextRow& row : EnglishDialogTexts())
    defined.insert(row.index);
  // Each step's textIndex must have an English dialog row.
  for (const DialogTextStep& step : DialogTextSteps()) {
    SCOPED_TRACE(step.dialogId);
    EXPECT_EQ(defined.count(step.textIndex), 1u) << step.textIndex;
  }
}

// Dialog 173's five "Choose..." buttons and, for the unlisted dialog id, one control of each dialog
// that has steps.
TEST_F(InterfaceTextsTest, ApplyDialogTextsOfFontsPageAndOfAnUnlistedDialog) {
  SelectDialogLanguage(kLanguageEnglish);
  static constexpr ControlTemplate kFontControls[] = {
      {1263, ControlKind::Button, 0, "a", 0}, {1264, ControlKind::Button, 0, "b", 0},
      {1265, ControlKind::Button, 0, "c", 0}, {1266, ControlKind::Button, 0, "d", 0},
      {1267, ControlKind::Button, 0, "e", 0}, {1756, ControlKind::Label, 0, "f", 0},
  };
  static constexpr DialogTemplate kFontTemplate = {173, "template", kFontControls, 0, 0};
  HeadlessDialog fonts(kFontTemplate, nullptr, nullptr);
  // Dialog 173's steps set the title, the five buttons 1263 to 1267 and label 1756.
  ApplyDialogTexts(&fonts, 173);
  EXPECT_EQ(fonts.GetTitle(), "Fonts");
  for (int id = 1263; id <= 1267; ++id)
    EXPECT_EQ(fonts.GetText(id), "Choose...") << id;
  EXPECT_EQ(fonts.GetText(1756), "Font stretch factor (in percent)");
  // The five buttons share text 509, so one entry changes all of them.
  SetDialogTextEntry(509, "Choose");
  ApplyDialogTexts(&fonts, 173);
  for (int id = 1263; id <= 1267; ++id)
    EXPECT_EQ(fonts.GetText(id), "Choose") << id;

  // One label for each distinct control any step names, caption steps left out, so a step applied
  // to the wrong dialog would change some label.
  std::vector<ControlTemplate> controls;
  std::set<int> ids;
  for (const DialogTextStep& step : DialogTextSteps()) {
    if (step.controlId != kCaptionStep && ids.insert(step.controlId).second)
      controls.push_back({step.controlId, ControlKind::Label, 0, "template", 0});
  }
  const DialogTemplate every = {197, "template caption", controls, 0, 0};
  // None of these ids has steps, so the caption and every label keep their template text.
  for (int unlisted : {197, 0, -1, 101, 218, 1000}) {
    SCOPED_TRACE(unlisted);
    HeadlessDialog window(every, nullptr, nullptr);
    ApplyDialogTexts(&window, unlisted);
    EXPECT_EQ(window.GetTitle(), "template caption");
    for (int id : ids)
      EXPECT_EQ(window.GetText(id), "template") << id;
  }
}
