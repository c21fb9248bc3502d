// The policy-file dialogs on the headless backend: choosing and loading a policy file, and
// saving the policies in force.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "app/PolicyFileDialogs.h"
#include "pages/OptionSheets.h"
#include "lang/InterfaceTexts.h"
#include "lang/ToolTips.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "support/Kvlcons.h"
#include "platform/PropertySheetWindow.h"

namespace {

class PolicyFileDialogsTest : public DesktopTest {
 protected:
  PolicyFileDialogsTest() { MakeDialog(); }

  // Runs OxvOptions with script as the user; returns the dialog's result.
  int RunOptions(std::function<void(HeadlessDialog&)> script) {
    platform.modalScripts[kDialogPolicyFile] = [script](HeadlessDialog& window) {
      script(window);
      return 1;
    };
    OxvOptions options(*dialog);
    return options.RunModal();
  }
  int RunSave(std::function<int(HeadlessDialog&)> script) {
    platform.modalScripts[kDialogSavePolicies] = std::move(script);
    SavePolicyFile save(*dialog);
    return save.RunModal();
  }
  // A field of the output sheet's Document properties page (kSheetOutputId) or of the
  // analysis sheet's Analysis page typed and the sheet confirmed with OK.
  void Confirm(int sheetId, int field, const std::string& text) {
    if (sheetId == kSheetOutputId)
      ShowOutputPolicies(*dialog, 9);
    else
      ShowAnalysisPolicies(*dialog, 2);
    HeadlessSheet* sheet = platform.FindSheet(sheetId);
    ASSERT_NE(sheet, nullptr);
    HeadlessDialog& page = *sheet->ActivePage();
    page.SetFocus(field);
    page.SetText(field, text);
    page.Fire(field, DialogEvent::EditChange);
    page.Fire(field, DialogEvent::KillFocus);
    sheet->Press(kSheetOk);
  }
  // "Save changed policies only" to the file name.
  void SaveChanged(const std::string& name) {
    RunSave([&](HeadlessDialog& window) {
      window.SetText(kSavePoliciesName, name);
      window.Fire(1, DialogEvent::Click);
      return 1;
    });
  }
  std::string Recent(int i) { return dialog->Settings().Recent(RecentList::Policy)[static_cast<std::size_t>(i)]; }
};

TEST_F(PolicyFileDialogsTest, TypedNameLoadsOnLeavingTheFieldAndGoesToTheTop) {
  const std::string good = WriteText("good.pol", "Page Width: 100\n");
  RunOptions([&](HeadlessDialog& window) {
    window.SetText(kPolicyFileCombo, good);
    window.Fire(kPolicyFileCombo, DialogEvent::KillFocus);
    EXPECT_EQ(window.GetItemText(kPolicyFileCombo, 0), good);
  });
  EXPECT_EQ(dialog->GetPolicyFileName(), good);
  EXPECT_EQ(dialog->IsPolicyFileLoaded(), 1);
  EXPECT_EQ(dialog->PolicyFilePolicies().GetInt(PolicyId::PageWidth), 100);
  EXPECT_EQ(Recent(0), good);
}

TEST_F(PolicyFileDialogsTest, FailedLoadRestoresThePreviousNameWhenTypedOrBrowsed) {
  const std::string good = WriteText("good.pol", "Page Width: 100\n");
  const std::string missing = folder.File("missing.pol");
  dialog->SetPolicyFileName(good);
  platform.fileAnswers.push_back({missing});
  RunOptions([&](HeadlessDialog& window) {
    window.SetText(kPolicyFileCombo, missing);
    window.Fire(kPolicyFileCombo, DialogEvent::KillFocus);
    EXPECT_EQ(window.GetText(kPolicyFileCombo), good) << "typing";
    EXPECT_EQ(dialog->GetPolicyFileName(), good);
    window.Fire(kPolicyFileBrowse, DialogEvent::Click);
    EXPECT_EQ(window.GetText(kPolicyFileCombo), good) << "Browse";
    EXPECT_EQ(dialog->GetPolicyFileName(), good);
  });
  EXPECT_EQ(platform.messages.size(), 2u) << "each failure is reported";
  EXPECT_EQ(Recent(0), "");
}

TEST_F(PolicyFileDialogsTest, EmptiedNameUnloadsThePolicyFile) {
  const std::string good = WriteText("good.pol", "Page Width: 100\n");
  dialog->SetPolicyFileName(good);
  ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
  RunOptions([&](HeadlessDialog& window) {
    window.SetText(kPolicyFileCombo, "");
    window.Fire(kPolicyFileCombo, DialogEvent::KillFocus);
    EXPECT_EQ(window.GetText(kPolicyFileCombo), "");
  });
  EXPECT_EQ(dialog->GetPolicyFileName(), "");
  EXPECT_EQ(dialog->IsPolicyFileLoaded(), 0);
  EXPECT_NE(dialog->PolicyFilePolicies().GetInt(PolicyId::PageWidth), 100);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PolicyFileDialogsTest, FailedLoadOfAListEntryEmptiesTheName) {
  const std::string good = WriteText("good.pol", "Page Width: 100\n");
  const std::string missing = folder.File("missing.pol");
  dialog->Settings().Recent(RecentList::Policy)[0] = missing;
  dialog->SetPolicyFileName(good);
  ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
  RunOptions([&](HeadlessDialog& window) {
    window.SetSelection(kPolicyFileCombo, 0);
    window.Fire(kPolicyFileCombo, DialogEvent::SelectionEnd);
    EXPECT_EQ(window.GetText(kPolicyFileCombo), "");
    // The field losing the focus meanwhile loads nothing more.
    window.Fire(kPolicyFileCombo, DialogEvent::KillFocus);
  });
  EXPECT_EQ(dialog->GetPolicyFileName(), "");
  EXPECT_EQ(dialog->IsPolicyFileLoaded(), 0) << "the policy-file layer was reset before loading";
  EXPECT_EQ(dialog->PolicyFilePolicies().IsSet(PolicyId::PageWidth), 0);
  EXPECT_EQ(platform.messages.size(), 1u);
}

// Both dialogs open centred over the main dialog they come from, wherever it stands.
TEST_F(PolicyFileDialogsTest, OpenCentredOverTheMainDialogAndTitleNamesTheProduct) {
  SelectInterfaceLanguage(kLanguageEnglish);
  WindowRect options, save, main;
  platform.modalScripts[kDialogMain] = [&](HeadlessDialog& window) {
    window.Move(300, 40);
    main = window.GetRect();
    RunOptions([&](HeadlessDialog& shown) {
      options = shown.GetRect();
      EXPECT_EQ(shown.GetTitle().find("Qvarnel"), std::string::npos) << shown.GetTitle();
      EXPECT_NE(shown.GetTitle().find("Policy File"), std::string::npos) << shown.GetTitle();
    });
    RunSave([&](HeadlessDialog& shown) {
      save = shown.GetRect();
      return 2;
    });
    return 2;
  };
  (void)dialog->RunModal();
  for (const WindowRect& rect : {options, save}) {
    EXPECT_EQ(rect.left + rect.width / 2, main.left + main.width / 2);
    EXPECT_EQ(rect.top + rect.height / 2, main.top + main.height / 2);
  }
}

// The dialog's controls show their tooltips unless the user turned tooltips off.
TEST_F(PolicyFileDialogsTest, RegistersItsTooltipsWhenTheyAreShown) {
  SelectInterfaceLanguage(kLanguageEnglish);
  for (const int shown : {1, 0}) {
    SCOPED_TRACE(shown);
    dialog->Settings().displayToolTips = shown;
    RunOptions([shown](HeadlessDialog& window) {
      EXPECT_TRUE(window.HasToolTipControl());
      for (const int id : {1121, 1003}) {
        EXPECT_EQ(window.HasTool(id), shown != 0) << id;
        if (shown != 0) {
          EXPECT_EQ(window.GetToolText(id), GetToolTipText(id)) << id;
          EXPECT_STRNE(GetToolTipText(id), kNoToolTipText) << id;
        }
      }
      // The caption names the product whether or not tooltips are shown.
      EXPECT_EQ(window.GetTitle().find("Qvarnel"), std::string::npos) << window.GetTitle();
    });
  }
}

TEST_F(PolicyFileDialogsTest, BareNameSavesIntoTheInputFolderWithTheExtension) {
  dialog->SetInputDir(Dir());
  dialog->SheetChanges().Int(PolicyId::PageWidth).value = 90;
  dialog->SheetChanges().Int(PolicyId::PageWidth).set = 1;
  dialog->SetSheetChangesPending(1);
  std::string shown;
  const int result = RunSave([&](HeadlessDialog& window) {
    window.SetText(kSavePoliciesName, "policy");
    window.Fire(1, DialogEvent::Click);
    shown = window.GetText(kSavePoliciesName);
    return 1;
  });
  EXPECT_EQ(result, 1);
  const std::string expected = Dir() + "policy.pol";
  EXPECT_EQ(shown, expected) << "the rebuilt name is shown";
  ASSERT_TRUE(std::filesystem::exists(expected));
  const std::string written = ReadBytes(expected);
  EXPECT_NE(written.find("Page Width"), std::string::npos) << written;
  EXPECT_EQ(written.find("TAB size"), std::string::npos) << "changed policies only";
  EXPECT_EQ(dialog->GetPolicyFileName(), expected);
  EXPECT_FALSE(dialog->ArePolicyChangesUnsaved()) << "closing asks nothing about them";
}

// The value of the line of a policy file that starts with key, trimmed; "?" when none does.
static std::string PolicyValue(const std::string& file, const std::string& key) {
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find('\n', at);
    if (end == std::string::npos)
      end = file.size();
    const std::string line = file.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = line.find(':');
    if (line.rfind(key, 0) != 0 || colon == std::string::npos ||
        line.find_first_not_of(' ', key.size()) != colon)
      continue;
    const std::size_t first = line.find_first_not_of(' ', colon + 1);
    const std::size_t last = line.find_last_not_of(" \r");
    return first == std::string::npos ? "" : line.substr(first, last + 1 - first);
  }
  return "?";
}

// A sheet confirmed with OK, then saved: the file holds the value just confirmed, not the one
// of an earlier confirmation (the output sheet's Author, the analysis sheet's Page Width).
TEST_F(PolicyFileDialogsTest, SaveWritesTheSheetJustConfirmed) {
  const std::string name = folder.File("confirmed.pol");
  for (const char* author : {"E1", "E2", "E3"}) {
    SCOPED_TRACE(author);
    Confirm(kSheetOutputId, 1303, author);
    Confirm(kSheetAnalysisId, 1039, author[1] == '1' ? "71" : author[1] == '2' ? "72" : "73");
    SaveChanged(name);
    const std::string written = ReadBytes(name);
    EXPECT_EQ(PolicyValue(written, "Document Author"), author) << written;
    EXPECT_EQ(PolicyValue(written, "Page Width"), std::string("7") + author[1]) << written;
  }
}

// The saved file is the policy in force from then on, as the line under the field says and
// as the next start loads it: a conversion uses its values, closing asks nothing, and a
// change made after it is asked about by the file's name.
TEST_F(PolicyFileDialogsTest, SavedFileBecomesThePolicyInForce) {
  const std::string name = folder.File("in-force.pol");
  Confirm(kSheetOutputId, 1303, "Ann Author");
  SaveChanged(name);
  EXPECT_EQ(dialog->GetPolicyInForce(), name);
  EXPECT_EQ(dialog->PolicyInForceText(), "Policy in force: in-force.pol");
  EXPECT_STREQ(dialog->PolicyFilePolicies().GetText(PolicyId::DocumentAuthor).GetText(),
               "Ann Author");
  EXPECT_FALSE(dialog->ArePolicyChangesUnsaved());
  dialog->SetInputFile(WriteText("doc.txt", kSampleText));
  ASSERT_EQ(dialog->RunConversion(), 1);
  const std::string rtf = ReadBytes(folder.File("doc.rtf"));
  EXPECT_NE(rtf.find("{\\author Ann Author}"), std::string::npos) << rtf.substr(0, 600);

  Confirm(kSheetAnalysisId, 1039, "77");
  ASSERT_TRUE(dialog->ArePolicyChangesUnsaved());
  platform.messages.clear();
  platform.messageAnswers = {kAnswerNo};
  EXPECT_TRUE(dialog->PrepareToClose());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages.front().text.find("in-force.pol"), std::string::npos)
      << platform.messages.front().text;
}

// A comment typed on two lines is one policy line: it is saved so, and the file reads back
// whole, with nothing refused.
TEST_F(PolicyFileDialogsTest, CommentOfTwoLinesSavesAsOneLine) {
  const std::string name = folder.File("comment.pol");
  for (const char* typed : {"Zeile 1\nZeile 2", "Zeile 1\r\n\r\nZeile 2"}) {
    Confirm(kSheetOutputId, 1311, typed);
    EXPECT_STREQ(dialog->SheetChanges().GetText(PolicyId::DocumentComments).GetText(),
                 "Zeile 1 Zeile 2");
    SaveChanged(name);
    const std::string written = ReadBytes(name);
    EXPECT_EQ(PolicyValue(written, "Document Comments"), "Zeile 1 Zeile 2") << written;
    EXPECT_EQ(written.find("\nZeile 2"), std::string::npos) << written;
    ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
    EXPECT_STREQ(dialog->PolicyFilePolicies().GetText(PolicyId::DocumentComments).GetText(),
                 "Zeile 1 Zeile 2");
    EXPECT_EQ(StatusLines().find("Missing colon"), std::string::npos) << StatusLines();
  }
}

// A policy saved by the desktop ("Save changed policies only") after a conversion holds only
// what the user changed, and given to kvlcons, with the qualifier of the input type chosen in
// the main dialog, gives the desktop's document byte for byte (but the moment it was made).
class SavedPolicyInKvlcons : public PolicyFileDialogsTest {
 protected:
  void Check(int inputType, const char* qualifier, const char* text) {
    const std::string input = WriteText("doc/people.txt", text);
    dialog->SetInputFile(input);
    dialog->SetMayOverwrite(1);
    // A conversion as plain text first, the sheets opened after it, then the input type of
    // the file chosen and the conversion done again.
    Confirm(kSheetOutputId, 1303, "Pr\xc3\xbc" "fer M\xc3\xbcller");
    ASSERT_EQ(dialog->Convert(), 1);
    Confirm(kSheetOutputId, 1311, "Zeile 1\nZeile 2");
    Confirm(kSheetAnalysisId, 1039, "66");
    dialog->SetInputType(inputType);
    ASSERT_EQ(dialog->Convert(), 1);
    const std::string desktop = ReadBytes(dialog->GetLastWrittenFile());
    ASSERT_EQ(desktop.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(desktop.find("{\\author Pr\\'fcfer M\\'fcller}"), std::string::npos);

    const std::string saved = folder.File("saved.pol");
    SaveChanged(saved);
    const std::string policy = ReadBytes(saved);
    for (const char* unchanged :
         {"Concatenate results into one file", "Make Windows Help source file",
          "Default TABLE delimiter character"})
      EXPECT_EQ(PolicyValue(policy, unchanged), "?") << policy;
    EXPECT_EQ(PolicyValue(policy, "Document Comments"), "Zeile 1 Zeile 2") << policy;

    std::vector<std::string> args = {input, saved, "/OUTPUT=" + Dir() + "console/*.rtf"};
    if (qualifier != nullptr)
      args.push_back(qualifier);
    const RunResult console = RunKvlcons(args);
    EXPECT_EQ(console.status, 0) << console.messages;
    const std::string consoleRtf = ReadBytes(folder.File("console/people.rtf"));
    EXPECT_EQ(WithoutCreationTime(consoleRtf), WithoutCreationTime(desktop));
  }
};

TEST_F(SavedPolicyInKvlcons, CommaDelimitedTable) {
  Check(3, "/COMMA", "Name,Town,Age\nAnna,Bern,31\nPaul,Graz,45\nRuth,Lyon,28\n");
}

TEST_F(SavedPolicyInKvlcons, PlainText) { Check(0, nullptr, kSampleText); }

// A document with headings of three levels, paragraphs, a list and a table.
constexpr const char* kRichText =
    "THE ANNUAL REPORT\n"
    "\n"
    "1. Introduction\n"
    "\n"
    "This report says what the year brought. It has several parts.\n"
    "\n"
    "1.1 Sales\n"
    "\n"
    "Sales rose in every region:\n"
    "\n"
    "  - the north sold more tools;\n"
    "  - the south sold more seeds.\n"
    "\n"
    "1.1.1 Figures\n"
    "\n"
    "    Region     Tools    Seeds\n"
    "    North        120       40\n"
    "    South         35      210\n"
    "\n"
    "2. Outlook\n"
    "\n"
    "Next year should be as good.\n";

// A conversion, then its policies saved as "Save all policies": the file, loaded and
// converted with, in the desktop and in kvlcons, gives the same document byte for byte (but
// the moment it was made), and every line of it is taken.
TEST_F(PolicyFileDialogsTest, AllPoliciesSavedGiveTheSameDocument) {
  const std::string input = WriteText("doc/report.txt", kRichText);
  dialog->SetInputFile(input);
  dialog->SetMayOverwrite(1);
  ASSERT_EQ(dialog->Convert(), 1) << StatusLines();
  const std::string first = WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile()));
  ASSERT_EQ(first.rfind("{\\rtf", 0), 0u);

  const std::string saved = folder.File("all.pol");
  RunSave([&](HeadlessDialog& window) {
    window.SetText(kSavePoliciesName, saved);
    window.SetCheck(kSavePoliciesChanged, 0);
    window.SetCheck(kSavePoliciesAll, 1);
    window.Fire(1, DialogEvent::Click);
    return 1;
  });
  const std::string policy = ReadBytes(saved);
  // What nobody set (a font, the page width the conversion worked out) is a comment.
  EXPECT_EQ(PolicyValue(policy, "! Heading font"), "(none)") << policy;
  EXPECT_NE(PolicyValue(policy, "! Page Width"), "?") << policy;
  EXPECT_EQ(PolicyValue(policy, "Page Width"), "?") << policy;

  status().ClearStatus();
  ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
  ASSERT_EQ(dialog->Convert(), 1) << StatusLines();
  EXPECT_EQ(StatusLines().find("POLICY:"), std::string::npos) << StatusLines();
  EXPECT_EQ(WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile())), first);

  const RunResult console =
      RunKvlcons({input, saved, "/OUTPUT=" + Dir() + "console/*.rtf"});
  EXPECT_EQ(console.status, 0) << console.messages;
  EXPECT_EQ(WithoutCreationTime(ReadBytes(folder.File("console/report.rtf"))), first);
}

// The sample policy file a conversion writes ("Generate a sample policy file"), loaded and
// converted with, gives the same document byte for byte, and every line of it is taken.
TEST_F(PolicyFileDialogsTest, SamplePolicyFileGivesTheSameDocument) {
  const std::string input = WriteText("doc/report.txt", kRichText);
  dialog->SetInputFile(input);
  dialog->SetMayOverwrite(1);
  dialog->SheetChanges().Bool(PolicyId::OutputPolicyFile).value = 1;
  dialog->SheetChanges().Bool(PolicyId::OutputPolicyFile).set = 1;
  dialog->SetSheetChangesPending(1);
  ASSERT_EQ(dialog->Convert(), 1) << StatusLines();
  const std::string first = WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile()));
  std::string sample;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path))
    if (entry.path().extension() == ".pol")
      sample = entry.path().string();
  ASSERT_FALSE(sample.empty()) << StatusLines();
  EXPECT_EQ(PolicyValue(ReadBytes(sample), "! Table of Contents font"), "(none)");

  dialog->SetPolicyFileName(sample);
  ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
  status().ClearStatus();
  ASSERT_EQ(dialog->Convert(), 1) << StatusLines();
  EXPECT_EQ(StatusLines().find("POLICY:"), std::string::npos) << StatusLines();
  EXPECT_EQ(WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile())), first);
}

// Over every text of the fixtures, in every way the desktop saves policies ("Save all
// policies", "Save changed policies only", the sample policy file of a conversion): a
// conversion with a value confirmed on a sheet, its policies saved, the file loaded and the
// document converted again gives the same document byte for byte (but the moment it was
// made), whatever the conversion worked out for the document.
TEST_F(PolicyFileDialogsTest, EverySaveModeGivesTheSameDocumentForTheFixtures) {
  std::vector<std::filesystem::path> fixtures;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(KELVANE_FIXTURES_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      fixtures.push_back(entry.path());
  std::sort(fixtures.begin(), fixtures.end());
  ASSERT_GT(fixtures.size(), 100u);
  dialog->SetMayOverwrite(1);
  enum class Mode { All, Changed, Sample };
  int converted = 0;
  for (std::size_t f = 0; f < fixtures.size(); ++f) {
    const std::string input =
        WriteText("doc" + std::to_string(f) + "/" + fixtures[f].filename().string(),
                  ReadBytes(fixtures[f].string()));
    for (const Mode mode : {Mode::All, Mode::Changed, Mode::Sample}) {
      SCOPED_TRACE(fixtures[f].string() + (mode == Mode::All       ? " all policies"
                                           : mode == Mode::Changed ? " changed policies"
                                                                   : " sample policy file"));
      dialog->SetPolicyFileName("");
      (void)dialog->LoadPolicyFile(1);
      dialog->SetInputFile(input);
      Confirm(kSheetOutputId, 1303, "Anna Berg");
      if (mode == Mode::Sample) {
        dialog->SheetChanges().Bool(PolicyId::OutputPolicyFile).value = 1;
        dialog->SheetChanges().Bool(PolicyId::OutputPolicyFile).set = 1;
      }
      if (dialog->Convert() != 1) break;  // a fixture no conversion takes
      ++converted;
      const std::string first = WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile()));
      std::string saved = folder.File(mode == Mode::All ? "all.pol" : "changed.pol");
      if (mode == Mode::Sample) {
        saved = input.substr(0, input.size() - 4) + ".pol";
        ASSERT_TRUE(std::filesystem::exists(saved)) << StatusLines();
      } else {
        RunSave([&](HeadlessDialog& window) {
          window.SetText(kSavePoliciesName, saved);
          window.SetCheck(kSavePoliciesChanged, mode == Mode::Changed ? 1 : 0);
          window.SetCheck(kSavePoliciesAll, mode == Mode::All ? 1 : 0);
          window.Fire(1, DialogEvent::Click);
          return 1;
        });
      }
      dialog->SetPolicyFileName(saved);
      ASSERT_EQ(dialog->LoadPolicyFile(1), 1) << StatusLines();
      status().ClearStatus();
      ASSERT_EQ(dialog->Convert(), 1) << StatusLines();
      EXPECT_EQ(StatusLines().find("could not be used whole"), std::string::npos)
          << StatusLines();
      EXPECT_EQ(WithoutCreationTime(ReadBytes(dialog->GetLastWrittenFile())), first);
    }
  }
  EXPECT_GT(converted, 3 * 200);
}

// A policy file with a line the reader cannot take fails every run that uses it, though the
// document is converted with the rest; a key repeated (its first value stands) does not.
TEST_F(PolicyFileDialogsTest, PolicyFileNotUsedWholeFailsTheRun) {
  const std::string input = WriteText("doc/report.txt", kSampleText);
  dialog->SetInputFile(input);
  dialog->SetMayOverwrite(1);
  struct Case {
    const char* lines;
    int converted;
  };
  const Case cases[] = {
      {"Page Width: 72\nNo such policy: 3\n", 0},
      {"Page Width: 72\nPage Width: 90\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string name = WriteText("lines.pol", c.lines);
    dialog->SetPolicyFileName(name);
    ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
    EXPECT_EQ(dialog->PolicyFilePolicies().GetInt(PolicyId::PageWidth), 72);
    status().ClearStatus();
    EXPECT_EQ(dialog->Convert(), c.converted) << StatusLines();
    EXPECT_NE(ReadBytes(folder.File("doc/report.rtf")).find("first paragraph"), std::string::npos);
  }
}

TEST_F(PolicyFileDialogsTest, EmptyNameAsksForOneAndStaysOpen) {
  bool stayedOpen = false;
  RunSave([&](HeadlessDialog& window) {
    window.SetText(kSavePoliciesName, "");
    window.Fire(1, DialogEvent::Click);
    stayedOpen = window.IsInModalLoop();
    return 2;
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Must choose a file name");
  EXPECT_EQ(platform.fileRequests.size(), 1u) << "Browse follows the message";
}

TEST_F(PolicyFileDialogsTest, UnwritableFolderIsReportedAndTheDialogStaysOpen) {
  bool stayedOpen = false;
  RunSave([&](HeadlessDialog& window) {
    window.SetText(kSavePoliciesName, folder.File("no-such-folder/p.pol"));
    window.Fire(1, DialogEvent::Click);
    stayedOpen = window.IsInModalLoop();
    return 2;
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(platform.messages.size(), 1u);
  // The box names the file and says why it could not be written.
  EXPECT_EQ(platform.messages[0].text, "Can't save policy file \"" +
                                           folder.File("no-such-folder/p.pol") +
                                           "\"\n\rNo such file or directory");
  EXPECT_EQ(platform.messages[0].caption, "Policy File Error");
}

// Browse appends ".pol" only when the chosen path has no "." anywhere.
struct BrowseCase {
  const char* chosen;
  const char* shown;
};
constexpr BrowseCase kBrowseCases[] = {
    {"/data/policies/mine", "/data/policies/mine.pol"},
    {"/data/v1.2/mine", "/data/v1.2/mine"},
    {"/data/mine.txt", "/data/mine.txt"},
};

TEST_F(PolicyFileDialogsTest, BrowseAddsTheExtensionOnlyToANameWithoutADot) {
  for (const BrowseCase& c : kBrowseCases) {
    SCOPED_TRACE(c.chosen);
    platform.fileAnswers.push_back({c.chosen});
    RunSave([&](HeadlessDialog& window) {
      window.Fire(kSavePoliciesBrowse, DialogEvent::Click);
      EXPECT_EQ(window.GetText(kSavePoliciesName), c.shown);
      return 2;
    });
  }
}

}  // namespace
