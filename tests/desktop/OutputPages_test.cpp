// The pages of the output-options sheet on the headless backend: how each value maps onto its
// policy, the values kept outside the policies, linked fonts, and a round trip per page
// (changed on the page, applied, loaded back into the page from the saved set).
#include <algorithm>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "pages/OptionSheets.h"
#include "pages/OutputPages.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicySection.h"
#include "policy/PolicyTable.h"
#include "policy/TableAnalysisPolicies.h"

namespace {

// Page codes and tab positions of the output sheet.
constexpr int kCodeFileGen = 12;
// The font page's code 15 is also the page the font and colour choosers open from in the picture
// test. The document details page has no constant here; its tests call Open(9) directly.
constexpr int kCodeFont = 15;
constexpr int kCodeHyperlinks = 19;
constexpr int kCodePrePro = 28;
constexpr int kCodeFormat = 29;
constexpr int kCodeSettings = 30;

// Each test gets a new dialog from MakeDialog and an empty defaults set. The defaults set is not a
// source of values. It only gives ApplyAndReload something different to show before the saved set
// is loaded back.
class OutputPagesTest : public DesktopTest {
 protected:
  OutputPagesTest() {
    MakeDialog();
    // Resetting the defaults set with 0 gives a set that differs from what the tests apply.
    // Loading it over the page therefore overwrites every field before the saved set comes back.
    defaults.ResetPolicies(0);
  }

  // This is null until ShowOutputPolicies has opened the sheet. Page() dereferences it without a
  // check, so every test calls Open first.
  HeadlessSheet* Window() { return platform.FindSheet(kSheetOutputId); }
  Sheet& Output() { return *dialog->Sheets().GetOutputSheet(); }
  HeadlessDialog& Page() { return *Window()->ActivePage(); }
  // Apply writes into this set and the tests read policies from it. Some tests also seed values in
  // it and push them onto the page with LoadPolicies.
  FileControl& Changes() { return dialog->SheetChanges(); }
  const TextString& ChangedText(PolicyId id) { return Changes().GetText(id); }
  int ChangedValue(PolicyId id) { return Changes().GetInt(id); }

  // Opens the output sheet on the page with the given code. An ASSERT in a void helper ends only
  // this helper on failure, not the calling test.
  void Open(int pageCode) {
    ShowOutputPolicies(*dialog, pageCode);
    ASSERT_NE(Window(), nullptr);
  }
  // Text typed into a field and the field left.
  void Type(int id, const std::string& text) {
    // The events come in the order a real edit gives them: focus, the text, the change, then focus
    // lost. Pages that check or store a value when the field is left see it only through the final
    // KillFocus.
    Page().SetFocus(id);
    Page().SetText(id, text);
    Page().Fire(id, DialogEvent::EditChange);
    Page().Fire(id, DialogEvent::KillFocus);
  }
  // The page learns of the choice from the fired SelectionChange that follows setting the
  // selection.
  void Choose(int id, int index) {
    Page().SetSelection(id, index);
    Page().Fire(id, DialogEvent::SelectionChange);
  }
  // Applies, forgets the changes, shows the defaults and then loads the saved set back.
  void ApplyAndReload() {
    // Apply copies the page's changed values into Changes().
    Window()->Press(kSheetApply);
    // With the change flags cleared, the loads that follow are not counted as the user's changes.
    Output().ResetChangeFlags();
    // The defaults are loaded first, so a field that afterwards shows the applied value can only
    // have got it from the saved set loaded next.
    Output().LoadPolicies(defaults);
    Output().LoadPolicies(Changes());
  }

  FileControl defaults;
};

// ---- Texts ----

// Every caption of the settings and formatting pages takes the language in force: none is
// left with the template's English.
TEST_F(OutputPagesTest, SettingsAndFormattingCaptionsAreTranslated) {
  // The interface language is switched for the whole test and set back to English at the end, so
  // later tests start in English.
  SelectInterfaceLanguage(kLanguageGerman);
  struct Case {
    int pageCode;
    int controlId;
    const char* german;
  };
  const Case cases[] = {
      {kCodeSettings, 1562, "R\xE4nder spiegeln"},  {kCodeSettings, 1599, "Zeichenkodierung"},
      {kCodeSettings, 1601, "Zeichensatz"},          {kCodeFormat, 1194, "Zeichen"},
      {kCodeFormat, 1248, "Zeichen f\xFCr Aufz\xE4hlungen"},
  };
  // Each case opens its page again, so the caption is read as the page shows it under German.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlId);
    Open(c.pageCode);
    EXPECT_EQ(Page().GetText(c.controlId), c.german);
  }
  SelectInterfaceLanguage(kLanguageEnglish);
}

// ---- RTF settings ----

TEST_F(OutputPagesTest, MarginsAreWrittenWithThreeDecimalsAndAnUnreadableOneLoadsAsMinusOne) {
  Open(kCodeSettings);
  // A whole number is stored with three decimals too: "1" is saved as "1.000".
  Type(1475, "2.5");
  Type(1478, "1");
  Window()->Press(kSheetApply);
  EXPECT_STREQ(ChangedText(PolicyId::TopMarginInCm).GetText(), "2.500");
  EXPECT_STREQ(ChangedText(PolicyId::RightMarginInCm).GetText(), "1.000");
  // Apply stores only fields that were typed into. The bottom margin field was left alone, so its
  // policy stays unset.
  EXPECT_EQ(Changes().Policy(PolicyId::BottomMarginInCm).set, 0) << "an untouched margin";

  // "abc" is written straight into the stored left margin, bypassing the page. The load then shows
  // field 1477 as -1 instead of failing.
  Changes().Text(PolicyId::LeftMarginInCm).value.Assign("abc");
  Output().LoadPolicies(Changes());
  EXPECT_EQ(Page().GetText(1477), "-1");
}

// A margin takes the decimal comma of German and French as well as the point, in any
// interface language; what is no number is still refused.
TEST_F(OutputPagesTest, MarginTakesADecimalCommaOrPoint) {
  // Every typed text is tried under German, French and English, because the comma and the point
  // are both accepted in any language. Examples: " 2,54 " loses its spaces and becomes 2.540.
  // "+1,5" becomes 1.500. "2,5,1" and "2.5,1" hold two separators and are refused. "1e400" does
  // not fit a double and "inf" is not a finite number, so both are refused.
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"2,5", "2.500"}, {" 2,54 ", "2.540"}, {"3.25", "3.250"}, {"+1,5", "1.500"},
      {"2,5,1", nullptr}, {"2.5,1", nullptr}, {"1e400", nullptr}, {"inf", nullptr},
  };
  for (const int language : {kLanguageGerman, kLanguageFrench, kLanguageEnglish}) {
    SelectInterfaceLanguage(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + " in language " + std::to_string(language));
      // Clearing the messages per case lets the size check count only the box this case raised.
      platform.messages.clear();
      Open(kCodeSettings);
      Type(1475, c.typed);
      // Ok is used so that a refusal shows up as the sheet staying open. Apply would not close it
      // either way.
      Window()->Press(kSheetOk);
      if (c.stored == nullptr) {
        EXPECT_EQ(platform.messages.size(), 1u);
        EXPECT_TRUE(Output().HasWindow());
        // A valid number is put back before Cancel, so the sheet is closed before the next case
        // opens it again.
        Page().SetText(1475, "1");
        Window()->Press(kSheetCancel);
        continue;
      }
      EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
      EXPECT_STREQ(ChangedText(PolicyId::TopMarginInCm).GetText(), c.stored);
    }
  }
  SelectInterfaceLanguage(kLanguageEnglish);
}

// A margin is shown as the interface language writes a number: a decimal comma in German
// and French, a point in English; shown so, it is no change of the user's.
TEST_F(OutputPagesTest, MarginIsShownWithTheLanguagesDecimalSeparator) {
  const struct {
    int language;
    const char* shown;  // the default left margin, 3.175 cm
  } cases[] = {{kLanguageGerman, "3,175"}, {kLanguageFrench, "3,175"}, {kLanguageEnglish, "3.175"}};
  // The shown text differs by language, but read back it is the same 3.175. Pressing Ok therefore
  // marks no change and raises no box.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    SelectInterfaceLanguage(c.language);
    Open(kCodeSettings);
    EXPECT_EQ(Page().GetText(1477), c.shown);
    Window()->Press(kSheetOk);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Changes().Policy(PolicyId::LeftMarginInCm).set, 0);
  }
  SelectInterfaceLanguage(kLanguageEnglish);
}

TEST_F(OutputPagesTest, TextThatIsNoNumberKeepsTheMarginItHad) {
  Open(kCodeSettings);
  // The field first holds an accepted 4. Then "4x" arrives with only a change event, without a
  // focus loss.
  Type(1475, "4");
  Page().SetText(1475, "4x");
  Page().Fire(1475, DialogEvent::EditChange);
  auto& page = static_cast<RTFSettingsPage&>(*Output().FindPage("RTFSettingsPage"));
  // Margin 0 is the top margin, field 1475. Text that is not a number leaves the last accepted
  // value, 4.0, in place.
  EXPECT_DOUBLE_EQ(page.GetMargin(0), 4.0);
  // Leaving the page names the field and keeps the page.
  EXPECT_FALSE(Window()->ClickTab(0));
  ASSERT_FALSE(platform.messages.empty());
  // The box text is the field's caption followed by the shared "enter a number" message.
  EXPECT_EQ(platform.messages.back().text, "Top: " + std::string(GetMessageText(kMsgEnterNumber)));
  EXPECT_EQ(Page().FocusedControl(), 1475) << "the refused field has the focus";
}

// In German the box that refuses a margin is German.
TEST_F(OutputPagesTest, TextThatIsNoNumberIsRefusedInTheInterfacesLanguage) {
  SelectInterfaceLanguage(kLanguageGerman);
  Open(kCodeSettings);
  Page().SetText(1475, "4x");
  Page().Fire(1475, DialogEvent::EditChange);
  EXPECT_FALSE(Window()->ClickTab(0));
  ASSERT_FALSE(platform.messages.empty());
  // Both the caption and the message come from the German texts.
  EXPECT_EQ(platform.messages.back().text, "Oben: Bitte geben Sie eine Zahl ein.");
  SelectInterfaceLanguage(kLanguageEnglish);
}

TEST_F(OutputPagesTest, ATypedCharacterSetIsStoredVerbatim) {
  Open(kCodeSettings);
  // The character set field is a combo, and free text that is not one of its entries is saved
  // unchanged.
  Type(1600, "x-mac-roman (Apple)");
  Window()->Press(kSheetApply);
  EXPECT_STREQ(ChangedText(PolicyId::CharacterEncoding).GetText(), "x-mac-roman (Apple)");
}

TEST_F(OutputPagesTest, SettingsPageRoundTrip) {
  Open(kCodeSettings);
  // The entry counts are asserted first, so the fixed indices below point at the expected entries.
  ASSERT_EQ(Page().GetItemCount(1465), 78);
  ASSERT_EQ(Page().GetItemCount(1485), 14);
  // The stored value is the list position plus one: index 20 is saved as 21, and the paper size at
  // index 10 as 11.
  Choose(1465, 20);  // "English (United States)"
  Choose(1485, 10);  // Letter
  // ClickCheck toggles, so this test assumes landscape starts unchecked, which the saved value of
  // 1 confirms.
  Page().ClickCheck(1469);
  // SetCheck raises no event. The unchecked box is checked only on the page after the reload, not
  // as a policy.
  Page().SetCheck(1468, 0);
  Type(1476, "1.25");
  Page().ClickCheck(1562);
  // A combo's field takes the text of the entry chosen from its list.
  Page().SetText(1600, Page().GetItemText(1600, 22));
  Choose(1600, 22);
  ApplyAndReload();
  EXPECT_EQ(ChangedValue(PolicyId::LanguageForProofing), 21);
  EXPECT_EQ(ChangedValue(PolicyId::PaperSize), 11);
  EXPECT_EQ(ChangedValue(PolicyId::UseLandscapeMode), 1);
  EXPECT_STREQ(ChangedText(PolicyId::BottomMarginInCm).GetText(), "1.250");
  EXPECT_EQ(ChangedValue(PolicyId::MirrorMargins), 1);
  EXPECT_STREQ(ChangedText(PolicyId::CharacterEncoding).GetText(), "UTF-8 (Unicode)");

  EXPECT_EQ(Page().GetItemText(1465, Page().GetSelection(1465)), "English (United States)");
  EXPECT_EQ(Page().GetItemText(1485, Page().GetSelection(1485)), "Letter (8.5\" x 11\")");
  EXPECT_EQ(Page().GetCheck(1469), 1);
  EXPECT_EQ(Page().GetCheck(1468), 0);
  EXPECT_EQ(Page().GetText(1476), "1.25");
  EXPECT_EQ(Page().GetCheck(1562), 1);
  EXPECT_EQ(Page().GetText(1600), "UTF-8 (Unicode)");
}

// The lists of the settings page speak the interface language, also once the language
// changes while the page shows; what is stored stays the same in every language (the list
// position, the encoding's English entry).
TEST_F(OutputPagesTest, SettingsPageListsSpeakTheInterfaceLanguage) {
  // These collect a list's entries in order, and check whether an entry is present.
  const auto items = [this](int id) {
    std::vector<std::string> all;
    for (int i = 0; i < Page().GetItemCount(id); ++i)
      all.push_back(Page().GetItemText(id, i));
    return all;
  };
  const auto holds = [](const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
  };
  Open(kCodeSettings);
  // The English encoding entries are kept so each translated entry can be compared with the
  // English one at the same position.
  const std::vector<std::string> englishEncodings = items(1600);
  ASSERT_TRUE(holds(items(1465), "English (Carribean)"));
  for (const int language : {kLanguageGerman, kLanguageFrench}) {
    SCOPED_TRACE(language);
    // The dialog and the already open sheet are both switched while the page shows, so the lists
    // must be refilled in place.
    dialog->SetLanguage(language);
    Output().SetLanguage(language);
    const std::vector<std::string> languages = items(1465);
    const std::vector<std::string> encodings = items(1600);
    ASSERT_EQ(languages.size(), 78u);
    ASSERT_EQ(items(1485).size(), 14u);
    ASSERT_EQ(encodings.size(), englishEncodings.size());
    for (const char* english : {"(none)", "English (Carribean)", "French (Canadia)",
                                "Spanish (Peurto Rico)", "German (Standard)"})
      EXPECT_FALSE(holds(languages, english)) << english;
    EXPECT_FALSE(holds(items(1485), "Letter (8.5\" x 11\")"));
    // Every English encoding entry with a parenthesised part must read differently once
    // translated, except "UTF-8 (Unicode)". Entries without a parenthesis may stay the same.
    for (std::size_t i = 0; i < encodings.size(); ++i) {
      if (englishEncodings[i].find('(') != std::string::npos && englishEncodings[i] != "UTF-8 (Unicode)") {
        EXPECT_NE(encodings[i], englishEncodings[i]);
      }
    }
    // Position 14 is saved as 15, the same in every language.
    Choose(1465, 14);
    Page().SetText(1600, encodings[9]);
    Choose(1600, 9);
    ApplyAndReload();
    EXPECT_EQ(ChangedValue(PolicyId::LanguageForProofing), 15);
    // The stored encoding is the English entry at position 9, whatever the field showed when it
    // was applied.
    EXPECT_STREQ(ChangedText(PolicyId::CharacterEncoding).GetText(), "iso-8859-10 (Scaninavia)");
    EXPECT_EQ(Page().GetText(1600), encodings[9]);
    EXPECT_EQ(Page().GetItemText(1465, Page().GetSelection(1465)), languages[14]);
  }
  dialog->SetLanguage(kLanguageEnglish);
  Output().SetLanguage(kLanguageEnglish);
  // Back in English, the field shows the English text of the stored encoding.
  EXPECT_EQ(Page().GetText(1600), "iso-8859-10 (Scaninavia)");
}

TEST_F(OutputPagesTest, AListValueOutsideTheListLeavesNoSelection) {
  Open(kCodeSettings);
  // The paper list has 14 entries, so the stored values 1 to 14 map onto them. 0 and 15 have no
  // entry and leave nothing selected.
  for (int value : {0, 15}) {
    SCOPED_TRACE(value);
    Changes().List(PolicyId::PaperSize).value = value;
    Output().LoadPolicies(Changes());
    EXPECT_EQ(Page().GetSelection(1485), -1);
  }
}

// ---- Formatting ----

TEST_F(OutputPagesTest, TableAlignmentsMapOntoTheirValues) {
  Open(kCodeFormat);
  ASSERT_EQ(Page().GetItemCount(1274), 5);
  // In the table alignment list, position 4, "Center", is saved as value 2. The cell alignment
  // list's position 2 is saved as 3, so neither list maps positions straight onto values.
  Choose(1274, 4);  // "Center"
  ASSERT_EQ(Page().GetItemText(1274, 4), "Center");
  Choose(1270, 2);  // "Right"
  Window()->Press(kSheetApply);
  TableAnalysisPolicies& table = *Changes().pGetDefaultTablePolicies();
  EXPECT_EQ(table.Align(TablePolicyId::Alignment).value, 2);
  EXPECT_EQ(table.Align(TablePolicyId::Alignment).set, 1);
  EXPECT_EQ(table.Align(TablePolicyId::CellAlignment).value, 3);

  struct LoadCase {
    int stored;
    const char* shown;
  };
  // Stored 2 shows "Center" and 4 shows "Justified". 7 and 0 match no entry and fall back to
  // "Auto-Detect".
  constexpr LoadCase kCases[] = {{2, "Center"}, {7, "Auto-Detect"}, {4, "Justified"}, {0, "Auto-Detect"}};
  // The flags are cleared once so each load in the loop replaces the whole page.
  Output().ResetChangeFlags();
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.stored);
    table.Align(TablePolicyId::Alignment).value = c.stored;
    Output().LoadPolicies(Changes());
    EXPECT_EQ(Page().GetItemText(1274, Page().GetSelection(1274)), c.shown);
  }
}

TEST_F(OutputPagesTest, FormatPageRoundTripAndBulletFieldEnabling) {
  Open(kCodeFormat);
  Page().ClickCheck(2048);
  Type(1193, "5");
  Type(1751, "-2");
  // The box is checked whatever its default. While it is checked the document's own bullet markers
  // are used and the bullet field is disabled.
  if (Page().GetCheck(1758) == 0)
    Page().ClickCheck(1758);
  EXPECT_FALSE(Page().IsEnabled(1760)) << "the document's own markers in use";
  // Unchecking enables the bullet field and saves UseOriginalBulletMarker as 0.
  Page().ClickCheck(1758);
  EXPECT_TRUE(Page().IsEnabled(1760));
  Type(1760, "*+");
  // Field 1137 lands in the default table policies' HeaderRows, not in the main policy list.
  Type(1137, "2");
  ApplyAndReload();
  EXPECT_EQ(ChangedValue(PolicyId::AutomaticCentringTolerance), 5);
  EXPECT_EQ(ChangedValue(PolicyId::FirstLineIndentationInBlocks), -2);
  EXPECT_EQ(ChangedValue(PolicyId::UseOriginalBulletMarker), 0);
  EXPECT_STREQ(ChangedText(PolicyId::CharactersToUseForBullets).GetText(), "*+");
  EXPECT_EQ(Changes().pGetDefaultTablePolicies()->Int(TablePolicyId::HeaderRows).value, 2);
  EXPECT_EQ(Page().GetText(1193), "5");
  EXPECT_EQ(Page().GetText(1751), "-2");
  EXPECT_EQ(Page().GetText(1760), "*+");
  EXPECT_EQ(Page().GetText(1137), "2");
}

// ---- Fonts ----

TEST_F(OutputPagesTest, TheBodyFontCarriesTheTablesFontUntilThatWasChosenOnce) {
  Open(kCodeFont);
  // Each queued answer is used by the next font chooser: the face, the weight, italic, and the
  // size in tenths of a point. Weight 700 shows as Bold and 110 shows as 11.
  platform.fontAnswers.push_back({"DejaVu Sans", 700, false, 110});
  Page().Fire(1263, DialogEvent::Click);
  EXPECT_EQ(Page().GetText(1254), "DejaVu Sans, Bold, 11");
  EXPECT_EQ(Page().GetText(1256), "DejaVu Sans, Bold, 11") << "tables follow the body";

  platform.fontAnswers.push_back({"DejaVu Serif", 400, false, 90});
  // The tables button is used once here, with weight 400 shown as Regular and 90 as 9. After that
  // the body font no longer carries over to the tables field.
  Page().Fire(1265, DialogEvent::Click);
  platform.fontAnswers.push_back({"DejaVu Sans Mono", 400, true, 120});
  // Weight 400 with italic set shows as Italic, and 120 shows as 12.
  Page().Fire(1263, DialogEvent::Click);
  EXPECT_EQ(Page().GetText(1254), "DejaVu Sans Mono, Italic, 12");
  EXPECT_EQ(Page().GetText(1256), "DejaVu Serif, Regular, 9");

  ApplyAndReload();
  EXPECT_STREQ(ChangedText(PolicyId::DefaultFont).GetText(), "DejaVu Sans Mono, Italic, 12");
  EXPECT_STREQ(ChangedText(PolicyId::TableFont).GetText(), "DejaVu Serif, Regular, 9");
  EXPECT_EQ(Page().GetText(1254), "DejaVu Sans Mono, Italic, 12");
  EXPECT_EQ(Page().GetText(1256), "DejaVu Serif, Regular, 9");
}

// A font field shows its style in the interface language, while the policy keeps the
// English style the RTF and policy files are written with.
TEST_F(OutputPagesTest, FontFieldsShowTheirStyleInTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* regular;     // the body font as loaded
    const char* boldItalic;  // the headings font as chosen
  };
  const Case cases[] = {
      {kLanguageEnglish, "Body Face, Regular, 11", "Head Face, Bold Italic, 14"},
      {kLanguageGerman, "Body Face, Standard, 11", "Head Face, Fett kursiv, 14"},
      {kLanguageFrench, "Body Face, Normal, 11", "Head Face, Gras italique, 14"},
  };
  Open(kCodeFont);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    dialog->SetLanguage(c.language);
    Output().SetLanguage(c.language);
    // The change flags are cleared so the seeded fonts load as stored values, not as the user's
    // changes.
    Output().ResetChangeFlags();
    Changes().Font(PolicyId::DefaultFont).value.Assign("Body Face, Regular, 11");
    Changes().Font(PolicyId::HeadingFont).value.Assign("Head Face, Regular, 14");
    Output().LoadPolicies(Changes());
    EXPECT_EQ(Page().GetText(1254), c.regular);
    // Weight 700 with italic set shows as the language's bold italic, and 140 shows as 14.
    platform.fontAnswers.push_back({"Head Face", 700, true, 140});
    Page().Fire(1264, DialogEvent::Click);
    EXPECT_EQ(Page().GetText(1255), c.boldItalic);
    ApplyAndReload();
    // The policy keeps the English "Regular" and "Bold Italic" in every language.
    EXPECT_STREQ(ChangedText(PolicyId::DefaultFont).GetText(), "Body Face, Regular, 11");
    EXPECT_STREQ(ChangedText(PolicyId::HeadingFont).GetText(), "Head Face, Bold Italic, 14");
    EXPECT_EQ(Page().GetText(1255), c.boldItalic);
  }
  dialog->SetLanguage(kLanguageEnglish);
}

TEST_F(OutputPagesTest, TypingInAFontFieldOpensTheChooserFromTheStoredFont) {
  Open(kCodeFont);
  const std::string before = Page().GetText(1255);
  Page().SetText(1255, "Nonsense");
  // No answer is queued, so the chooser that the typing opened is cancelled. The field then
  // returns to the stored font and is not marked changed.
  Page().Fire(1255, DialogEvent::EditChange);  // the chooser answers Cancel
  ASSERT_EQ(platform.fontRequests.size(), 1u);
  EXPECT_EQ(Page().GetText(1255), before);
  EXPECT_EQ(Output().FindPage("FontPage")->IsChanged(1255), 0);
}

TEST_F(OutputPagesTest, TheTablesFieldShowsTheBodyFontUntilTheTableFontIsSet) {
  Open(kCodeFont);
  Changes().Font(PolicyId::DefaultFont).value.Assign("Body Face, Regular, 11");
  Changes().Font(PolicyId::TableFont).value.Assign("Table Face, Regular, 9");
  // The table font holds a text but is unset, so the tables field shows the body font instead.
  Changes().Font(PolicyId::TableFont).set = 0;
  Output().LoadPolicies(Changes());
  EXPECT_EQ(Page().GetText(1256), "Body Face, Regular, 11");
  Changes().Font(PolicyId::TableFont).set = 1;
  Output().LoadPolicies(Changes());
  EXPECT_EQ(Page().GetText(1256), "Table Face, Regular, 9");
}

TEST_F(OutputPagesTest, AHiddenDeltaOutOfRangeDoesNotStopTheReadBack) {
  Open(kCodeFont);
  // The delta is seeded on the policy side. The control checked as hidden at the end cannot be
  // corrected by the user.
  Changes().Int(PolicyId::DeltaFONTSizeInPts).value = 5;
  Output().LoadPolicies(Changes());
  Type(1757, "120");
  Window()->Press(kSheetApply);
  // Reading the page back on Apply raises no box, and the visible stretch field is still saved.
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  EXPECT_EQ(ChangedValue(PolicyId::FontStretchFactorInPercent), 120);
  EXPECT_FALSE(Page().IsControlShown(1253));
}

// ---- Hyperlinks ----

TEST_F(OutputPagesTest, CrossReferenceLevelSavesFromTwoOn) {
  struct LevelCase {
    const char* typed;
    int saved;
  };
  // Levels 3 and 2 are saved as typed. Levels 1 and 0 are saved as -1.
  constexpr LevelCase kCases[] = {{"3", 3}, {"2", 2}, {"1", -1}, {"0", -1}};
  Open(kCodeHyperlinks);
  if (Page().GetCheck(1031) == 0)
    Page().ClickCheck(1031);
  for (const LevelCase& c : kCases) {
    SCOPED_TRACE(c.typed);
    Page().SetText(1034, c.typed);
    Page().Fire(1034, DialogEvent::EditChange);
    // Each case applies again without a reload, so the saved value is read after every typed
    // level.
    Window()->Press(kSheetApply);
    EXPECT_EQ(ChangedValue(PolicyId::CrossRefsAtLevel), c.saved);
  }
  // -1 loads back unchecked at level 0.
  Output().ResetChangeFlags();
  Output().LoadPolicies(Changes());
  EXPECT_EQ(Page().GetCheck(1031), 0);
  EXPECT_EQ(Page().GetText(1034), "0");
  EXPECT_FALSE(Page().IsEnabled(1034));
}

TEST_F(OutputPagesTest, HyperlinksPageRoundTripAndEnabling) {
  Open(kCodeHyperlinks);
  // The two boxes are brought to a known state whatever their defaults, so that 1033 is enabled.
  if (Page().GetCheck(1030) == 0)
    Page().ClickCheck(1030);
  if (Page().GetCheck(1032) != 0)
    Page().ClickCheck(1032);
  EXPECT_TRUE(Page().IsEnabled(1033));
  // The runs of spaces split the text into three groups. Loaded back, they are joined with single
  // spaces.
  Page().SetText(1033, "uk.  de.   fr.");
  Page().Fire(1033, DialogEvent::EditChange);
  Page().ClickCheck(1459);
  // The state is read after the click because its default is not fixed. The saved policy is its
  // inverse.
  const int weak = Page().GetCheck(1459);
  Type(9122, "40");
  // Disabling the fields after typing does not drop the groups; they are still saved on Apply.
  Page().ClickCheck(1032);
  EXPECT_FALSE(Page().IsEnabled(1033));
  EXPECT_TRUE(Page().IsEnabled(1032));
  Page().ClickCheck(1030);
  EXPECT_FALSE(Page().IsEnabled(1032));
  ApplyAndReload();
  EXPECT_EQ(Changes().GetUsenetGroups().GetCount(), 3);
  EXPECT_EQ(Changes().UsenetGroupsSet(), 1);
  EXPECT_EQ(ChangedValue(PolicyId::OnlyAllowExplicitFTPLinks), weak ? 0 : 1);
  EXPECT_EQ(ChangedValue(PolicyId::MaxLengthOfHeadingLinks), 40);
  EXPECT_EQ(Page().GetText(1033), "uk. de. fr.");
  EXPECT_EQ(Page().GetCheck(1459), weak);
  EXPECT_EQ(Page().GetText(9122), "40");
  EXPECT_FALSE(Page().IsControlShown(1210));
}

// ---- File generation, preprocessor, document details ----

TEST_F(OutputPagesTest, FileGenerationRoundTripAndChosenPolicyFile) {
  Open(kCodeFileGen);
  Page().ClickCheck(1509);
  const int lines = Page().GetCheck(1509);
  // Turning the policy file option on enables its name field 1108.
  if (Page().GetCheck(2005) == 0)
    Page().ClickCheck(2005);
  EXPECT_TRUE(Page().IsEnabled(1108));
  platform.fileAnswers.push_back({"/tmp/out.d/policies"});
  Page().Fire(1109, DialogEvent::Click);
  // A dot anywhere in the path counts as an extension, so no ".pol" is added. Without a dot,
  // ".pol" is appended.
  EXPECT_EQ(Page().GetText(1108), "/tmp/out.d/policies") << "a '.' in a folder is enough";
  platform.fileAnswers.push_back({"/tmp/outputs/policies"});
  Page().Fire(1109, DialogEvent::Click);
  EXPECT_EQ(Page().GetText(1108), "/tmp/outputs/policies.pol");
  ApplyAndReload();
  EXPECT_EQ(ChangedValue(PolicyId::PreserveLineStructure), lines);
  EXPECT_EQ(ChangedValue(PolicyId::OutputPolicyFile), 1);
  EXPECT_STREQ(ChangedText(PolicyId::OutputPolicyFilename).GetText(), "/tmp/outputs/policies.pol");
  EXPECT_EQ(Page().GetCheck(1509), lines);
  EXPECT_EQ(Page().GetText(1108), "/tmp/outputs/policies.pol");
  // Turning the option off disables the field but keeps the name in it.
  Page().ClickCheck(2005);
  EXPECT_FALSE(Page().IsEnabled(1108));
  EXPECT_EQ(Page().GetText(1108), "/tmp/outputs/policies.pol") << "the name is kept";
}

TEST_F(OutputPagesTest, PreprocessorRoundTripMarksSectionsWhenThePageIsLeft) {
  Open(kCodePrePro);
  if (Page().GetCheck(2053) == 0)
    Page().ClickCheck(2053);
  // The section names are typed with the focus in the field and no focus loss.
  Page().SetFocus(2055);
  Page().SetText(2055, "alpha   beta");
  Page().Fire(2055, DialogEvent::EditChange);
  // The sections are taken from the field when the page is left. Tab 0 leaves the page and tab 5
  // returns to the preprocessor page.
  ASSERT_TRUE(Window()->ClickTab(0));
  ASSERT_TRUE(Window()->ClickTab(5));
  ApplyAndReload();
  // "alpha   beta" gives two sections, shown again with a single space.
  EXPECT_EQ(Changes().GetDocumentSections().GetCount(), 2);
  EXPECT_EQ(Changes().DocumentSectionsSet(), 1);
  EXPECT_EQ(Page().GetText(2055), "alpha beta");
  Page().ClickCheck(2053);
  EXPECT_FALSE(Page().IsEnabled(2055));
}

TEST_F(OutputPagesTest, DocumentDetailsCompareOnLeavingAndRoundTrip) {
  Open(9);
  Page().SetFocus(1303);
  // A focus loss without a change leaves Apply disabled, because the text is compared with the
  // stored value when the field is left.
  Page().Fire(1303, DialogEvent::KillFocus);
  EXPECT_FALSE(Window()->IsEnabled(kSheetApply)) << "leaving unchanged marks nothing";
  Type(1303, "A. Writer");
  EXPECT_TRUE(Window()->IsEnabled(kSheetApply));
  Type(1311, "Some comments");
  Page().ClickCheck(1185);
  // The heading box is read after the click because its default is not fixed.
  const int firstHeading = Page().GetCheck(1185);
  ApplyAndReload();
  EXPECT_STREQ(ChangedText(PolicyId::DocumentAuthor).GetText(), "A. Writer");
  // The subject was never typed into, so it stays unset while the author is saved.
  EXPECT_EQ(Changes().Policy(PolicyId::DocumentSubject).set, 0);
  EXPECT_EQ(Page().GetText(1303), "A. Writer");
  EXPECT_EQ(Page().GetText(1311), "Some comments");
  EXPECT_EQ(Page().GetCheck(1185), firstHeading);
}

// The policy file and the document's information keep each detail as one line: the fields
// take one line, so that no line break typed there is lost on the way.
TEST_F(OutputPagesTest, DocumentDetailFieldsTakeOneLine) {
  Open(9);
  for (const int id : {1301, 1302, 1303, 1304, 1305, 1309, 1310, 1311}) {
    SCOPED_TRACE(id);
    // Each listed detail field must exist and be a plain edit control.
    ASSERT_NE(Page().Control(id), nullptr);
    EXPECT_EQ(Page().Control(id)->kind, ControlKind::Edit);
  }
}

// ---- Help file ----

TEST_F(OutputPagesTest, HelpPageIsATabAndSavesItsColours) {
  Open(9);
  auto* help = static_cast<MakeHelpPage*>(Output().FindPage("MakeHelpPage"));
  ASSERT_NE(help, nullptr);
  // A non-negative tab index shows that the help page's definition is one of the sheet's tabs.
  EXPECT_GE(Output().TabOf(&help->Definition()), 0);
  EXPECT_EQ(help->GetString(1716), "Silver");
  EXPECT_EQ(help->GetString(1720), "FFFFE0");
  // 0x010203 is answered for the first colour and saved as the six hex digits "010203".
  platform.colourAnswers.push_back(0x010203);
  help->PickColour(1718, platform);
  // -1 cancels the second chooser. Field 1720 keeps "FFFFE0" but is still marked changed, so its
  // value is saved as well.
  platform.colourAnswers.push_back(-1);
  help->PickColour(1722, platform);
  EXPECT_EQ(help->IsChanged(1720), 1) << "marked even when cancelled";
  help->SavePolicies(Changes());
  // The colours are saved in the help files section under 214 and 215, not in the main policy
  // list.
  PolicySection& section = Changes().GetPolicyList().GetSection(kRtfHelpFilesSection);
  EXPECT_STREQ(section.GetText(214).GetText(), "010203");
  EXPECT_EQ(section.IsSet(214), 1);
  EXPECT_STREQ(section.GetText(215).GetText(), "FFFFE0");

  // The same clear, defaults, saved-set cycle as ApplyAndReload, run on the help page alone.
  help->ResetChangeFlags();
  help->LoadPolicies(defaults);
  help->LoadPolicies(Changes());
  EXPECT_EQ(help->GetString(1716), "010203");
}

}  // namespace
