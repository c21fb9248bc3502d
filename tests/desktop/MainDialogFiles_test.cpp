// The main dialog's file fields on the headless desktop: dropped files, the input chooser,
// the field handlers, Convert and View.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DesktopFixture.h"
#include "engine/Context.h"
#include "pages/OptionSheets.h"
#include "policy/FileControl.h"

namespace fs = std::filesystem;

namespace {

class MainDialogFiles : public DesktopTest {
 protected:
  // Runs the main dialog modally; script acts on its window as the user would. The window,
  // made at the first run, runs the script of each run.
  OxvDialog& RunDialog(const std::function<void(HeadlessDialog&)>& script) {
    OxvDialog& main = dialog != nullptr ? *dialog : MakeDialog();
    script_ = script;
    platform.modalScripts[kDialogMain] = [this](HeadlessDialog& window) {
      script_(window);
      return 2;
    };
    (void)main.RunModal();
    return main;
  }
  static void Type(HeadlessDialog& window, int id, const std::string& text) {
    window.SetText(id, text);
    window.Fire(id, DialogEvent::KillFocus);
  }
  bool Exists(const std::string& name) const { return fs::exists(folder.path / name); }

  std::function<void(HeadlessDialog&)> script_;
};

}  // namespace

// ---- Dropped files ----

TEST_F(MainDialogFiles, DroppingOneFileConvertsIt) {
  const std::string input = WriteText("in/doc.txt", kSampleText);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    ASSERT_TRUE(window.AcceptsDroppedFiles());
    ASSERT_TRUE(window.DropFiles({input}));
    EXPECT_EQ(window.GetText(1122), input);
    EXPECT_EQ(window.GetText(1080), "doc.rtf");
    EXPECT_EQ(window.GetTitle(), "doc.txt - Kelvane");
  });
  EXPECT_EQ(main.GetInputDir(), Dir() + "in/");
  EXPECT_EQ(ReadBytes(folder.File("in/doc.rtf")).rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(main.GetLastOutputFile(), "doc.rtf");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainDialogFiles, DroppingThreeFilesOfOneFolderListsAndConvertsThem) {
  std::vector<std::string> paths;
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    paths.push_back(WriteText(std::string("d/") + name, kSampleText));
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    ASSERT_TRUE(window.DropFiles(paths));
    EXPECT_EQ(window.GetText(1122), Dir() + "d/\"/a.txt\" \"/b.txt\" \"/c.txt\"");
    EXPECT_EQ(window.GetText(1080), "*.rtf");
    EXPECT_EQ(window.GetTitle(), "\"/a.txt\"... - Kelvane");
  });
  for (const char* name : {"d/a.rtf", "d/b.rtf", "d/c.rtf"})
    EXPECT_TRUE(Exists(name)) << name;
  EXPECT_EQ(main.GetInputDir(), Dir() + "d/");
  EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
}

// Files of several folders are each looked for, and converted, in their own folder.
TEST_F(MainDialogFiles, DroppingFilesOfSeveralFoldersKeepsEachFolder) {
  const std::string first = WriteText("one/a.txt", kSampleText);
  const std::string second = WriteText("two/b.txt", kSampleText);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    ASSERT_TRUE(window.DropFiles({first, second}));
    EXPECT_EQ(window.GetText(1122), "\"" + first + "\" \"" + second + "\"");
  });
  EXPECT_TRUE(Exists("one/a.rtf"));
  EXPECT_TRUE(Exists("two/b.rtf"));
  EXPECT_FALSE(Exists("one/b.rtf"));
  main.SetOutputToSource(0);
  EXPECT_EQ(main.GetOutputDir(), Dir() + "one/");
}

TEST_F(MainDialogFiles, DroppingNothingChangesNothing) {
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    window.SetText(1122, "kept.txt");
    ASSERT_TRUE(window.DropFiles({}));
    EXPECT_EQ(window.GetText(1122), "kept.txt");
  });
  EXPECT_EQ(main.GetLastOutputFile(), "");
  EXPECT_TRUE(platform.messages.empty());
}

// ---- Requests that come while a run goes ----

// A run lets the windows paint as it goes, and the window system may then hand the dialog a
// drop or a close request. Neither acts inside the run: the drop is converted and the window
// closed once it has ended, in the order they came.
TEST_F(MainDialogFiles, DropAndCloseDuringARunWaitForItsEnd) {
  const std::string first = WriteText("a/first.txt", kSampleText);
  const std::string second = WriteText("b/second.txt", kSampleText);
  bool delivered = false;
  bool running = false;
  bool secondConvertedInside = true;
  bool closeAllowed = true;
  bool closedInside = true;
  OxvDialog& main = MakeDialog();
  RunDialog([&](HeadlessDialog& window) {
    platform.duringPaint = [&] {
      if (delivered)
        return;
      delivered = true;
      running = main.IsRunning();
      EXPECT_TRUE(window.DropFiles({second}));
      secondConvertedInside = Exists("b/second.rtf");
      closeAllowed = window.Fire(0, DialogEvent::CloseRequest);
      closedInside = !window.IsInModalLoop();
    };
    ASSERT_TRUE(window.DropFiles({first}));
    EXPECT_TRUE(Exists("b/second.rtf")) << "the waiting drop was not converted";
    EXPECT_EQ(window.GetText(1122), second);
    EXPECT_FALSE(window.IsInModalLoop()) << "the waiting close request was dropped";
  });
  ASSERT_TRUE(delivered);
  EXPECT_TRUE(running);
  EXPECT_FALSE(secondConvertedInside) << "a second run started inside the first";
  EXPECT_FALSE(closeAllowed);
  EXPECT_FALSE(closedInside) << "the dialog closed under the run";
  EXPECT_TRUE(Exists("a/first.rtf"));
  EXPECT_FALSE(main.IsRunning());
  EXPECT_EQ(main.GetLastOutputFile(), "second.rtf");
}

// The windows are painted while a run goes on without a message to show: a long document
// whose passes report nothing for thousands of lines.
TEST_F(MainDialogFiles, WindowsArePaintedThroughoutALongRun) {
  std::string text = "A LONG DOCUMENT\n\n";
  for (int i = 0; i < 3000; ++i)
    text += "This is one more line of a paragraph that goes on and on without a break.\n";
  const std::string input = WriteText("long.txt", text);
  OxvDialog& main = MakeDialog();
  main.SetInputFile(input);
  // Every reading of the clock is a second later: each chance to paint is taken.
  platform.clockStep = 1000;
  int paintsWhileRunning = 0;
  platform.duringPaint = [&] { paintsWhileRunning += main.IsRunning() ? 1 : 0; };
  ASSERT_EQ(main.RunConversion(), 1);
  // Three passes over 3,000 lines: far more paints than the run's few messages give.
  EXPECT_GT(platform.windowPaints, 100);
  EXPECT_GT(paintsWhileRunning, 100);
}

// ---- The input chooser ----

TEST_F(MainDialogFiles, ChooserTakesOneFileOrAListLikeADrop) {
  const std::string a = WriteText("d/a.txt", kSampleText);
  const std::string b = WriteText("d/b.txt", kSampleText);
  const std::string other = WriteText("e/c.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.Settings().currentDir = Dir() + "start";
  platform.fileAnswers = {{a}, {a, b}, {a, other}, {}};
  RunDialog([&](HeadlessDialog& window) {
    window.Fire(1001, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1122), a);
    EXPECT_EQ(window.GetText(1080), "a.rtf");
    EXPECT_EQ(window.GetText(1012), Dir() + "d/");
    EXPECT_EQ(window.GetItemText(1122, 0), a);

    window.Fire(1001, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1122), Dir() + "d/\"/a.txt\" \"/b.txt\"");
    EXPECT_EQ(window.GetText(1012), Dir() + "d");

    window.Fire(1001, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1122), "\"" + a + "\" \"" + other + "\"");
    EXPECT_EQ(window.GetText(1012), Dir() + "d/");

    // Cancelled: nothing changes.
    window.Fire(1001, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1122), "\"" + a + "\" \"" + other + "\"");
  });
  ASSERT_EQ(platform.fileRequests.size(), 4u);
  const FileChooserRequest& request = platform.fileRequests[0];
  EXPECT_EQ(request.folder, Dir() + "start/");
  EXPECT_EQ(request.proposedName, Dir() + "start/*.txt");
  EXPECT_EQ(request.filter,
            "Text files (*.txt,*.asc)|*.txt;*.asc|Include files (*.inc)|*.inc|All files (*.*)|*.*||");
  EXPECT_TRUE(request.multiple);
  EXPECT_TRUE(request.mustExist);
  EXPECT_EQ(platform.fileRequests[1].folder, Dir() + "d/");
  EXPECT_EQ(main.GetInputDir(), "");
}

// ---- Field handlers ----

TEST_F(MainDialogFiles, TypedInputSetsTheFoldersAndTheOutputName) {
  const std::string input = WriteText("in/notes.txt", kSampleText);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    Type(window, 1122, input);
    EXPECT_EQ(window.GetText(1012), Dir() + "in/");
    EXPECT_EQ(window.GetText(1080), "notes.rtf");
    EXPECT_EQ(window.GetItemText(1122, 0), input);
    EXPECT_EQ(window.GetTitle(), "notes.txt - Kelvane");
    // A recent entry chosen from the list.
    window.AddItem(1122, Dir() + "other/old.txt");
    window.SetSelection(1122, 1);
    window.Fire(1122, DialogEvent::CloseUp);
    EXPECT_EQ(window.GetText(1122), Dir() + "other/old.txt");
    EXPECT_EQ(window.GetText(1080), "old.rtf");
    EXPECT_EQ(window.GetText(1012), Dir() + "other/");
  });
  EXPECT_EQ(main.GetInputDir(), Dir() + "other/");
  EXPECT_EQ(main.Settings().currentDir, Dir() + "other/");
}

TEST_F(MainDialogFiles, OutputDirectoryTypedChosenOrPicked) {
  const std::string input = WriteText("in/notes.txt", kSampleText);
  platform.folderAnswers.push_back(Dir() + "picked");
  OxvDialog& main = MakeDialog();
  RunDialog([&](HeadlessDialog& window) {
    Type(window, 1012, "x");
    EXPECT_EQ(window.GetText(1012), "x");
    Type(window, 1012, Dir() + "typed");
    EXPECT_EQ(window.GetText(1012), Dir() + "typed/");
    EXPECT_FALSE(main.IsOutputDirChosen());

    window.AddItem(1012, Dir() + "listed");
    window.SetSelection(1012, window.GetItemCount(1012) - 1);
    window.Fire(1012, DialogEvent::CloseUp);
    EXPECT_EQ(window.GetText(1012), Dir() + "listed/");

    window.Fire(1291, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), Dir() + "picked/");
    EXPECT_EQ(window.GetItemText(1012, 0), Dir() + "picked/");
    EXPECT_TRUE(main.IsOutputDirChosen());
    // A chosen folder no longer follows the input.
    Type(window, 1122, input);
    EXPECT_EQ(window.GetText(1012), Dir() + "picked/");
  });
  // Cancelling the picker leaves the folder.
  RunDialog([&](HeadlessDialog& window) {
    window.Fire(1291, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), Dir() + "picked/");
  });
}

// A folder the user typed (or took from the list) stays the output folder whatever input is
// typed, chosen or dropped next; once the field is emptied the folder follows the input again.
TEST_F(MainDialogFiles, TypedOutputFolderStaysWhenANewInputIsGiven) {
  const std::string first = WriteText("in/first.txt", kSampleText);
  const std::string second = WriteText("in/second.txt", kSampleText);
  const std::string third = WriteText("other/third.txt", kSampleText);
  const std::string fourth = WriteText("else/fourth.txt", kSampleText);
  fs::create_directories(folder.path / "out");
  platform.fileAnswers = {{third}};
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    if (window.GetCheck(9110) != 0)
      window.ClickCheck(9110);  // "Use the source directories" off
    Type(window, 1122, first);
    Type(window, 1012, Dir() + "out");
    Type(window, 1122, second);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    // Typed, then Enter: no focus loss before the click.
    window.SetText(1122, first);
    window.Fire(1015, DialogEvent::Click);
    window.Fire(1001, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    ASSERT_TRUE(window.DropFiles({fourth}));
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    Type(window, 1012, "");
    Type(window, 1122, third);
    EXPECT_EQ(window.GetText(1012), Dir() + "other/");
  });
  for (const char* name : {"out/first.rtf", "out/second.rtf", "out/fourth.rtf"})
    EXPECT_TRUE(Exists(name)) << name;
  for (const char* name : {"in/first.rtf", "in/second.rtf", "else/fourth.rtf"})
    EXPECT_FALSE(Exists(name)) << name;
  EXPECT_FALSE(main.IsOutputDirChosen());
}

// The output field shows the folder the next run writes to, whatever happened between: a
// restart (with a policy file of the last use loaded again), a policy file that names no
// folder, the source directories ticked after a run into a folder.
TEST_F(MainDialogFiles, OutputFieldShowsTheFolderTheNextRunWritesTo) {
  const std::string first = WriteText("in/first.txt", kSampleText);
  const std::string policy = WriteText("house.pol", "Expect Numbered Headings : Yes\n");
  fs::create_directories(folder.path / "out");
  RunDialog([&](HeadlessDialog& window) {
    if (window.GetCheck(9110) != 0)
      window.ClickCheck(9110);  // "Use the source directories" off
    Type(window, 1505, policy);
    Type(window, 1122, first);
    Type(window, 1012, Dir() + "out");
    window.Fire(1015, DialogEvent::Click);
  });
  ASSERT_TRUE(Exists("out/first.rtf"));
  dialog.reset();  // the program ends, its settings saved

  // The next start: the field holds the folder and the run goes there.
  fs::remove(folder.path / "out/first.rtf");
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    EXPECT_EQ(window.GetCheck(9110), 0);
    EXPECT_EQ(window.GetText(1505), policy);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_TRUE(Exists("out/first.rtf"));
    EXPECT_FALSE(Exists("in/first.rtf"));
    // A policy file loaded again (as choosing a default one loads it) leaves the field.
    fs::remove(folder.path / "out/first.rtf");
    ASSERT_EQ(dialog->LoadPolicyFile(1), 1);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_TRUE(Exists("out/first.rtf"));
    // Ticked, each file goes beside its input, not into the folder of the run before.
    window.ClickCheck(9110);
    window.Fire(1015, DialogEvent::Click);
    EXPECT_TRUE(Exists("in/first.rtf"));
  });
  EXPECT_EQ(main.GetOutputDir(), Dir() + "in/");
}

TEST_F(MainDialogFiles, OptionControlsReachTheContextAndTheSheetChanges) {
  OxvDialog& main = MakeDialog();
  RunDialog([&](HeadlessDialog& window) {
    window.ClickCheck(9007);
    EXPECT_EQ(main.GetContext()->Commands.searchSubfolders, 1);
    window.ClickCheck(9109);
    const int replicate = window.GetCheck(9109);
    EXPECT_EQ(main.GetContext()->Commands.treeMatchesInput, replicate);
    EXPECT_EQ(main.Settings().outputToTree, replicate);
    window.ClickCheck(1016);
    EXPECT_EQ(main.SheetChanges().IsSet(PolicyId::KeepItSimple), 1);
    EXPECT_EQ(main.SheetChanges().GetInt(PolicyId::KeepItSimple), 1);
    EXPECT_FALSE(main.IsDelimiterTyped());
    window.SetText(9108, ";");
    window.Fire(9108, DialogEvent::EditChange);
    EXPECT_TRUE(main.IsDelimiterTyped());
    EXPECT_EQ(main.GetDelimiter(), ";");
    window.SetSelection(9104, 4);
    window.Fire(9104, DialogEvent::SelectionChange);
    EXPECT_TRUE(window.IsControlShown(9108));
  });
}

// ---- Convert ----

TEST_F(MainDialogFiles, CustomDelimiterMustNotBeABlankOrATab) {
  struct Case {
    const char* delimiter;
    bool converts;
  };
  const Case cases[] = {{" ", false}, {"\t", false}, {" ;", false}, {"", true}, {";", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.delimiter + "]");
    const std::string input = WriteText("table.txt", "a;b\nc;d\n");
    fs::remove(folder.path / "table.rtf");
    platform.messages.clear();
    RunDialog([&](HeadlessDialog& window) {
      window.SetText(1122, input);
      window.SetSelection(9104, 4);
      window.SetText(9108, c.delimiter);
      window.Fire(9108, DialogEvent::EditChange);
      window.Fire(1015, DialogEvent::Click);
      if (!c.converts) {
        EXPECT_EQ(window.FocusedControl(), 9108);
      }
    });
    EXPECT_EQ(Exists("table.rtf"), c.converts);
    if (c.converts)
      continue;
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Need to specify a delimiter character");
    EXPECT_EQ(platform.messages[0].caption, "No delimiter character specified");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
  }
}

TEST_F(MainDialogFiles, ConvertEndsFoldersWithASeparator) {
  const std::string input = WriteText("in/doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.SetInputDir(Dir() + "in");
  RunDialog([&](HeadlessDialog& window) {
    Type(window, 1122, input);
    // Typed, then Enter in the field.
    window.SetText(1012, Dir() + "out");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), Dir() + "out/");
    EXPECT_EQ(window.GetItemText(1012, 0), Dir() + "out/");
  });
  EXPECT_EQ(main.Settings().currentDir, Dir() + "in/");
  EXPECT_TRUE(Exists("in/doc.rtf"));
}

// Enter in the input field presses Convert while the field keeps the focus, so no focus loss
// comes before the click: the output name and folder still follow the input converted, and
// an earlier input's name is not written (nor overwritten) in the new folder.
TEST_F(MainDialogFiles, OutputNameFollowsTheInputHoweverConvertIsPressed) {
  const std::string beta = WriteText("b/beta.txt", kSampleText);
  const std::string alpha = WriteText("a/alpha.txt", kSampleText);
  WriteText("a/beta.rtf", "kept");
  platform.fileAnswers = {{beta}};
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    window.ClickCheck(9100);  // "May overwrite existing files"
    window.Fire(1001, DialogEvent::Click);
    window.Fire(1015, DialogEvent::Click);
    ASSERT_TRUE(Exists("b/beta.rtf"));
    // Typed, then Enter: the click arrives without a focus loss before it.
    window.SetText(1122, alpha);
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1080), "alpha.rtf");
    EXPECT_EQ(window.GetText(1012), Dir() + "a/");
    EXPECT_EQ(window.GetTitle(), "alpha.txt - Kelvane");
    EXPECT_EQ(window.GetItemText(1122, 0), alpha);
  });
  EXPECT_TRUE(Exists("a/alpha.rtf"));
  EXPECT_EQ(ReadBytes(folder.File("a/beta.rtf")), "kept");
  EXPECT_EQ(main.GetLastOutputFile(), "alpha.rtf");
}

// The output name field names the file the next run writes: it follows a single file typed
// after a wildcard run, and a name typed in it is the name written.
TEST_F(MainDialogFiles, OutputNameFieldNamesTheFileWritten) {
  WriteText("in/a.txt", kSampleText);
  const std::string b = WriteText("in/b.txt", kSampleText);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    window.ClickCheck(9100);  // "May overwrite existing files"
    Type(window, 1122, Dir() + "in/*.txt");
    EXPECT_EQ(window.GetText(1080), "*.rtf");
    window.Fire(1015, DialogEvent::Click);
    ASSERT_TRUE(Exists("in/a.rtf"));
    Type(window, 1122, Dir() + "in/a.txt");
    EXPECT_EQ(window.GetText(1080), "a.rtf");
    // A pattern in the field with one file given: the file's own name is written, and shown.
    window.SetText(1080, "*.rtf");
    window.Fire(1080, DialogEvent::EditChange);
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1080), "a.rtf");
    // Typed, then Enter.
    window.SetText(1122, b);
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1080), "b.rtf");
    EXPECT_EQ(dialog->GetLastOutputFile(), "b.rtf");
    // A name of the user's own, extension and all.
    window.SetText(1080, "bericht.txt");
    window.Fire(1080, DialogEvent::EditChange);
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1080), "bericht.rtf");
    EXPECT_EQ(dialog->GetLastOutputFile(), "bericht.rtf");
    EXPECT_TRUE(Exists("in/bericht.rtf"));
  });
  EXPECT_EQ(main.GetOutputFile(), main.GetLastOutputFile());
}

// A bare name is the file of the current folder: it is looked for, and written, there, and
// kept by its full path (field, recent list, the next start's input), so that a start from
// another folder finds it. An empty output folder stays the current one.
TEST_F(MainDialogFiles, BareInputNameIsKeptByItsFullPath) {
  WriteText("bare.txt", kSampleText);
  WriteText("typed.txt", kSampleText);
  const fs::path before = fs::current_path();
  fs::current_path(folder.path);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    window.SetText(1122, "bare.txt");
    window.SetText(1012, "");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1122), Dir() + "bare.txt");
    Type(window, 1122, "./sub/../typed.txt");
    EXPECT_EQ(window.GetText(1122), Dir() + "typed.txt");
    if (window.GetCheck(9110) != 0)
      window.ClickCheck(9110);
    Type(window, 1012, "");
    window.Fire(1015, DialogEvent::Click);
    EXPECT_EQ(window.GetText(1012), "");
  });
  fs::current_path(before);
  EXPECT_EQ(main.GetInputDir(), Dir());
  EXPECT_TRUE(Exists("bare.rtf"));
  EXPECT_TRUE(Exists("typed.rtf"));
  EXPECT_EQ(main.Settings().Recent(RecentList::Files)[0], Dir() + "typed.txt");
  EXPECT_EQ(main.Settings().Recent(RecentList::Files)[1], Dir() + "bare.txt");
  EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
}

TEST_F(MainDialogFiles, ConvertWithoutInputRunsTheChooserFirst) {
  const std::string input = WriteText("chosen.txt", kSampleText);
  platform.fileAnswers = {{}, {input}};
  RunDialog([&](HeadlessDialog& window) {
    window.Fire(1015, DialogEvent::Click);
    EXPECT_FALSE(Exists("chosen.rtf"));
    window.Fire(1015, DialogEvent::Click);
    EXPECT_TRUE(Exists("chosen.rtf"));
  });
  EXPECT_EQ(platform.fileRequests.size(), 2u);
}

// ---- View ----

TEST_F(MainDialogFiles, ViewStartsTheRegisteredRtfViewerOnTheQuotedResult) {
  const std::string input = WriteText("doc.txt", kSampleText);
  const std::string viewer = WriteText("bin/rtf viewer", "#!/bin/sh\n");
  platform.fileTypes[".rtf"] = "rtffile";
  platform.typeCommands[{"rtffile", "open"}] = "\"" + viewer + "\" \"%1\"";
  RunDialog([&](HeadlessDialog& window) {
    window.SetText(1122, input);
    window.Fire(1015, DialogEvent::Click);
    window.Fire(1198, DialogEvent::Click);
  });
  ASSERT_EQ(platform.processes.size(), 1u);
  EXPECT_EQ(platform.processes[0].program, viewer);
  EXPECT_EQ(platform.processes[0].argument, "\"" + folder.File("doc.rtf") + "\"");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainDialogFiles, ViewBeforeAnyConversionSaysSoAndConverts) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.Settings().viewRtfCommand = "/usr/bin/viewer";
  RunDialog([&](HeadlessDialog& window) {
    // No input: the chooser is cancelled and nothing more happens.
    window.Fire(1198, DialogEvent::Click);
    window.SetText(1122, input);
    window.Fire(1198, DialogEvent::Click);
  });
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text, "Must choose a file first");
  EXPECT_EQ(platform.messages[0].caption, "Input File Error");
  EXPECT_EQ(platform.messages[1].text, "Must convert a file first");
  EXPECT_EQ(platform.messages[1].caption, "No conversion done yet");
  EXPECT_EQ(platform.fileRequests.size(), 1u);
  ASSERT_EQ(platform.processes.size(), 1u);
  EXPECT_EQ(platform.processes[0].program, "/usr/bin/viewer");
  EXPECT_EQ(platform.processes[0].argument, "\"" + folder.File("doc.rtf") + "\"");
}

// A failed run leaves the last document written in view: the one an earlier run wrote, and
// the one a failed conversion kept.
TEST_F(MainDialogFiles, ViewAfterAFailedRunShowsTheLastDocumentWritten) {
  const std::string first = WriteText("first.txt", kSampleText);
  const std::string exists = WriteText("exists.txt", kSampleText);
  WriteText("exists.rtf", "keep me");
  const std::string broken = WriteText(
      "broken.txt", std::string(kSampleText) + "$_$_INCLUDE " + folder.File("gone.inc") + "\n");
  OxvDialog& main = MakeDialog();
  main.Settings().viewRtfCommand = "/usr/bin/viewer";
  RunDialog([&](HeadlessDialog& window) {
    for (const std::string& input : {first, exists, broken}) {
      window.SetText(1122, input);
      window.Fire(1122, DialogEvent::KillFocus);
      window.Fire(1015, DialogEvent::Click);
      window.Fire(1198, DialogEvent::Click);
    }
  });
  for (const ShownMessage& message : platform.messages)
    EXPECT_NE(message.text, "Must convert a file first");
  ASSERT_EQ(platform.processes.size(), 3u);
  EXPECT_EQ(platform.processes[0].argument, "\"" + folder.File("first.rtf") + "\"");
  EXPECT_EQ(platform.processes[1].argument, "\"" + folder.File("first.rtf") + "\"");
  EXPECT_EQ(platform.processes[2].argument, "\"" + folder.File("broken.rtf") + "\"");
}

TEST_F(MainDialogFiles, ViewWithoutAViewerOrWithOneThatCannotStart) {
  const std::string input = WriteText("doc.txt", kSampleText);
  OxvDialog& main = RunDialog([&](HeadlessDialog& window) {
    window.SetText(1122, input);
    window.Fire(1015, DialogEvent::Click);
    window.Fire(1198, DialogEvent::Click);
  });
  // The box says why the page where a viewer is chosen opens.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "No program to view RTF files was found.\nChoose one on the 'Viewers' page, which opens now.");
  EXPECT_EQ(platform.messages[0].caption, "No RTF viewer found");
  EXPECT_TRUE(platform.processes.empty());
  const HeadlessSheet* sheet = platform.FindSheet(kSheetSettingsId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetPageCaption(sheet->GetActivePage()), "Viewers");
  // In the interface language.
  main.SetLanguage(2);
  RunDialog([&](HeadlessDialog& window) { window.Fire(1198, DialogEvent::Click); });
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[1].caption, "Kein RTF-Anzeigeprogramm gefunden");
  EXPECT_EQ(platform.messages[1].text.find("Es wurde kein Programm zum Anzeigen von RTF-Dateien gefunden."), 0u)
      << platform.messages[1].text;
  EXPECT_EQ(sheet->GetPageCaption(sheet->GetActivePage()), "Anzeigeprogramme");
  main.SetLanguage(1);
  platform.messages.clear();

  main.Settings().viewRtfCommand = "/usr/bin/viewer";
  platform.processStartWorks = false;
  platform.processErrorCode = 8;
  RunDialog([&](HeadlessDialog& window) { window.Fire(1198, DialogEvent::Click); });
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Command \"/usr/bin/viewer \"" + folder.File("doc.rtf") +
                                           "\"\" failed.\n\r  Error code=8");
  EXPECT_EQ(platform.messages[0].caption, "Error launching browser");
}

// A drop converts and, with results viewed after a conversion and no viewer to be had, says
// so as a conversion started by Convert does.
TEST_F(MainDialogFiles, DropWithoutAViewerSaysNoneWasFound) {
  const std::string input = WriteText("in/doc.txt", kSampleText);
  OxvDialog& main = MakeDialog();
  main.Settings().autoDdeUpdates = 1;
  main.Settings().dropViewResults = 1;
  main.Settings().viewRtfCommand.clear();
  RunDialog([&](HeadlessDialog& window) { ASSERT_TRUE(window.DropFiles({input})); });
  EXPECT_EQ(ReadBytes(folder.File("in/doc.rtf")).rfind("{\\rtf", 0), 0u);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "No RTF viewer found");
}
