/*
 * Tests the link dictionary editor dialog from start to finish on a headless platform: loading a
 * dictionary file into the list, adding, updating and removing entries through the three edit
 * fields, and saving through a file dialog whose answers the test queues in advance. The
 * LinkDictEditTest fixture writes the file into its temporary folder, calls Init with that folder,
 * the fixture's fc and the name, and then Create. After that it drives the window by setting
 * texts, selecting list items and firing click or selection events. List item 0 is the add item
 * (message 60), and each later item stands for the entry it was filled from. Tests check the
 * status text, which controls are enabled, the dictionary count and the saved bytes.
 */
#include "pages/LinkDictEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lang/InterfaceTexts.h"
#include "pages/EditorTemplates.h"
#include "platform/HeadlessPlatform.h"
#include "support/ContextFixture.h"
#include "support/TestFiles.h"

namespace {

// A comment line followed by three valid definitions; loading gives three entries and four list
// items.
const std::string kThreeDefinitions =
    "! Links of the handbook\n"
    "Link definition: \"Kelvane\" = \"Kelvane home\" + \"http://www.kelvane.com/\"\n"
    "Link definition: \"manual\" = \"the manual\" + \"http://www.kelvane.com/manual\"\n"
    "Link definition: \"news\" = \"latest news\" + \"http://www.kelvane.com/news\"\n";

// This is the status text the tests expect when Add refuses the fields.
const std::string kInvalid = "\xCFnvalid link details";

class LinkDictEditTest : public ContextFixture {
 protected:
  // The program selects its interface language at start-up; the editor shows those texts.
  LinkDictEditTest() : folder("linkedit") { SelectInterfaceLanguage(kLanguageEnglish); }

  // The trailing slash lets file names be appended directly.
  std::string Dir() const { return folder.path.string() + "/"; }

  // Opens the editor on name (resolved against the test's folder) holding text.
  HeadlessDialog& Open(const std::string& name, const std::string& text) {
    // The file is written before the editor opens; OpenWithoutFile alone is used when the file
    // must be missing.
    WriteBytes(Dir() + name, text);
    return OpenWithoutFile(name);
  }
  HeadlessDialog& OpenWithoutFile(const std::string& name) {
    // Loading happens during Init and Create, since tests read the status right after this
    // returns.
    editor.Init(Dir(), &fc, TextString(name.c_str()));
    editor.Create(nullptr);
    return Window();
  }
  // The cast relies on windows of HeadlessPlatform being HeadlessDialog.
  HeadlessDialog& Window() { return static_cast<HeadlessDialog&>(*editor.GetWindow()); }

  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int i = 0; i < Window().GetItemCount(kLinkEditList); ++i)
      items.push_back(Window().GetItemText(kLinkEditList, i));
    return items;
  }
  void Select(int item) {
    Window().SetSelection(kLinkEditList, item);
    // Setting the selection raises no event of its own. Firing SelectionChange is what makes the
    // editor fill the fields and switch the buttons.
    Window().Fire(kLinkEditList, DialogEvent::SelectionChange);
  }
  void Type(const std::string& match, const std::string& replacement, const std::string& url) {
    Window().SetText(kLinkEditMatch, match);
    Window().SetText(kLinkEditReplacement, replacement);
    Window().SetText(kLinkEditUrl, url);
  }
  std::vector<std::string> Fields() {
    return {Window().GetText(kLinkEditMatch), Window().GetText(kLinkEditReplacement),
            Window().GetText(kLinkEditUrl)};
  }
  void Click(int id) { Window().Fire(id, DialogEvent::Click); }
  std::string Status() { return Window().GetText(kLinkEditStatus); }
  // Save, confirming the file dialog with path.
  void SaveAs(const std::string& path) {
    // The answer is queued before the click because Save asks the file dialog during the click. An
    // empty answer (as at 688) cancels.
    platform.fileAnswers.push_back({path});
    Click(kLinkEditSave);
  }
  int InfoLines() const {
    int count = 0;
    for (const std::string& message : messages)
      count += message.find("INFO:") != std::string::npos ? 1 : 0;
    return count;
  }

  HeadlessPlatform platform;
  TempFolder folder;
  // It is declared after platform, so platform is constructed first and is alive when the editor
  // binds to it.
  LinkDictEdit editor{platform};
};

// ---- Loading and the list ----

// The status line speaks the interface language, as the rest of the editor does.
TEST_F(LinkDictEditTest, StatusLineSpeaksTheInterfaceLanguage) {
  if (!HasBuiltInTranslation(kLanguageGerman))
    GTEST_SKIP() << "German is not built in";
  SelectInterfaceLanguage(kLanguageGerman);
  Open("links.txt", kThreeDefinitions);
  // After a load with entries, the status shows the "link added" text in the chosen language.
  EXPECT_EQ(Status(), "Link hinzugef\xFCgt");
  Select(0);
  Type("", "Shown", "http://x.example/");
  Click(kLinkEditAdd);
  EXPECT_EQ(Status(), "Ung\xFCltige Linkangaben");
  // English is restored so that later tests see English texts.
  SelectInterfaceLanguage(kLanguageEnglish);
}

TEST_F(LinkDictEditTest, ThreeDefinitionsGiveFourItemsWithoutReAddingThem) {
  Open("links.txt", kThreeDefinitions);
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60), "Kelvane", "manual", "news"}));
  EXPECT_EQ(editor.GetDictionary().GetCount(), 3);
  // Filling the list reads the entries: no entry is added again, so no update is reported.
  EXPECT_EQ(InfoLines(), 0);
  EXPECT_EQ(Status(), "Link added ok");
  EXPECT_TRUE(editor.IsReady());
  EXPECT_FALSE(editor.IsModified());
  // Nothing is selected after loading: Add and the fields stay disabled until a selection, while
  // Save is already enabled.
  EXPECT_EQ(Window().GetSelection(kLinkEditList), -1);
  EXPECT_FALSE(Window().IsEnabled(kLinkEditAdd));
  EXPECT_FALSE(Window().IsEnabled(kLinkEditMatch));
  EXPECT_TRUE(Window().IsEnabled(kLinkEditSave));
  EXPECT_EQ(Window().GetTitle(), "Link Dictionary Edit");
  // The URL label takes its text from dialog text 330.
  EXPECT_EQ(Window().GetText(kLinkEditUrlLabel), GetDialogText(330));
}

TEST_F(LinkDictEditTest, AnEmptyDictionaryShowsTheAddItemAndTheLoadStatus) {
  Open("links.txt", "! New dictionary\n");
  // With no entries, the status keeps the load result instead of the "link added" text.
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60)}));
  EXPECT_EQ(Status(), "Dictionary load OK");
}

TEST_F(LinkDictEditTest, AnEntryWithoutUrlGetsNoItemAndLaterItemsEditTheirOwnEntries) {
  Open("links.txt",
       "Link definition: \"alpha\" = \"Alpha\" + \"http://a.example/\"\n"
       "Link definition: \"beta\" = \"Beta\" + \"\"\n"
       "Link definition: \"gamma\" = \"Gamma\" + \"http://g.example/\"\n");
  EXPECT_TRUE(editor.IsReady());
  // beta has an empty URL, so it gets no item and is not in the saved file. Items after it must
  // still edit their own entries, so item 2 shows gamma.
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60), "alpha", "gamma"}));

  Select(2);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"gamma", "Gamma", "http://g.example/"}));
  Type("gamma", "Gamma", "http://g.example/new");
  Click(kLinkEditUpdate);
  EXPECT_EQ(Status(), "Link updated Okay");
  // The update marked the editor modified, so Save asks for a file name.
  SaveAs(Dir() + "links.txt");
  EXPECT_EQ(ReadBytes(Dir() + "links.txt"),
            "Link definition: \"alpha\" = \"Alpha\" + \"http://a.example/\"\n"
            "Link definition: \"gamma\" = \"Gamma\" + \"http://g.example/new\"\n");
}

TEST_F(LinkDictEditTest, AFileThatCannotBeOpenedLeavesOnlyCancelAndTheStatus) {
  OpenWithoutFile("missing.txt");
  EXPECT_FALSE(editor.IsReady());
  EXPECT_EQ(Status(), "Dictionary load failed");
  // Every control except Cancel is disabled when the load fails.
  for (const int id : {kLinkEditList, kLinkEditMatch, kLinkEditReplacement, kLinkEditUrl,
                       kLinkEditAdd, kLinkEditUpdate, kLinkEditRemove, kLinkEditSave,
                       kLinkEditMatchLabel}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Window().IsEnabled(id));
  }
  EXPECT_TRUE(Window().IsEnabled(kLinkEditCancel));
  ASSERT_FALSE(messages.empty());
  // The first message names the path resolved against the folder.
  EXPECT_NE(messages.front().find("** Failed to open Link Dictionary file " + Dir() + "missing.txt"),
            std::string::npos);
}

TEST_F(LinkDictEditTest, WithoutAPolicySetOrANameTheStatusStaysUntouched) {
  // With no policy set, the editor does not try to load, and the status keeps its template text
  // "Static".
  editor.Init(Dir(), nullptr, TextString("links.txt"));
  editor.Create(nullptr);
  EXPECT_FALSE(editor.IsReady());
  EXPECT_EQ(Status(), "Static");
  EXPECT_FALSE(Window().IsEnabled(kLinkEditList));

  // An empty name is treated the same way.
  editor.Init(Dir(), &fc, TextString(""));
  editor.Create(nullptr);
  EXPECT_FALSE(editor.IsReady());
  EXPECT_EQ(Status(), "Static");
}

// ---- Adding ----

TEST_F(LinkDictEditTest, TheAddItemShowsThePromptsWhichAreRefusedUnchanged) {
  Open("links.txt", kThreeDefinitions);
  Select(0);
  // Selecting the add item fills the fields with the prompts from messages 61 to 63.
  EXPECT_EQ(Fields(),
            (std::vector<std::string>{GetMessageText(61), GetMessageText(62), GetMessageText(63)}));
  EXPECT_TRUE(Window().IsEnabled(kLinkEditAdd));
  EXPECT_FALSE(Window().IsEnabled(kLinkEditUpdate));
  EXPECT_FALSE(Window().IsEnabled(kLinkEditRemove));
  EXPECT_EQ(Status(), "");
  // Adding the unchanged prompts is refused, and the dictionary is not marked modified.
  Click(kLinkEditAdd);
  EXPECT_EQ(Status(), kInvalid);
  EXPECT_EQ(Items().size(), 4u);
  EXPECT_FALSE(editor.IsModified());
}

struct AddCase {
  const char* name;
  std::string match;
  std::string replacement;
  std::string url;
  bool accepted;
};

TEST_F(LinkDictEditTest, AddAcceptsOnlyThreeTextsThatAreNeitherEmptyNorPrompts) {
  // The "prompt in other case" row is accepted, so the check against the prompts is not
  // case-blind.
  const AddCase cases[] = {
      {"match prompt", GetMessageText(61), "Shown", "http://x.example/", false},
      {"replacement prompt", "word", GetMessageText(62), "http://x.example/", false},
      {"url prompt", "word", "Shown", GetMessageText(63), false},
      {"empty match", "", "Shown", "http://x.example/", false},
      {"empty url", "word", "Shown", "", false},
      {"prompt in other case", "** ENTER TEXT TO BE MATCHED IN SOURCE DOCUMENT **", "Shown",
       "http://x.example/", true},
      {"three texts", "word", "Shown", "http://x.example/", true},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the file, so an earlier accepted add does not carry over.
    Open("links.txt", kThreeDefinitions);
    Select(0);
    Type(c.match, c.replacement, c.url);
    Click(kLinkEditAdd);
    if (!c.accepted) {
      EXPECT_EQ(Status(), kInvalid);
      EXPECT_EQ(Items().size(), 4u);
      EXPECT_EQ(editor.GetDictionary().GetCount(), 3);
      continue;
    }
    EXPECT_EQ(Status(), "Link added ok");
    ASSERT_EQ(Items().size(), 5u);
    EXPECT_EQ(Items().back(), c.match);
    // An accepted add clears the fields.
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(editor.IsModified());
  }
}

TEST_F(LinkDictEditTest, AddingAKnownMatchUpdatesItsEntryWithoutASecondItem) {
  Open("links.txt", kThreeDefinitions);
  Select(0);
  // "MANUAL" matches the existing "manual" without regard to case. Its entry is updated, and its
  // item keeps the stored text.
  Type("MANUAL", "the new manual", "http://www.kelvane.com/manual2");
  Click(kLinkEditAdd);
  EXPECT_EQ(Status(), "Link added ok");
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60), "Kelvane", "manual", "news"}));
  Select(2);
  EXPECT_EQ(Fields(),
            (std::vector<std::string>{"manual", "the new manual", "http://www.kelvane.com/manual2"}));
}

// ---- Updating and removing ----

TEST_F(LinkDictEditTest, UpdateChangesTheSelectedEntryAndItsItem) {
  Open("links.txt", kThreeDefinitions);
  Select(2);
  EXPECT_EQ(Fields(),
            (std::vector<std::string>{"manual", "the manual", "http://www.kelvane.com/manual"}));
  EXPECT_TRUE(Window().IsEnabled(kLinkEditUpdate));
  EXPECT_FALSE(Window().IsEnabled(kLinkEditAdd));
  Type("handbook", "the handbook", "http://www.kelvane.com/handbook");
  Click(kLinkEditUpdate);
  EXPECT_EQ(Status(), "Link updated Okay");
  EXPECT_TRUE(editor.IsModified());
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60), "Kelvane", "handbook", "news"}));
  // The selection stays on the updated item.
  EXPECT_EQ(Window().GetSelection(kLinkEditList), 2);
  // Item 2 stands for entry 1.
  const LinkEntry* entry = editor.GetDictionary().pGetEntry(1);
  EXPECT_STREQ(entry->match.GetText(), "handbook");
  EXPECT_STREQ(entry->address.GetText(), "http://www.kelvane.com/handbook");
}

TEST_F(LinkDictEditTest, UpdateRefusesAnEmptyTextAndTheAddItem) {
  Open("links.txt", kThreeDefinitions);
  Select(1);
  // An empty URL is refused, and the entry keeps its old address.
  Type("Kelvane", "Kelvane home", "");
  Click(kLinkEditUpdate);
  EXPECT_EQ(Status(), "Failed to update Dictionary");
  EXPECT_STREQ(editor.GetDictionary().pGetEntry(0)->address.GetText(), "http://www.kelvane.com/");
  Select(0);
  // Update on the add item is refused too.
  Click(kLinkEditUpdate);
  EXPECT_EQ(Status(), "Failed to update Dictionary");
  EXPECT_FALSE(editor.IsModified());
}

TEST_F(LinkDictEditTest, RemoveDeletesTheSelectedItemsEntryEvenWithEditedFields) {
  Open("links.txt", kThreeDefinitions);
  Select(2);
  // The fields no longer show the entry: the entry of the item goes all the same.
  Type("manual", "edited", "http://edited.example/");
  Click(kLinkEditRemove);
  EXPECT_EQ(Items(), (std::vector<std::string>{GetMessageText(60), "Kelvane", "news"}));
  // After a removal nothing is selected, the fields are cleared and the status is empty.
  EXPECT_EQ(Window().GetSelection(kLinkEditList), -1);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Status(), "");
  // The item after the removed one still stands for its own entry.
  Select(2);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"news", "latest news", "http://www.kelvane.com/news"}));
  SaveAs(Dir() + "links.txt");
  const std::string saved = ReadBytes(Dir() + "links.txt");
  EXPECT_EQ(saved.find("manual"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"news\""), std::string::npos) << saved;
}

// ---- Saving ----

TEST_F(LinkDictEditTest, SaveWithoutChangesWritesNothingAndAsksNothing) {
  Open("links.txt", kThreeDefinitions);
  Select(1);
  Click(kLinkEditSave);
  // An unmodified dictionary is not saved, so no file dialog is asked for.
  EXPECT_TRUE(platform.fileRequests.empty());
  EXPECT_EQ(ReadBytes(Dir() + "links.txt"), kThreeDefinitions);
}

TEST_F(LinkDictEditTest, SaveWritesToTheChosenNameStartingFromTheResolvedPath) {
  Open("links.txt", kThreeDefinitions);
  // The loaded path is the name resolved against the folder given to Init.
  EXPECT_STREQ(editor.GetLoadedPath().GetText(), (Dir() + "links.txt").c_str());
  Select(0);
  Type("index", "the index", "http://www.kelvane.com/index");
  Click(kLinkEditAdd);
  const std::string other = Dir() + "other.txt";
  SaveAs(other);
  ASSERT_EQ(platform.fileRequests.size(), 1u);
  // The file dialog proposes the loaded path and uses message 86 as its filter.
  EXPECT_EQ(platform.fileRequests[0].proposedName, Dir() + "links.txt");
  EXPECT_TRUE(platform.fileRequests[0].save);
  EXPECT_EQ(platform.fileRequests[0].filter, GetMessageText(86));
  // The new entry is written after the loaded ones, in list order.
  EXPECT_EQ(ReadBytes(other),
            "Link definition: \"Kelvane\" = \"Kelvane home\" + \"http://www.kelvane.com/\"\n"
            "Link definition: \"manual\" = \"the manual\" + \"http://www.kelvane.com/manual\"\n"
            "Link definition: \"news\" = \"latest news\" + \"http://www.kelvane.com/news\"\n"
            "Link definition: \"index\" = \"the index\" + \"http://www.kelvane.com/index\"\n");
  // Neither the loaded file nor a file of the unresolved name in the current folder changed.
  EXPECT_EQ(ReadBytes(Dir() + "links.txt"), kThreeDefinitions);
  // Nothing is written under the bare name relative to the working folder.
  EXPECT_FALSE(std::filesystem::exists("links.txt"));
}

TEST_F(LinkDictEditTest, CancellingTheSaveDialogWritesNothing) {
  Open("links.txt", kThreeDefinitions);
  Select(1);
  Click(kLinkEditRemove);
  // The empty answer cancels the save dialog, so the file keeps its bytes.
  platform.fileAnswers.push_back({});
  Click(kLinkEditSave);
  EXPECT_EQ(platform.fileRequests.size(), 1u);
  EXPECT_EQ(ReadBytes(Dir() + "links.txt"), kThreeDefinitions);
}

TEST_F(LinkDictEditTest, AFileThatCannotBeWrittenKeepsTheEditorOpen) {
  Open("links.txt", kThreeDefinitions);
  Select(1);
  Click(kLinkEditRemove);
  // The folder does not exist, so the write fails; the removal stays, and the list holds the add
  // item and two entries.
  SaveAs(Dir() + "no-such-folder/links.txt");
  EXPECT_EQ(Status(), "Failed to update Dictionary");
  EXPECT_EQ(Items().size(), 3u);
}

TEST_F(LinkDictEditTest, RunsModallyUntilSaveOrCancel) {
  WriteBytes(Dir() + "links.txt", kThreeDefinitions);
  int seenItems = 0;
  // The script runs inside the modal loop. It answers kAnswerCancel only when the Cancel click has
  // ended that loop.
  platform.modalScripts[kDialogLinkDictEdit] = [&seenItems](HeadlessDialog& window) {
    seenItems = window.GetItemCount(kLinkEditList);
    window.Fire(kLinkEditCancel, DialogEvent::Click);
    return window.IsInModalLoop() ? 0 : kAnswerCancel;
  };
  editor.Init(Dir(), &fc, TextString("links.txt"));
  EXPECT_EQ(editor.DoModal(nullptr), kAnswerCancel);
  // Four items means the file was loaded before the script ran.
  EXPECT_EQ(seenItems, 4);
}

}  // namespace
